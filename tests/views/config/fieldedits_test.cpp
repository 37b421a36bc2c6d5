// The pages' edits while typing: each keeps what is typed and marks what its module item cannot
// hold, its hint says what that is, and a Write with nothing ticked says so.

#include "support/FormFixture.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/FieldEdits.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"

#include <QKeyEvent>

namespace {

// Types the text key by key into the edit, as a user would, after emptying it.
QString Typed(QLineEdit* edit, const QString& text) {
    // Emptying first means the returned text holds only this call's keystrokes, so it can be
    // compared whole with a case's expected text.
    edit->clear();
    edit->setFocus();
    // Each press carries only the character as its text, with key code 0, so what is kept depends
    // on the edit's own input handling. sendEvent delivers each press at once, so the text is
    // final when the loop ends.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    // The result is what the edit holds, not what was sent: "8a0" comes back as "80" when the
    // letter is refused.
    return edit->text();
}

// Each row is checked on three counts: the text left in the edit, a red frame, and the tooltip
// phrase. A row passes only if the frame and the phrase both agree with its wrong flag.
TEST(FieldEditsTest, WhatIsTypedStaysAndAWrongValueIsMarked) {
    // A character that cannot belong to the value is refused; a value out of its range stays as
    // typed, marked, never cut to another valid one (300.1.2.3 once became 30.1.2.3).
    struct Case {
        // Also names the row in failure messages, through FieldCaption(FieldRule(field)).
        TField field;
        const char* typed;
        // Differs from typed only where a key was refused or a length was reached: "25O99xy" keeps
        // six characters, "ORBIT" keeps four and "0123456789ABCDEFGHIJ" keeps sixteen.
        const char* shown;
        bool wrong;
    };
    // Rows pair a value inside a limit with one just past it. Port 65535 is unmarked, against
    // 99999 and 70000. Time zone -12 is against -130, and 29-02-2024 is against 31-02-2024 in a
    // leap year.
    const Case cases[] = {
        {TField::ProtocolServerPort, "99999", "99999", true},
        {TField::ProtocolServerPort, "65535", "65535", false},
        {TField::ProtocolClientPort, "70000", "70000", true},
        {TField::ProtocolServerPort, "-5", "-5", true},
        {TField::ProtocolServerPort, "8a0", "80", false},
        {TField::DeviceNetAddress, "256", "256", true},
        {TField::DeviceNetAddress, "255", "255", false},
        {TField::ProtocolErrorNumber, "999", "999", true},
        {TField::TimeZone, "-12", "-12", false},
        {TField::TimeZone, "-130", "-130", true},
        {TField::Counter1, "4294967296", "4294967296", true},
        {TField::ProtocolServerAddress, "300.1.2.3", "300.1.2.3", true},
        {TField::ProtocolServerAddress, "999.1.2.300", "999.1.2.300", true},
        {TField::ProtocolServerAddress, "10.0.0.1", "10.0.0.1", false},
        {TField::ProtocolServerAddress, "10.0.0.1.5", "10.0.0.1.5", true},
        {TField::ProtocolServerAddress, "10.0.0", "10.0.0", true},
        {TField::DeviceManufactureDate, "31-02-2024", "31-02-2024", true},
        {TField::DeviceManufactureDate, "32-13-2024", "32-13-2024", true},
        {TField::DeviceManufactureDate, "29-02-2024", "29-02-2024", false},
        {TField::TimeDaylightBegin, "29-03-2026 25:00:00", "29-03-2026 25:00:00", true},
        {TField::ProtocolOperatorCode, "25O99xy", "25O99x", true},
        {TField::ProtocolOperatorCode, "25001", "25001", false},
        {TField::ProtocolApn, "\u0438\u043d\u0442", "\u0438\u043d\u0442", true},
        {TField::ProtocolApn, "nb-iot.ru", "nb-iot.ru", false},
        // A text's length is its item's: nothing beyond it can be typed.
        {TField::DeviceUserId, "0123456789ABCDEFGHIJ", "0123456789ABCDEF", false},
        {TField::ProtocolManufacturer, "ORBIT", "ORBI", false},
    };
    // A fresh page and edit for each row keep marks and hints from passing between rows.
    for (const Case& c : cases) {
        QWidget page;
        // The edit is parented to page, so Qt deletes it with page at the end of each iteration.
        QLineEdit& edit = *new QLineEdit(&page);
        ApplyFieldRule(&edit, c.field);
        // Hints are added for the whole page at once, after the edit has its rule.
        AddAllowedHints(&page);
        // Failure label with the field's caption and the typed text, so a failing row can be found
        // among the others.
        const std::string what =
            FieldCaption(FieldRule(c.field)).toStdString() + " typed " + c.typed;
        EXPECT_EQ(Typed(&edit, QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown)) << what;
        // The mark is found by the red colour code in the style sheet, not by the sheet's exact
        // text.
        EXPECT_EQ(edit.styleSheet().contains(QStringLiteral("#FF0000")), c.wrong) << what;
        EXPECT_EQ(edit.toolTip().contains(QStringLiteral("cannot be held by the module")), c.wrong)
            << what;
    }
}

TEST(FieldEditsTest, AWrongCharacterIsExplainedAndTheMarkGoesWhenMended) {
    QWidget page;
    QLineEdit* edit = new QLineEdit(&page);
    ApplyFieldRule(edit, TField::ProtocolApn);
    // The tooltip is set before AddAllowedHints so that the allowed line is appended under it,
    // giving "Access point name\nAllowed: ...".
    edit->setToolTip(QStringLiteral("Access point name"));
    AddAllowedHints(&page);
    QStringList said;
    // Each complaint the page raises reaches this callback as one text. Collecting them lets the
    // test count the reports.
    ReportWrongValues(&page, [&](const QString& text) { said << text; });

    // Three keys give one report in all, and it quotes the whole value. So it was raised when the
    // Cyrillic letter arrived, and the two Latin letters raised none.
    Typed(edit, QStringLiteral("nb\u0438"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.front(),
              QStringLiteral("APN = \"nb\u0438\" cannot be held by the module "
                             "(allowed: Latin letters, digits, dots and hyphens, at "
                             "most 99 characters): \"\u0438\" is a Cyrillic "
                             "letter: switch the keyboard layout to Latin (English)"));
    // While the value is wrong, the tooltip keeps its caption first and the keyboard advice last.
    EXPECT_TRUE(edit->toolTip().startsWith(QStringLiteral("Access point name\nAllowed: ")));
    EXPECT_TRUE(edit->toolTip().endsWith(QStringLiteral("switch the keyboard layout to Latin "
                                                        "(English)")));

    // Mended: no frame, the hint as it was; the language's hints set anew keep one allowed line.
    Typed(edit, QStringLiteral("nbiot"));
    // Mending empties the style sheet entirely, not only of its red.
    EXPECT_EQ(edit->styleSheet(), QString());
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Access point name\nAllowed: Latin letters, digits, "
                                              "dots and hyphens, at most 99 characters"));
    // A repeated call finds the allowed line already present and leaves a single one.
    AddAllowedHints(&page);
    EXPECT_EQ(edit->toolTip().count(QStringLiteral("Allowed:")), 1);
    // Replacing the tooltip, as a new language's hints would, and calling again puts the allowed
    // line under the new caption.
    edit->setToolTip(QStringLiteral("Point d'acc\u00e8s"));
    AddAllowedHints(&page);
    EXPECT_TRUE(edit->toolTip().startsWith(QStringLiteral("Point d'acc\u00e8s\nAllowed: ")));
}

