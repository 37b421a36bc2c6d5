/*
 * Builds the message box at fixed design geometry, scales it once, then sets its texts, buttons
 * and picture according to the kind. Just before it is shown, it measures its text and passes the
 * measurements to ComputeMessageLayout. That call returns the final client size and the places of
 * the label and buttons. The buttons and Esc end the dialog through done with results chosen in
 * the constructor, so exec returns mrOk, mrYes or mrNo.
 */
#include "widgets/MessageDlg.h"

#include "widgets/AppContext.h"
#include "widgets/DefaultTexts.h"
#include "widgets/MessageLayout.h"
#include "widgets/ModalResult.h"
#include "widgets/ScaleWidgets.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace {

// Design geometry in client pixels.
constexpr QSize kDesignClient{192, 116};
constexpr QRect kDesignImage{16, 16, 32, 32};
constexpr QRect kDesignLabel{64, 24, 112, 13};
constexpr QRect kDesignYesBtn{20, 75, 75, 25};
constexpr QRect kDesignNoBtn{97, 75, 75, 25};
constexpr int kPictureSize = 32;

// mpNone and any unknown index give a null pixmap, which the picture box leaves blank.
QPixmap PictureOf(const QStyle* style, int index) {
    QStyle::StandardPixmap standard;
    switch (index) {
    case mpError:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case mpInformation:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case mpQuestion:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        return QPixmap();
    }
    return style->standardIcon(standard).pixmap(kPictureSize, kPictureSize);
}

} // namespace

void TPictureBox::SetPicture(const QPixmap& newPicture) {
    picture = newPicture;
    update();
}

// Filling with the window colour first leaves a plain area when there is no picture.
void TPictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!picture.isNull()) painter.drawPixmap(0, 0, picture);
}

TMessageDlg::TMessageDlg(QWidget* owner, int kind, const QString& text, const QString& caption,
                         int scale)
    : QDialog(owner), scale(scale) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    resize(kDesignClient);

    Image = new TPictureBox(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(kDesignImage);

    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label->setGeometry(kDesignLabel);

    YesBtn = new QPushButton(this);
    YesBtn->setObjectName(QStringLiteral("YesBtn"));
    YesBtn->setGeometry(kDesignYesBtn);
    YesBtn->setDefault(true);

    NoBtn = new QPushButton(this);
    NoBtn->setObjectName(QStringLiteral("NoBtn"));
    NoBtn->setGeometry(kDesignNoBtn);

    // Scaled after all children have their design geometry, so FormShow later starts from the
    // scaled label top, picture and button sizes.
    if (scale > 0) ScaleWidgetTree(this, 100, scale);

    setWindowTitle(caption);
    Label->setText(text);

    // The flag is stripped so the kind compares as plain mkQuestion; mkQuestion with mkDefaultNo
    // is 0x104.
    const bool defaultNo = (kind & mkDefaultNo) != 0;
    kind &= ~mkDefaultNo;
    // Every kind other than a question, unknown values included, gets the single OK button.
    if (kind == mkQuestion) {
        pictureIndex = mpQuestion;
        YesBtn->setText(Tr(kCommonBtnYesText));
        NoBtn->setText(Tr(kCommonBtnNoText));
        yesResult = mrYes;
        escResult = mrNo;
        if (defaultNo) {
            YesBtn->setDefault(false);
            NoBtn->setDefault(true);
            // The button with the focus takes Enter: it must be No from the start.
            NoBtn->setFocus();
        }
    } else {
        // An empty translation of the error word matches no caption.
        const QString errorWord = Tr(kCommonErrorText);
        // A caption containing the translated error word gets the error picture; any other caption
        // gets the information picture.
        pictureIndex =
            !errorWord.isEmpty() && caption.contains(errorWord) ? mpError : mpInformation;
        YesBtn->setText(Tr(kCommonBtnOKText));
        yesResult = mrOk;
        escResult = mrOk;
        NoBtn->hide();
    }
    Image->SetPicture(PictureOf(style(), pictureIndex));

    // Yes gives the result chosen above (mrYes or mrOk); No always gives mrNo.
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(yesResult); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(mrNo); });
}

void TMessageDlg::reject() {
    // Esc and the close button give mrNo for a question and mrOk otherwise.
    done(escResult);
}

void TMessageDlg::showEvent(QShowEvent* event) {
    // Laid out before the dialog centres itself on its owner, so it centres at its final size.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TMessageDlg::FormShow() {
    const QFontMetrics metrics(Label->font());
    // The huge bounding area keeps the text from wrapping, so only explicit line breaks add lines.
    QSize text = metrics
                     .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignHCenter | Qt::AlignTop,
                                   Label->text())
                     .size();
    // An empty text measures zero high; one line's height keeps room for the label's row.
    if (Label->text().isEmpty()) text = QSize(0, metrics.height());

    TMessageLayoutInput in;
    in.text = text;
    in.labelTop = Label->y();
    in.image = Image->geometry();
    in.yesBtn = YesBtn->size();
    in.noBtn = NoBtn->size();
    in.noBtnVisible = !NoBtn->isHidden();
    const TMessageLayout layout = ComputeMessageLayout(in);

    setFixedSize(layout.client);
    Label->setGeometry(layout.label);
    YesBtn->setGeometry(layout.yesBtn);
    // A hidden No button keeps its old geometry, because the layout gives it a null rect.
    if (in.noBtnVisible) NoBtn->setGeometry(layout.noBtn);
}

int ShowMessageBox(QWidget* owner, int scale, const QString& caption, const QString& text,
                   int kind) {
    // exec runs the modal loop and returns the result passed to done.
    TMessageDlg box(owner, kind, text, caption, scale);
    return box.exec();
}

int ShowMessageBox(const QString& caption, const QString& text, int kind) {
    return ShowMessageBox(AppMainWindow(), AppScale(), caption, text, kind);
}
