// The message box: its layout figures, answers and pictures, on real widgets.

#include "core/text/Language.h"
#include "widgets/AppContext.h"
#include "widgets/MessageDlg.h"
#include "widgets/MessageLayout.h"
#include "widgets/ModalResult.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Checks the pure layout calculation against fixed figures. The label is centred in the strip from
// x 65 to 17 pixels short of the right edge: for the short message that strip is 118 wide, so a 65
// wide label sits at 65 + 26 = 91. Two buttons share the spare width in three equal gaps: (200 −
// 150) / 3 = 16 gives Yes at 16 and No at 16 + 75 + 16 = 107; at width 487 the gap of 112 gives
// 112 and 299.
TEST(MessageLayoutTest, FiguresForShortAndLongTextsAndBothKinds) {
    struct Case {
        const char* name;
        QSize text;
        bool question;
        QSize client;
        QRect label;
        QRect yes;
        QRect no;
    };
    // Design geometry: picture 16,16 32x32; label top 24; buttons 75x25.
    const Case cases[] = {
        {"short message", {60, 13}, false, {200, 105}, {91, 24, 65, 13}, {62, 64, 75, 25}, {}},
        {"long message", {400, 13}, false, {487, 105}, {65, 24, 405, 13}, {206, 64, 75, 25}, {}},
        {"short question",
         {60, 13},
         true,
         {200, 105},
         {91, 24, 65, 13},
         {16, 64, 75, 25},
         {107, 64, 75, 25}},
        {"long question",
         {400, 13},
         true,
         {487, 105},
         {65, 24, 405, 13},
         {112, 64, 75, 25},
         {299, 64, 75, 25}},
        // Three lines reach below the picture: the label's bottom decides the height.
        {"tall message", {60, 39}, false, {200, 120}, {91, 24, 65, 39}, {62, 79, 75, 25}, {}},
        // 113 + 5 + 32 + 50 = 200 exactly; one pixel more widens the box.
        {"edge width", {113, 13}, false, {200, 105}, {65, 24, 118, 13}, {62, 64, 75, 25}, {}},
        {"edge width + 1", {114, 13}, false, {201, 105}, {65, 24, 119, 13}, {63, 64, 75, 25}, {}},
    };
    // The buttons sit 16 below the lower of the picture's bottom (48) and the label's, and the box
    // ends 16 below them: 48 + 16 = 64 and 64 + 25 + 16 = 105, while the tall label ends at 63,
    // giving 79 and 120.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMessageLayoutInput in;
        in.text = c.text;
        in.labelTop = 24;
        in.image = QRect(16, 16, 32, 32);
        in.yesBtn = QSize(75, 25);
        in.noBtn = QSize(75, 25);
        in.noBtnVisible = c.question;
        const TMessageLayout out = ComputeMessageLayout(in);
        EXPECT_EQ(out.client, c.client);
        EXPECT_EQ(out.label, c.label);
        EXPECT_EQ(out.yesBtn, c.yes);
        EXPECT_EQ(out.noBtn, c.no);
    }
}

// Geometry of a shown box against the layout of its own measured text.
void ExpectLaidOut(TMessageDlg& box, bool question) {
    // Shown and given one pass of events first, so the box has applied its layout before its
    // widgets are measured.
    box.show();
    QApplication::processEvents();
    auto* label = box.findChild<QLabel*>(QStringLiteral("Label"));
    auto* image = box.findChild<QWidget*>(QStringLiteral("Image"));
    auto* yes = box.findChild<QPushButton*>(QStringLiteral("YesBtn"));
    auto* no = box.findChild<QPushButton*>(QStringLiteral("NoBtn"));
    ASSERT_TRUE(label && image && yes && no);

    const QFontMetrics metrics(label->font());
    TMessageLayoutInput in;
    // The text is measured in an area too large to wrap it, centred and top-aligned, so the size
    // is that of the text's own lines.
    in.text = metrics
                  .boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignHCenter | Qt::AlignTop,
                                label->text())
                  .size();
    in.labelTop = label->y();
    in.image = image->geometry();
    in.yesBtn = yes->size();
    in.noBtn = no->size();
    in.noBtnVisible = question;
    const TMessageLayout expected = ComputeMessageLayout(in);

    EXPECT_EQ(box.size(), expected.client);
    EXPECT_EQ(label->geometry(), expected.label);
    EXPECT_EQ(yes->geometry(), expected.yesBtn);
    // The No button is shown only for a question, and its place is checked only then.
    EXPECT_EQ(no->isVisible(), question);
    if (question) {
        EXPECT_EQ(no->geometry(), expected.noBtn);
    }
    box.hide();
}