TEST(FieldEditsTest, TextsThePageIsGivenAreShownWhole) {
    // A read or a loaded file shows what it holds; the write then refuses it.
    QLineEdit edit;
    ApplyFieldRule(&edit, TField::ProtocolServerPort);
    // Unlike keystrokes, setText goes past the edit's validator, so all five digits land; the mark
    // is set all the same.
    edit.setText(QStringLiteral("99999"));
    EXPECT_EQ(edit.text(), QStringLiteral("99999"));
    EXPECT_TRUE(edit.styleSheet().contains(QStringLiteral("#FF0000")));
}

// Fixture supplying the main form, its information line through Info(), and the simulator whose
// Requests() list the frames that reached the module.
class PageWriteTest : public FormFixture {};

TEST_F(PageWriteTest, HintsSayTheRangeAndAnUntickedWriteSaysSo) {
    TMainForm& f = Form();
    // The server port range starts at 1 and is joined by an en dash, so the expected text is built
    // with QChar(0x2013).
    EXPECT_TRUE(f.protocolPage->ServerPortEdit->toolTip().endsWith(
        QStringLiteral("Allowed: 1") + QChar(0x2013) + QStringLiteral("65535")))
        << f.protocolPage->ServerPortEdit->toolTip().toStdString();
    EXPECT_TRUE(f.devicePage->DeviceUserIDEdit->toolTip().contains(
        QStringLiteral("at most 16 characters")));
    // The device's network address follows its serial number.
    EXPECT_EQ(f.devicePage->DeviceNetAdrEdit->toolTip(),
              QStringLiteral("Follows the last two digits of the serial number as it is typed "
                             "(\u202607 gives 7, \u202600 gives 100)\nAllowed: 0") +
                  QChar(0x2013) + QStringLiteral("255"));

    // With the tick cleared, Write only sets the information line, and the text names the tick to
    // set.
    f.devicePage->cbSetDevice->setChecked(false);
    f.devicePage->DeviceBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Nothing written: tick \"Set device settings\" to write "
                                     "this page"));
    f.countersPage->cbCounters->setChecked(false);
    f.countersPage->CountersBtn->click();
    // The counters page's message names its own tick.
    EXPECT_TRUE(Info().contains(QStringLiteral("Set counters"))) << Info().toStdString();
    // Neither click sent any frame.
    EXPECT_TRUE(simulator.Requests().empty());
}

