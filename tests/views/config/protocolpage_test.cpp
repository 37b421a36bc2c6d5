// The Protocol page on a real main window, without a module: the encoder's number rules and
// texts, the display steps and the texts the page applies.

#include "support/FormFixture.h"
#include "views/config/ConfigSteps.h"
#include "views/config/ProtocolPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ProtocolPageTest : public FormFixture {
protected:
    TProtocolPage& Page() { return *Form().protocolPage; }
    // config is the byte image that the page writes on ProtocolBtnClick and that the display steps
    // read.
    TConfigImage& Image() { return Form().config; }
    uint16_t TimingWord(int offset) {
        // Timing words are little-endian: the byte at offset is the low half and the next byte is
        // the high half, so bytes 0x10 0x27 read as 10000.
        return uint16_t(Image().protocolTiming[offset] | Image().protocolTiming[offset + 1] << 8);
    }
};

} // namespace

TEST_F(ProtocolPageTest, NetworkAddressByItsValue) {
    // A value up to 255 is stored in one byte, and a larger one in two bytes, high byte first, so
    // 300 = 0x012C gives 0x01, 0x2C. Values wrap modulo 65536 (70000 gives 4464, -1 gives 65535).
    // Empty or non-numeric text gives 0, and the edit shows the stored value back.
    struct Case {
        const char* text;
        const char* shown;
        uint16_t count;
        uint8_t b0, b1;
    } cases[] = {
        {"255", "255", 1, 0xFF, 0},       {"300", "300", 2, 0x01, 0x2C},
        {"70000", "4464", 2, 0x11, 0x70}, {"", "0", 1, 0, 0},
        {"-1", "65535", 2, 0xFF, 0xFF},   {"abc", "0", 1, 0, 0},
    };
    for (const Case& c : cases) {
        Page().NetAddrEdit->setText(QString::fromUtf8(c.text));
        Page().ProtocolBtnClick(false);
        EXPECT_EQ(Page().NetAddrEdit->text(), QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(Image().packetNetAddress.count, c.count) << c.text;
        EXPECT_EQ(Image().packetNetAddress.data[0], c.b0) << c.text;
        EXPECT_EQ(Image().packetNetAddress.data[1], c.b1) << c.text;
    }
}

TEST_F(ProtocolPageTest, NumbersAreCutToTheirFieldAndShownBack) {
    // Each case names an edit through a member pointer, the text typed, the text shown after
    // writing, and where the value lands: a flags byte or a little-endian timing word. Byte fields
    // wrap modulo 256 (300 gives 44, -1 gives 255) and word fields modulo 65536 (70000 gives
    // 4464). Surrounding blanks are trimmed. Texts that do not read as whole numbers, here 'x',
    // '', '1e3' and one too long for the integer type, come back as the fallback value listed for
    // their field.
    struct Case {
        QLineEdit* TProtocolPage::*edit;
        const char* text;
        const char* shown;
        int byteIndex;  // protocol flags byte, or -1
        int wordOffset; // protocol timing word, or -1
        uint16_t value;
    } cases[] = {
        {&TProtocolPage::ErrorNumberEdit, "300", "44", 11, -1, 44},
        {&TProtocolPage::PlusHourEdit, "-1", "255", 12, -1, 255},
        {&TProtocolPage::RepeateATEdit, "x", "3", 15, -1, 3},
        {&TProtocolPage::ErrorTimeoutEdit, "-1", "65535", -1, 2, 65535},
        {&TProtocolPage::RandomTimeoutEdit, "70000", "4464", -1, 26, 4464},
        {&TProtocolPage::WaitCommandTimeoutEdit, "", "10000", -1, 4, 10000},
        {&TProtocolPage::SendTimeoutEdit, " 42 ", "42", -1, 12, 42},
        {&TProtocolPage::RepeateTimeoutEdit, "1e3", "3000", -1, 22, 3000},
        {&TProtocolPage::NetworkTimeoutEdit, "99999999999999999999", "120", -1, 10, 120},
    };
    for (const Case& c : cases) {
        // Member pointers let one loop cover edits that write different fields.
        QLineEdit* edit = Page().*c.edit;
        edit->setText(QString::fromUtf8(c.text));
        Page().ProtocolBtnClick(false);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << c.text;
        if (c.byteIndex >= 0) {
            EXPECT_EQ(Image().protocolFlags[c.byteIndex], c.value) << c.text;
        } else {
            EXPECT_EQ(TimingWord(c.wordOffset), c.value) << c.text;
        }
    }
    // The fixed words whatever was there before.
    EXPECT_EQ(TimingWord(14), 20);
    EXPECT_EQ(TimingWord(16), 1000);
    EXPECT_EQ(TimingWord(18), 4000);
    EXPECT_EQ(TimingWord(20), 500);
    EXPECT_EQ(TimingWord(24), 10000);
    EXPECT_EQ(TimingWord(28), 0);
}

TEST_F(ProtocolPageTest, TextsAreCutToTheirItems) {
    // Long texts are cut to their image fields, and the edits show the cut text. The operator code
    // is cut to 7 characters with a zero byte after it, the APN to 99 characters with a zero after
    // it, the manufacturer to 4 characters and the serial number to 10. accessCode is written with
    // a count of 16 and the 40-character key with 32, while the password edit keeps everything it
    // was given.
    TProtocolPage& p = Page();
    p.OperatorCodeEdit->setText(QStringLiteral("123456789"));
    p.OperatorAPNEdit->setText(QString(120, u'a'));
    p.ManufacturerEdit->setText(QStringLiteral("ABCDEF"));
    p.SerialNumberEdit->setText(QStringLiteral("0123456789AB"));
    p.PasswordEdit->setText(QString(20, u'p'));
    p.CipherKeyEdit->setText(QString(40, u'k'));
    p.ProtocolBtnClick(false);

    EXPECT_EQ(p.OperatorCodeEdit->text(), QStringLiteral("1234567"));
    EXPECT_EQ(Image().operatorCode[7], 0);
    EXPECT_EQ(p.OperatorAPNEdit->text(), QString(99, u'a'));
    EXPECT_EQ(Image().apn[99], 0);
    EXPECT_EQ(p.ManufacturerEdit->text(), QStringLiteral("ABCD"));
    EXPECT_EQ(Image().manufacturerCode.count, 4);
    EXPECT_EQ(p.SerialNumberEdit->text(), QStringLiteral("0123456789"));
    EXPECT_EQ(Image().accessCode.count, 16);
    EXPECT_EQ(p.PasswordEdit->text(), QString(20, u'p')); // left as typed
    EXPECT_EQ(Image().cipherKey.count, 32);
}

TEST_F(ProtocolPageTest, ServerAddressFallsBackOrEmpties) {
    // Surrounding blanks are trimmed and empty text becomes 0.0.0.0. Text that is not four
    // dot-separated numbers from 0 to 255 becomes 127.0.0.1. In each case the first four bytes of
    // serverBlock match what the edit shows.
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"", "0.0.0.0"},         {" 10.20.30.40 ", "10.20.30.40"},
                 {"1.2.3", "127.0.0.1"},  {"1.2.3.256", "127.0.0.1"},
                 {"1..2.3", "127.0.0.1"}, {"1.2.3.4.5", "127.0.0.1"}};
    for (const Case& c : cases) {
        Page().ServerAddressEdit->setText(QString::fromUtf8(c.text));
        Page().ProtocolBtnClick(false);
        EXPECT_EQ(Page().ServerAddressEdit->text(), QString::fromUtf8(c.shown)) << c.text;
        const auto& s = Image().serverBlock;
        EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(s[0]).arg(s[1]).arg(s[2]).arg(s[3]),
                  QString::fromUtf8(c.shown));
    }
}