TEST(MessageDlgTest, ShortTextGivesMinimumWidthWithCentredOkButton) {
    TMessageDlg box(nullptr, mkMessage, QStringLiteral("File not saved"), QStringLiteral("Error"),
                    100);
    ExpectLaidOut(box, false);
    EXPECT_EQ(box.width(), 200);
    auto* yes = box.findChild<QPushButton*>(QStringLiteral("YesBtn"));
    // Centred in the minimum width, as (200 − width) / 2 rounded down.
    EXPECT_EQ(yes->x(), (200 - yes->width()) / 2);
    EXPECT_EQ(yes->text(), QStringLiteral("OK"));
}

TEST(MessageDlgTest, LongTextWidensTheBox) {
    const QString text(300, QLatin1Char('W'));
    TMessageDlg box(nullptr, mkQuestion, text, QStringLiteral("Warning"), 100);
    ExpectLaidOut(box, true);
    const QFontMetrics metrics(box.findChild<QLabel*>(QStringLiteral("Label"))->font());
    // The same sum as the table's long rows, where 400 + 5 + 32 + 50 = 487.
    EXPECT_EQ(box.width(), metrics.horizontalAdvance(text) + 5 + 32 + 50);
}

TEST(MessageDlgTest, MultiLineTextGrowsDownward) {
    TMessageDlg box(nullptr, mkMessage,
                    QStringLiteral("Password confirmation does not match the new password!\n"
                                   "Repeat input\nthird line\nfourth line"),
                    QStringLiteral("Error"), 100);
    ExpectLaidOut(box, false);
    auto* label = box.findChild<QLabel*>(QStringLiteral("Label"));
    // The picture ends at 16 + 32 = 48, so four lines reach below it and the label decides the
    // height.
    EXPECT_GT(label->y() + label->height(), 48);
}

TEST(MessageDlgTest, ScaleStepEnlargesTheBoxOnce) {
    TMessageDlg plain(nullptr, mkQuestion, QStringLiteral("Clear events archive?"),
                      QStringLiteral("Warning"), 100);
    TMessageDlg scaled(nullptr, mkQuestion, QStringLiteral("Clear events archive?"),
                       QStringLiteral("Warning"), 90);
    // Step 90 enlarges by 100 / 90 with rounding: 16 becomes 17.8, so 18; 32 becomes 35.6, so 36;
    // and the 75 x 25 buttons become 83 x 28.
    EXPECT_EQ(scaled.findChild<QWidget*>(QStringLiteral("Image"))->geometry(),
              QRect(18, 18, 36, 36));
    EXPECT_EQ(scaled.findChild<QPushButton*>(QStringLiteral("YesBtn"))->size(), QSize(83, 28));
    EXPECT_NEAR(scaled.font().pointSizeF(), plain.font().pointSizeF() * 100 / 90, 0.01);
    ExpectLaidOut(scaled, true);
    // The scaled parts make it taller than the unscaled box; the layout adds nothing more.
    ExpectLaidOut(plain, true);
    EXPECT_GT(scaled.height(), plain.height());
}

// Runs the box modally and lets act() answer it once the event loop runs.
template <typename Act> int Answer(TMessageDlg& box, Act act) {
    // The zero timer fires only once exec's event loop runs, so the action meets a box that is
    // already modal; with the box as context the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, &box, [&box, act] { act(box); });
    return box.exec();
}

