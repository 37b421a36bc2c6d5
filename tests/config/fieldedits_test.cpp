// The pages' edits while typing: each takes only what its module item can hold, its hint says
// what that is, and a Write with nothing ticked says so.

#include "BatteryPage.h"
#include "CountersPage.h"
#include "DevicePage.h"
#include "FieldEdits.h"
#include "ProtocolPage.h"
#include "TimePage.h"
#include "support/FormFixture.h"

#include <QKeyEvent>

namespace {

// Types the text key by key into the edit, as a user would, after emptying it.
QString Typed(QLineEdit* edit, const QString& text) {
    // Clearing first and sending one key press per character makes the edit judge each character
    // as typed, so a refused one is dropped and the rest are still tried.
    edit->clear();
    edit->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    return edit->text();
}

// Each case gives the text typed and what the edit keeps: on the server port, "99999" loses its
// fifth 9 because 99999 is above 65535, and "-5" loses the minus sign; "4294967296" loses its last
// digit, as the counter tops out below that; "10.0.0.1.5" drops the fifth dot, so the 5 joins the
// last part as 15; "32-13-2024" drops each digit that would make a day over 31 or a month over 12,
// leaving "3-1-2024".
TEST(FieldEditsTest, EachEditTakesOnlyWhatItsItemHolds) {
    struct Case {
        TField field;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {TField::ProtocolServerPort, "99999", "9999"},
        {TField::ProtocolServerPort, "65535", "65535"},
        {TField::ProtocolClientPort, "70000", "7000"},
        {TField::ProtocolServerPort, "-5", "5"},
        {TField::DeviceNetAddress, "300", "30"},
        {TField::DeviceNetAddress, "255", "255"},
        {TField::ProtocolErrorNumber, "999", "99"},
        {TField::TimeZone, "-12", "-12"},
        {TField::TimeZone, "-130", "-13"},
        {TField::Counter1, "4294967296", "429496729"},
        {TField::ProtocolServerAddress, "999.1.2.300", "99.1.2.30"},
        {TField::ProtocolServerAddress, "10.0.0.1", "10.0.0.1"},
        {TField::ProtocolServerAddress, "10.0.0.1.5", "10.0.0.15"},
        {TField::DeviceManufactureDate, "31-02-2024", "31-02-202"},
        {TField::DeviceManufactureDate, "32-13-2024", "3-1-2024"},
        {TField::DeviceManufactureDate, "29-02-2024", "29-02-2024"},
        {TField::TimeDaylightBegin, "29-03-2026 25:00:00", "29-03-2026 2:00:00"},
        {TField::DeviceUserId, "0123456789ABCDEFGHIJ", "0123456789ABCDEF"},
        {TField::ProtocolManufacturer, "ORBIT", "ORBI"},
    };
    for (const Case& c : cases) {
        // A new edit per case, so one field's rule never stays on the next.
        QLineEdit edit;
        ApplyFieldRule(&edit, c.field);
        EXPECT_EQ(Typed(&edit, QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown))
            << FieldCaption(FieldRule(c.field)).toStdString() << " typed " << c.typed;
    }
}

TEST(FieldEditsTest, TextsThePageIsGivenAreShownWhole) {
    // A read or a loaded file shows what it holds; the write then refuses it.
    QLineEdit edit;
    ApplyFieldRule(&edit, TField::ProtocolServerPort);
    // setText is not limited the way typing is, so "99999" stays whole.
    edit.setText(QStringLiteral("99999"));
    EXPECT_EQ(edit.text(), QStringLiteral("99999"));
}

class PageWriteTest : public FormFixture {};

TEST_F(PageWriteTest, HintsSayTheRangeAndAnUntickedWriteSaysSo) {
    TMainForm& f = Form();
    // The range is written with an en dash (U+2013) between its bounds.
    EXPECT_TRUE(f.protocolPage->ServerPortEdit->toolTip().endsWith(
        QStringLiteral("Allowed: 1") + QChar(0x2013) + QStringLiteral("65535")))
        << f.protocolPage->ServerPortEdit->toolTip().toStdString();
    EXPECT_TRUE(f.devicePage->DeviceUserIDEdit->toolTip().contains(
        QStringLiteral("at most 16 characters")));

    // With the box unticked, Write only explains itself in the info panel; a second page gets the
    // same treatment with its own box name.
    f.devicePage->cbSetDevice->setChecked(false);
    f.devicePage->DeviceBtn->click();
    EXPECT_EQ(Info(), QStringLiteral("Nothing written: tick \"Set device settings\" to write "
                                     "this page"));
    f.countersPage->cbCounters->setChecked(false);
    f.countersPage->CountersBtn->click();
    EXPECT_TRUE(Info().contains(QStringLiteral("Set counters"))) << Info().toStdString();
    // Neither refused Write sent a request to the simulator.
    EXPECT_TRUE(simulator.Requests().empty());
}

TEST_F(PageWriteTest, APageValueTheModuleCannotHoldIsRefusedBeforeAnyFrame) {
    TMainForm& f = Form();
    // The text goes in through setText, past the typing rule, so only the Write's own check stops
    // it: result ValueNotHeld, the field named as "Protocol / Server port", and no request sent.
    f.protocolPage->ServerPortEdit->setText(QStringLiteral("99999"));
    f.protocolPage->ProtocolBtn->click();
    EXPECT_EQ(f.LastResult(), ValueNotHeld);
    EXPECT_TRUE(Info().contains(QStringLiteral("Protocol / Server port"))) << Info().toStdString();
    EXPECT_TRUE(simulator.Requests().empty());
    // Left as typed, for the user to mend.
    EXPECT_EQ(f.protocolPage->ServerPortEdit->text(), QStringLiteral("99999"));
}

} // namespace
