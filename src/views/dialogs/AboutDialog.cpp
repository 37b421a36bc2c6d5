/*
 * Builds the about box: a painted emblem, the product description, a version line assembled from
 * generated build information and the compiler's __DATE__, the maker's notice and a clickable
 * address. Free functions compose the version line, localise the build date and paint the emblem.
 * Clicks on the address label and on the emblem both go to UrlLabelClick, which hands the maker's
 * address to the desktop's URL handler, and reject turns Esc and the title bar's close button into
 * OK.
 */
#include "views/dialogs/AboutDialog.h"

#include "views/dialogs/AboutInfo.h"
#include "views/dialogs/VersionInfo.h"
#include "widgets/ClickLabel.h"
#include "widgets/DefaultTexts.h"
#include "widgets/ModalResult.h"

#include <QDate>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Its default matches the buildWord default in BuildVersionLine's declaration.
inline constexpr TextDef kBuildOnText{"Common/BuildOnText", "build on"};
// Empty: the compiler's own form ("Mar  6 2026"); otherwise a QDate format of the language.
inline constexpr TextDef kBuildDateFormat{"Common/BuildDateFormat", ""};

} // namespace

QString BuildVersionLine(const QString& versionWord, const QString& fileVersion,
                         const QString& buildDate, const QString& buildWord) {
    return versionWord + QLatin1Char(' ') + fileVersion + QStringLiteral("  (") + buildWord +
           QLatin1Char(' ') + buildDate + QLatin1Char(')');
}

// Example: "Mar  6 2026" with format "dd.MM.yyyy" splits into "Mar", "6", "2026", month index 2
// plus 1 gives QDate(2026, 3, 6) and the result "06.03.2026". An unknown month name gives month 0
// and a non-numeric day gives 0; both make the date invalid, so the compiler's text comes back
// unchanged.
QString LocalBuildDate(const QString& compilerDate, const QString& format) {
    if (format.isEmpty()) return compilerDate;
    static const QStringList months = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    // simplified() is needed because __DATE__ pads a one-digit day with a blank, leaving two
    // blanks that would otherwise split into an empty part.
    const QStringList parts = compilerDate.simplified().split(u' ');
    if (parts.size() != 3) return compilerDate;
    const QDate date(parts[2].toInt(), int(months.indexOf(parts[0])) + 1, parts[1].toInt());
    return date.isValid() ? date.toString(format) : compilerDate;
}

// Every coordinate is a fraction of size, so the emblem scales to any size on a transparent
// background. The font is size/6 pixels but at least 6: 64 gives 10, 24 gives 6.
QPixmap MakeEmblem(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x5F, 0xA8));
    painter.drawEllipse(QRectF(0, 0, size, size));
    // A water drop over the blue disc.
    const qreal s = size;
    QPainterPath drop;
    drop.moveTo(s * 0.5, s * 0.14);
    drop.cubicTo(s * 0.62, s * 0.36, s * 0.74, s * 0.48, s * 0.74, s * 0.62);
    // Circle of radius 0.24s centred at (0.5s, 0.62s); starting at its right point, where the
    // curve ended, it sweeps 180 degrees clockwise through the bottom to (0.26s, 0.62s), where the
    // last curve starts back to the tip.
    drop.arcTo(QRectF(s * 0.26, s * 0.38, s * 0.48, s * 0.48), 0, -180);
    drop.cubicTo(s * 0.26, s * 0.48, s * 0.38, s * 0.36, s * 0.5, s * 0.14);
    painter.setBrush(Qt::white);
    painter.drawPath(drop);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(6, size / 6));
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x5F, 0xA8));
    painter.drawText(QRectF(s * 0.26, s * 0.52, s * 0.48, s * 0.2), Qt::AlignCenter,
                     QStringLiteral("KVT"));
    return pixmap;
}

TAboutDialog::TAboutDialog(QWidget* owner) : QDialog(owner) {
    // Title and close button only, with no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QString url = QString::fromLatin1(kMakerUrl);

    ProgramIcon = new TClickLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(MakeEmblem(64));
    ProgramIcon->setToolTip(url);
    ProgramIcon->setCursor(Qt::PointingHandCursor);

    ProductName = new QLabel(QStringLiteral("KVT NB-IoT"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);

    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));

    NoticeLabel = new QLabel(QString::fromUtf8(kMakerNotice), this);
    NoticeLabel->setObjectName(QStringLiteral("NoticeLabel"));

    UrlLabel = new TClickLabel(url, this);
    UrlLabel->setObjectName(QStringLiteral("UrlLabel"));
    UrlLabel->setTextFormat(Qt::PlainText);
    QFont underlined = UrlLabel->font();
    underlined.setUnderline(true);
    UrlLabel->setFont(underlined);
    QPalette blue = UrlLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    UrlLabel->setPalette(blue);
    UrlLabel->setCursor(Qt::PointingHandCursor);
    UrlLabel->setToolTip(url);

    EnterBtn = new QPushButton(this);
    EnterBtn->setObjectName(QStringLiteral("EnterBtn"));
    EnterBtn->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 16, 24, 16);
    // The casts give the braced list a single element type.
    for (QLabel* label : {static_cast<QLabel*>(ProgramIcon), ProductName, Version, NoticeLabel,
                          static_cast<QLabel*>(UrlLabel)}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(8);
    layout->addWidget(EnterBtn, 0, Qt::AlignHCenter);

    // Version information generated into the build.
    ProductName->setText(QString::fromUtf8(kFileDescription));
    Version->setText(BuildVersionLine(
        Tr(kCommonVersionText), QString::fromLatin1(kFileVersion),
        LocalBuildDate(QString::fromLatin1(__DATE__), Tr(kBuildDateFormat)), Tr(kBuildOnText)));

    setWindowTitle(Tr(kMainFormAboutMenuCaption));
    EnterBtn->setText(Tr(kCommonBtnOKText));

    connect(EnterBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(UrlLabel, &TClickLabel::clicked, this, &TAboutDialog::UrlLabelClick);
    connect(ProgramIcon, &TClickLabel::clicked, this, &TAboutDialog::UrlLabelClick);
}

// Replaces QDialog's rejection, so Esc and the close button end the box with mrOk as well.
void TAboutDialog::reject() {
    done(mrOk);
}

void TAboutDialog::UrlLabelClick() {
    // A browser that does not open is not reported.
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kMakerUrl)));
}