void PressEsc(TMessageDlg& box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

void Click(TMessageDlg& box, const char* name) {
    box.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Enter where the user's key goes: the button with the focus, else the box.
void PressEnter(TMessageDlg& box) {
    QWidget* focus = box.focusWidget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(focus != nullptr ? focus : &box, &press);
}

TEST(MessageDlgTest, AnswersOfBothKinds) {
    struct Case {
        const char* name;
        int kind;
        int result;
        void (*act)(TMessageDlg&);
    };
    // Escape and closing answer No to a question but OK to a message; Enter takes the default
    // button, which the no-default flag turns to No, while a click answers by its own button.
    const Case cases[] = {
        {"question Esc", mkQuestion, mrNo, PressEsc},
        {"question Yes", mkQuestion, mrYes, [](TMessageDlg& b) { Click(b, "YesBtn"); }},
        {"question No", mkQuestion, mrNo, [](TMessageDlg& b) { Click(b, "NoBtn"); }},
        {"question closed", mkQuestion, mrNo, [](TMessageDlg& b) { b.close(); }},
        {"question Enter", mkQuestion, mrYes, PressEnter},
        {"question with No as default, Enter", mkQuestion | mkDefaultNo, mrNo, PressEnter},
        {"question with No as default, Yes", mkQuestion | mkDefaultNo, mrYes,
         [](TMessageDlg& b) { Click(b, "YesBtn"); }},
        {"question with No as default, Esc", mkQuestion | mkDefaultNo, mrNo, PressEsc},
        {"message Esc", mkMessage, mrOk, PressEsc},
        {"message OK", mkMessage, mrOk, [](TMessageDlg& b) { Click(b, "YesBtn"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh box for each case, since each one is answered and closed.
        TMessageDlg box(nullptr, c.kind, QStringLiteral("Clear events archive?"),
                        QStringLiteral("Warning"), 100);
        EXPECT_EQ(Answer(box, c.act), c.result);
    }
}

TEST(MessageDlgTest, ShowMessageBoxReturnsTheAnswer) {
    // ShowMessageBox builds its own box, so the timer finds it among the visible top-level widgets
    // and clicks its Yes button once its loop runs.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TMessageDlg*>(w); box && box->isVisible())
                box->findChild<QPushButton*>(QStringLiteral("YesBtn"))->click();
    });
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Warning"), QStringLiteral("Clear?"), mkQuestion),
              mrYes);
}

TEST(MessageDlgTest, PictureChosenByKindAndCaption) {
    struct Case {
        int kind;
        const char* caption;
        int picture;
    };
    // Only a message whose caption holds the capitalised word for error gets the error picture; in
    // these cases a question gets the question picture whatever its caption.
    const Case cases[] = {
        {mkMessage, "Error", mpError},
        {mkMessage, "Error saving", mpError},
        {mkMessage, "Warning", mpInformation},
        {mkMessage, "write error", mpInformation}, // case-sensitive
        {mkMessage, "", mpInformation},
        {mkQuestion, "Error", mpQuestion},
        {mkQuestion, "Warning", mpQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TMessageDlg box(nullptr, c.kind, QStringLiteral("text"), QString::fromUtf8(c.caption), 100);
        EXPECT_EQ(box.PictureIndex(), c.picture);
    }
}

TEST(MessageDlgTest, LocalisedErrorWordAndButtonTexts) {
    QTemporaryDir dir;
    {
        TMyXmlFile file(dir.filePath(QStringLiteral("ru.xml")), kXmlAppTag,
                        QStringLiteral("language"), true);
        file.WriteString({}, QStringLiteral("name"), QStringLiteral("Русский"));
        file.WriteString({}, QStringLiteral("Common/ErrorText/text"), QStringLiteral("Ошибка"));
        file.WriteString({}, QStringLiteral("Common/BtnYesText/text"), QStringLiteral("Да"));
        file.WriteString({}, QStringLiteral("Common/BtnNoText/text"), QStringLiteral("Нет"));
        file.Save();
    }
    // Only the error word and the Yes and No texts are given, so every other text keeps its
    // default.
    TLanguage language(kXmlAppTag, dir.path());
    language.SelectLanguage(QStringLiteral("Русский"));
    // The language is set for the whole application, so it is cleared at the end for the tests
    // that follow.
    SetAppLanguage(&language);

    // With this language selected the error picture follows its word: the translated caption gets
    // it and the English one no longer does.
    TMessageDlg localised(nullptr, mkMessage, QStringLiteral("x"), QStringLiteral("Ошибка"), 100);
    EXPECT_EQ(localised.PictureIndex(), mpError);
    TMessageDlg english(nullptr, mkMessage, QStringLiteral("x"), QStringLiteral("Error"), 100);
    EXPECT_EQ(english.PictureIndex(), mpInformation);
    TMessageDlg question(nullptr, mkQuestion, QStringLiteral("x"), QStringLiteral("?"), 100);
    EXPECT_EQ(question.findChild<QPushButton*>(QStringLiteral("YesBtn"))->text(),
              QStringLiteral("Да"));
    EXPECT_EQ(question.findChild<QPushButton*>(QStringLiteral("NoBtn"))->text(),
              QStringLiteral("Нет"));
    // The OK text is missing from this language: the default stays.
    EXPECT_EQ(localised.findChild<QPushButton*>(QStringLiteral("YesBtn"))->text(),
              QStringLiteral("OK"));

    SetAppLanguage(nullptr);
}

} // namespace