TEST_F(ProtocolPageTest, SelectionsAndKeptBit) {
    // With nothing selected in any of the four combo boxes, writing keeps bit 0x80 of the first
    // flags byte as it was. It writes a two-byte zero device code and cipher type 0xFF, falls back
    // to period 18 and sets the combo box to it, and sets bit 0 of protocolFlagsWrite.
    TProtocolPage& p = Page();
    Image().protocolFlags[0] = 0x80;
    p.DeviceCodeComboBox->setCurrentIndex(-1);
    p.PeriodComboBox->setCurrentIndex(-1);
    p.CipherComboBox->setCurrentIndex(-1);
    p.ServerTypeComboBox->setCurrentIndex(-1);
    p.ProtocolBtnClick(false);
    EXPECT_EQ(Image().protocolFlags[0] & 0x80, 0x80);
    EXPECT_EQ(Image().protocolFlags[0] & 0x20, 0x20); // no server type selected: not the first
    EXPECT_EQ(Image().deviceCode.count, 2);
    EXPECT_EQ(Image().deviceCode.data, (std::array<uint8_t, 2>{0, 0}));
    EXPECT_EQ(Image().cipherType.data[0], 0xFF);
    EXPECT_EQ(TimingWord(0), 18);
    EXPECT_EQ(p.PeriodComboBox->currentIndex(), 18);
    EXPECT_EQ(Image().protocolFlagsWrite & 1u, 1u);
}