TEST_F(PageWriteTest, APageValueTheModuleCannotHoldIsRefusedBeforeAnyFrame) {
    TMainForm& f = Form();
    // A value put with setText, as a read or a loaded file would put it, not typed.
    f.protocolPage->ServerPortEdit->setText(QStringLiteral("99999"));
    f.protocolPage->ProtocolBtn->click();
    // The write ends with ValueNotHeld, and the information line names the page and the field
    // together.
    EXPECT_EQ(f.LastResult(), ValueNotHeld);
    EXPECT_TRUE(Info().contains(QStringLiteral("Protocol / Server port"))) << Info().toStdString();
    // The check runs before anything is sent, so the simulator saw no frame.
    EXPECT_TRUE(simulator.Requests().empty());
    // Left as typed, for the user to mend.
    EXPECT_EQ(f.protocolPage->ServerPortEdit->text(), QStringLiteral("99999"));
}

TEST_F(PageWriteTest, TypingAWrongValueSaysSoOnTheInformationLine) {
    TMainForm& f = Form();
    // A Cyrillic letter among the digits is reported on the information line while typing, before
    // any write, with the same keyboard-layout advice.
    Typed(f.protocolPage->OperatorCodeEdit, QStringLiteral("250\u041e1"));
    EXPECT_TRUE(Info().startsWith(QStringLiteral("Operator code = \"250\u041e1\" cannot be held")))
        << Info().toStdString();
    EXPECT_TRUE(Info().contains(QStringLiteral("keyboard layout"))) << Info().toStdString();
    // The write is then refused with ValueNotHeld and sends nothing.
    f.protocolPage->ProtocolBtn->click();
    EXPECT_EQ(f.LastResult(), ValueNotHeld);
    EXPECT_TRUE(simulator.Requests().empty());
}

// A complaint the information line still shows goes once its value is mended; typing another
// field's value leaves it.
TEST_F(PageWriteTest, AMendedValueTakesItsComplaintBack) {
    TMainForm& f = Form();
    // A trailing dot leaves an incomplete address, which is reported.
    Typed(f.protocolPage->ServerAddressEdit, QStringLiteral("10.20.30."));
    ASSERT_TRUE(Info().contains(QStringLiteral("\"10.20.30.\" cannot be held")))
        << Info().toStdString();
    // Typing a valid value into another field leaves the address complaint on the line.
    Typed(f.protocolPage->ServerPortEdit, QStringLiteral("5683"));
    EXPECT_TRUE(Info().contains(QStringLiteral("\"10.20.30.\" cannot be held")))
        << Info().toStdString();
    // Completing the address takes its own complaint back and empties the line.
    Typed(f.protocolPage->ServerAddressEdit, QStringLiteral("10.20.30.4"));
    EXPECT_EQ(Info(), QString());

    // A write's refusal, the same.
    f.protocolPage->ServerPortEdit->setText(QStringLiteral("99999"));
    // The write's refusal names the port, set with setText as before.
    f.protocolPage->ProtocolBtn->click();
    ASSERT_EQ(f.LastResult(), ValueNotHeld);
    ASSERT_TRUE(Info().contains(QStringLiteral("Protocol / Server port"))) << Info().toStdString();
    // Retyping a valid port removes the write's refusal in the same way.
    Typed(f.protocolPage->ServerPortEdit, QStringLiteral("5683"));
    EXPECT_EQ(Info(), QString());
    // No frame left during any of it, since every write was refused.
    EXPECT_TRUE(simulator.Requests().empty());
}

} // namespace