TEST_F(ProtocolPageTest, DisplayStepsShowTheImage) {
    TConfigImage& cfg = Image();
    cfg.protocolFlags[0] = 0x20 | 0x02; // server type bit, AVOID
    cfg.protocolFlags[1] = 0x40;        // wait for a command only
    cfg.protocolTiming[0] = 19;
    cfg.cipherType.count = 2;
    cfg.cipherType.data = {0, 1};
    cfg.deviceCode.data = {5, 5};
    // All display steps run in order, so every control is filled before the checks. A stored
    // period of 19 is expected to show as index 18, and the server type bit is expected to leave
    // its combo box unselected.
    for (int step = 0; step <= 14; ++step)
        Form().Show(UiShowConfigStep, step, TReplyCopy{});
    TProtocolPage& p = Page();
    EXPECT_EQ(p.PeriodComboBox->currentIndex(), 18);
    EXPECT_EQ(p.ServerTypeComboBox->currentIndex(), -1);
    EXPECT_EQ(p.CipherComboBox->currentIndex(), -1); // type 1 has no entry
    EXPECT_EQ(p.DeviceCodeComboBox->currentIndex(), 0);
    EXPECT_EQ(p.ScramblingComboBox->currentIndex(), 0);
    EXPECT_EQ(p.AvoidComboBox->currentIndex(), 1);
    EXPECT_TRUE(p.cbWaitCommand->isChecked());
    EXPECT_FALSE(p.cbManufacturer->isChecked());
    EXPECT_EQ(p.ServerAddressEdit->text(), QStringLiteral("0.0.0.0"));
}

TEST_F(ProtocolPageTest, TextsWithDecorations) {
    // Checks texts the page sets up: a leading blank in the group title, the first tooltip line of
    // the client port, the period labels from 'never' to '24 h', and a bold Write button.
    TProtocolPage& p = Page();
    EXPECT_EQ(p.SettingGroupBox->title().left(1), QStringLiteral(" "));
    EXPECT_EQ(p.cbManufacturer->text(), QStringLiteral("Manufacturer:"));
    EXPECT_EQ(p.ClientPortEdit->toolTip().section(u'\n', 0, 0),
              QStringLiteral("Client port (1-65535)"));
    ASSERT_EQ(p.PeriodComboBox->count(), kPeriodCount);
    EXPECT_EQ(p.PeriodComboBox->itemText(0), QStringLiteral("never"));
    EXPECT_EQ(p.PeriodComboBox->itemText(1), QStringLiteral("1 min"));
    EXPECT_EQ(p.PeriodComboBox->itemText(11), QStringLiteral("30 min"));
    EXPECT_EQ(p.PeriodComboBox->itemText(12), QStringLiteral("1 h"));
    EXPECT_EQ(p.PeriodComboBox->itemText(18), QStringLiteral("24 h"));
    EXPECT_EQ(p.PeriodComboBox->currentIndex(), 18);
    EXPECT_EQ(p.ProtocolBtn->text(), QStringLiteral("Write"));
    EXPECT_TRUE(p.ProtocolBtn->font().bold());
    // Defaults of a first start: the configuration keys' load defaults.
    EXPECT_EQ(p.ManufacturerEdit->text(), QStringLiteral("ORB"));
    EXPECT_EQ(p.SerialNumberEdit->text(), QStringLiteral("00000000"));
    EXPECT_EQ(p.ScramblingComboBox->currentText(), QStringLiteral("true"));
    EXPECT_EQ(p.WaitCommandTimeoutEdit->text(), QStringLiteral("10000"));
}

TEST_F(ProtocolPageTest, CountedTextsEndAtTheirFirstZeroByte) {
    // A module may count more bytes than its text has; the padding must not come back.
    Image().packetSerialNumber.count = 10;
    Image().packetSerialNumber.data = {'A', 'B', 'C'};
    Image().manufacturerCode.count = 4;
    Image().manufacturerCode.data = {'O', 'R', 0, 'X'};
    // Steps 0 and 2 fill the serial number and manufacturer edits. Each text stops at its first
    // zero byte within its count.
    Form().Show(UiShowConfigStep, 0, TReplyCopy{});
    Form().Show(UiShowConfigStep, 2, TReplyCopy{});
    EXPECT_EQ(Page().SerialNumberEdit->text(), QStringLiteral("ABC"));
    EXPECT_EQ(Page().ManufacturerEdit->text(), QStringLiteral("OR"));
    // Writing back stores the shortened texts, so the counts shrink to 3 and 2.
    Page().ProtocolBtnClick(false);
    EXPECT_EQ(Image().packetSerialNumber.count, 3);
    EXPECT_EQ(Image().manufacturerCode.count, 2);
}
