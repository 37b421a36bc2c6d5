// Operations 0, 1, 5 and 6 and the block writers through the real serial port against the
// simulated module: the exact requests and frames, and what the pages show afterwards.

#include "app/window/MainForm.h"
#include "core/session/ConfigOperations.h"
#include "core/session/IdentityCommand.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleSimulator.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Read = std::tuple<int, int, int, int>;
using Write = std::pair<std::pair<int, int>, Bytes>;

// Each test gets its own temporary folder and simulated module. The main window is built only when
// first asked for, so Module can set the version before the window exists.
class ConfigOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    // The module runs the given software version; the window opens on first use.
    void Module(const char* version) { sim::InstallConfigItems(simulator.Model(), version); }

    TMainForm& Form() {
        if (!form) {
            TMainFormOptions options;
            // Settings and language files go in the temporary folder, so no test reads another's
            // saved settings.
            options.settingsPath = dir.filePath(QStringLiteral("settings.xml"));
            options.languageFolder = dir.path();
            form = std::make_unique<TMainForm>(options);
            // The window talks to the simulator's serial device.
            form->portSettings.portName = QString::fromStdString(simulator.DevicePath());
            form->portSettings.readTimeout = 300;
            form->portSettings.breakTimeout = 10;
            form->portSettings.baudIndex = 6;
            form->portSettings.repeatCount = 2;
        }
        return *form;
    }
    TProtocolPage& Protocol() { return *Form().protocolPage; }
    TParamsPage& Params() { return *Form().paramsPage; }

    // Requests are cleared first, so Reads, Writes and Functions see only this operation's frames.
    int Run(int operation) {
        simulator.ClearRequests();
        Form().RunOperation(operation);
        return Form().LastResult();
    }

    // A read request is 8 bytes: two header bytes, the four item bytes and two CRC bytes. Only
    // function 3 frames are kept.
    std::vector<Read> Reads() const {
        std::vector<Read> reads;
        for (const auto& f : simulator.Requests())
            if (f.size() == 8 && f[1] == 3) reads.emplace_back(f[2], f[3], f[4], f[5]);
        return reads;
    }
    // A write frame names its item with two bytes. Its payload runs from byte 4 up to the two CRC
    // bytes.
    std::vector<Write> Writes() const {
        std::vector<Write> writes;
        for (const auto& f : simulator.Requests())
            if (f.size() >= 6 && f[1] == 16)
                writes.push_back({{f[2], f[3]}, Bytes(f.begin() + 4, f.end() - 2)});
        return writes;
    }
    // Returns the first write to the item. When there is none, a non-fatal failure is recorded and
    // an empty payload is returned.
    Bytes WriteOf(int p, int o) const {
        for (const auto& [item, data] : Writes())
            if (item == std::make_pair(p, o)) return data;
        ADD_FAILURE() << "no write of " << p << ", " << o;
        return {};
    }
    // Holds the second byte of every request in order, login and logout included, not just reads
    // and writes.
    std::vector<int> Functions() const {
        std::vector<int> functions;
        for (const auto& f : simulator.Requests())
            functions.push_back(f[1]);
        return functions;
    }

    QString Cell(int row, int column) {
        return Params().CellText(Params().SelParamStringGrid, row, column);
    }
    // Data rows start at 1 and row 0 is left alone. Column 0 gets a placeholder name that the
    // encoder replaces, as the ParamsWrite test shows.
    void SetSelected(const QStringList& texts) {
        QTableWidget* grid = Params().SelParamStringGrid;
        grid->setRowCount(int(texts.size()) + 1);
        for (int i = 0; i < int(texts.size()); ++i) {
            Params().SetCellText(grid, i + 1, 0, QStringLiteral("x"));
            Params().SetCellText(grid, i + 1, 1, texts[i]);
        }
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    std::unique_ptr<TMainForm> form;
};

// Every item the configuration read asks for, in order. The item 0 read appears twice. From 1.04,
// one time synchronisation item follows the working time. From 1.03, the two counter 2 items come
// before the ten sensor timing items. The battery item is last.
std::vector<Read> ExpectedReads(bool v103, bool v104) {
    std::vector<Read> reads = {{0, 0, 0, 0},   {68, 0, 0, 0},  {20, 0, 0, 0},  {69, 71, 0, 0},
                               {69, 72, 0, 0}, {69, 75, 0, 0}, {69, 76, 0, 0}, {69, 77, 0, 0},
                               {69, 78, 0, 0}, {69, 73, 0, 0}, {69, 81, 0, 0}, {69, 82, 0, 0},
                               {69, 80, 0, 0}, {69, 70, 0, 0}, {0, 0, 0, 0},   {17, 0, 0, 0},
                               {19, 0, 0, 0},  {18, 0, 0, 0},  {21, 0, 0, 0},  {22, 0, 0, 0},
                               {32, 0, 0, 0},  {32, 0, 0, 255}};
    if (v104) reads.push_back({69, 11, 0, 0});
    for (Read r : {Read{27, 0, 0, 0}, Read{28, 0, 0, 0}, Read{1, 0, 0, 7}, Read{24, 0, 0, 9},
                   Read{24, 0, 0, 0}})
        reads.push_back(r);
    if (v103) {
        reads.push_back({24, 0, 0, 13});
        reads.push_back({24, 0, 0, 12});
    }
    for (int k : {1, 10, 2, 3, 4, 11, 5, 6, 7, 8})
        reads.push_back({24, 0, 0, k});
    reads.push_back({33, 0, 0, 0});
    return reads;
}

} // namespace

// Each version is installed on the same simulator in turn, and each read must ask exactly its own
// sequence. No read may write anything.
TEST_F(ConfigOpsTest, ReadConfigAsksInOrderForEachVersion) {
    for (const auto& [version, v103, v104] :
         {std::tuple{"1.04", true, true}, std::tuple{"1.03", true, false},
          std::tuple{"1.02", false, false}}) {
        Module(version);
        ASSERT_EQ(Run(OpReadConfig), 0) << version << Form().InfoPanel->text().toStdString();
        EXPECT_EQ(Reads(), ExpectedReads(v103, v104)) << version;
        EXPECT_EQ(Writes().size(), 0u);
        EXPECT_EQ(Form().config.firmwareVersion, sim::SoftwareVersionNumber(version));
    }
}

TEST_F(ConfigOpsTest, ReadConfigFillsTheProtocolAndParamsPages) {
    Module("1.04");
    sim::TModuleModel& m = simulator.Model();
    m.SetItem(69, 78, 0, 0, {2, 0, 0x01, 0x2C});                    // address 300, high byte first
    m.SetItem(69, 80, 0, 0, {10, 1, 2, 3, 0x50, 0x00, 0x39, 0x30}); // 10.1.2.3, 80, 12345
    m.SetItem(69, 76, 0, 0, {2, 0, 5, 4});                          // not the KVT code
    m.SetItem(69, 73, 0, 0, {2, 0, 0, 0});                          // cipher 0 in two bytes
    Bytes timing(32, 0);
    timing[0] = 30; // schedule code beyond the list
    // The bytes are low first: 0x13 << 8 | 0x88 = 5000, which the wait edit shows below.
    timing[4] = 0x88;
    timing[5] = 0x13;
    m.SetItem(69, 72, 0, 0, timing);
    // Three records, each opening with 'D'. The page counts them as (3) and shows the first as
    // F=4, P=42, 255, 0, 0.
    Bytes params{'D', 5, 4, 42, 255, 0, 0, 'D', 5, 4, 0, 1, 0, 0, 'D', 2, 5, 0, 0};
    m.SetItem(69, 70, 0, 0, params);
    // These values are set before the read so that the checks further down prove the read empties
    // them.
    Protocol().PasswordEdit->setText(QStringLiteral("secret"));
    Protocol().CipherKeyEdit->setText(QStringLiteral("key"));

    ASSERT_EQ(Run(OpReadConfig), 0) << Form().InfoPanel->text().toStdString();

    TProtocolPage& p = Protocol();
    EXPECT_EQ(p.ManufacturerEdit->text(), QStringLiteral("ORB"));
    EXPECT_TRUE(p.cbManufacturer->isChecked());
    // The module's device code bytes are not the KVT code, so no entry is chosen.
    EXPECT_EQ(p.DeviceCodeComboBox->currentIndex(), -1);
    EXPECT_EQ(p.SerialNumberEdit->text(), QStringLiteral("00000001"));
    EXPECT_EQ(p.NetAddrEdit->text(), QStringLiteral("300"));
    EXPECT_EQ(p.PasswordEdit->text(), QString());
    EXPECT_EQ(p.CipherKeyEdit->text(), QString());
    EXPECT_EQ(p.CipherComboBox->currentIndex(), 0);
    EXPECT_EQ(p.ScramblingComboBox->currentIndex(), 1);
    EXPECT_EQ(p.OperatorCodeEdit->text(), QStringLiteral("25701"));
    EXPECT_EQ(p.OperatorAPNEdit->text(), QStringLiteral("nbiot"));
    EXPECT_EQ(p.ServerAddressEdit->text(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(p.ServerPortEdit->text(), QStringLiteral("80"));
    EXPECT_EQ(p.ClientPortEdit->text(), QStringLiteral("12345"));
    // The schedule code is beyond the list, yet it still selects index 18.
    EXPECT_EQ(p.PeriodComboBox->currentIndex(), 18);
    EXPECT_EQ(p.WaitCommandTimeoutEdit->text(), QStringLiteral("5000"));

    // No device code chosen: the common catalogue names the list.
    EXPECT_EQ(Params().MeterLabel->text(), QString());
    EXPECT_EQ(Params().SelParamCountLabel->text(), QStringLiteral(" (3):"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("F=4, P=42, 255, 0, 0"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("???"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("? Device identification number"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("F=5, P=0"));

    // The user picks the KVT code: both lists follow the device code catalogue.
    p.DeviceCodeComboBox->setCurrentIndex(0);
    // The change handler is called directly after the index is set, and it rebuilds both parameter
    // lists from the device code catalogue.
    p.DeviceCodeComboBoxChange();
    EXPECT_EQ(Params().MeterLabel->text(), QStringLiteral(" KVT-NBIOT"));
    EXPECT_EQ(Params().AllParamCountLabel->text(), QStringLiteral(" (20):"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Accumulated readings at the beginning of the day"));
}

// The same seven-byte shape is refused by StoreCountedItem in the byte rules test. Here it must
// end the whole read at the manufacturer item.
TEST_F(ConfigOpsTest, ManufacturerAnswerOfSevenBytesStopsTheRead) {
    Module("1.04");
    simulator.Model().SetItem(69, 75, 0, 0, {3, 0, 'A', 'B', 'C', 0, 0});
    Form().devicePage->cbSetDevice->setChecked(true);
    Protocol().ManufacturerEdit->setText(QStringLiteral("KEEP"));

    EXPECT_EQ(Run(OpReadConfig), PacketLengthError);
    const auto reads = Reads();
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.back(), (Read{69, 75, 0, 0}));
    // Steps -1 and 17 ran, step 0 did not.
    EXPECT_FALSE(Form().devicePage->cbSetDevice->isChecked());
    // The version edit and the cleared device box show that the earlier steps stored their
    // answers. "KEEP" is untouched because the manufacturer step never stored.
    EXPECT_EQ(Form().devicePage->DeviceSoftVerEdit->text(), QStringLiteral("1.04"));
    EXPECT_EQ(Protocol().ManufacturerEdit->text(), QStringLiteral("KEEP"));
    EXPECT_TRUE(Form().InfoPanel->text().startsWith(QStringLiteral("Packet length error")));
}

// Each case makes one item's answer too short or too long. The read must end with
// PacketLengthError, and the last request must be that very item, so nothing after it is asked.
TEST_F(ConfigOpsTest, AnswersOutsideTheirLengthsEndTheRead) {
    struct Case {
        int p, o, t, u;
        Bytes data;
    };
    std::vector<Case> cases = {
        {69, 76, 0, 0, {2}},             // shorter than a count
        {69, 77, 0, 0, Bytes(13, '1')},  // longer than 12
        {69, 81, 0, 0, Bytes(9, '1')},   // operator code over 8
        {69, 82, 0, 0, Bytes(101, 'a')}, // APN over 100
        {69, 70, 0, 0, Bytes(129, 0)},   // parameter area over 128
        {69, 71, 0, 0, Bytes(15, 0)},    // flags block under 16
        {69, 72, 0, 0, Bytes(31, 0)},    // timing block under 32
        {69, 80, 0, 0, Bytes(7, 0)},     // server block under 8
        // Every other item read with a minimum length, one byte short.
        {21, 0, 0, 0, {}},            // network address
        {22, 0, 0, 0, {}},            // user ID
        {32, 0, 0, 0, Bytes(5, 0)},   // current time
        {32, 0, 0, 255, Bytes(3, 0)}, // working time
        {69, 11, 0, 0, Bytes(5, 0)},  // time synchronisation
        {27, 0, 0, 0, Bytes(5, 0)},   // daylight saving begins
        {28, 0, 0, 0, Bytes(5, 0)},   // daylight saving ends
        {1, 0, 0, 7, Bytes(11, 0)},   // counters
        {24, 0, 0, 9, Bytes(1, 0)},   // maximum of counter 1
        {24, 0, 0, 0, Bytes(7, 0)},   // pulse weight 1
        {24, 0, 0, 13, Bytes(1, 0)},  // maximum of counter 2
        {24, 0, 0, 12, Bytes(7, 0)},  // pulse weight 2
    };
    // Each sensor timing item answers one byte short in turn.
    for (const uint8_t item : kSensorTimingItems)
        cases.push_back({24, 0, 0, item, Bytes(1, 0)}); // sensor timing
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << "," << c.o << "," << c.t << "," << c.u);
        // The version is installed again before each case, and the read is required to reach the
        // case's item, so no earlier case's bad answer may stop it first.
        Module("1.04");
        simulator.Model().SetItem(uint8_t(c.p), uint8_t(c.o), uint8_t(c.t), uint8_t(c.u), c.data);
        EXPECT_EQ(Run(OpReadConfig), PacketLengthError);
        ASSERT_FALSE(Reads().empty());
        EXPECT_EQ(Reads().back(), (Read{c.p, c.o, c.t, c.u}));
    }
}

// Writing right after a read sends the image as read. The request stream runs identify, version,
// login, the block writes, then logout.
TEST_F(ConfigOpsTest, WriteConfigAfterReadSendsTheBlocksInOrder) {
    Module("1.04");
    ASSERT_EQ(Run(OpReadConfig), 0);
    ASSERT_EQ(Run(OpWriteConfig), 0) << Form().InfoPanel->text().toStdString();

    // identify, version, login, the writes, logout
    const auto functions = Functions();
    ASSERT_GE(functions.size(), 5u);
    EXPECT_EQ(std::vector<int>(functions.begin(), functions.begin() + 4),
              (std::vector<int>{3, 3, 3, CmdLogin}));
    EXPECT_EQ(functions.back(), CmdLogout);

    std::vector<std::pair<int, int>> items;
    for (const auto& [item, data] : Writes())
        items.push_back(item);
    const std::vector<std::pair<int, int>> expected = {
        {69, 71}, {69, 72}, {69, 75}, {69, 76}, {69, 77}, {69, 78}, {69, 73}, {69, 74},
        {69, 81}, {69, 82}, {69, 80}, {69, 70}, {69, 11}, {24, 1},  {24, 10}, {24, 2},
        {24, 3},  {24, 4},  {24, 11}, {24, 5},  {24, 6},  {24, 7},  {24, 8}};
    EXPECT_EQ(items, expected); // no access code (read empties it), no device, battery, counters

    const Bytes flags = WriteOf(69, 71);
    EXPECT_EQ(flags[0], 0x03);
    EXPECT_EQ(flags[1], 0x0E);
    // The 32-byte timing block holds two-byte values low byte first, for example 0x88, 0x13 =
    // 5000.
    EXPECT_EQ(WriteOf(69, 72),
              (Bytes{18,   0,    60,   0,    0x88, 0x13, 20,   0,    0xB8, 0x0B, 120,
                     0,    0xB8, 0x0B, 20,   0,    0xE8, 0x03, 0xA0, 0x0F, 0xF4, 0x01,
                     0xB8, 0x0B, 0x10, 0x27, 0,    0,    0,    0,    0,    0}));
    EXPECT_EQ(WriteOf(69, 75), (Bytes{3, 0, 'O', 'R', 'B'}));
    EXPECT_EQ(WriteOf(69, 76), (Bytes{2, 0, 5, 5}));
    // A count byte pair {1, 0} comes first, then the single value byte.
    EXPECT_EQ(WriteOf(69, 78), (Bytes{1, 0, 0}));
    EXPECT_EQ(WriteOf(69, 73), (Bytes{1, 0, 0}));
    // The read emptied the key, so only the two count bytes are sent.
    EXPECT_EQ(WriteOf(69, 74), (Bytes{0, 0})); // the cipher key with count 0
    // The operator code goes as bare digits with no count bytes, unlike the manufacturer and
    // device code.
    EXPECT_EQ(WriteOf(69, 81), (Bytes{'2', '5', '7', '0', '1'}));
    // The address bytes are 127.0.0.1. The ports are low byte first: 0x270F = 9999 and 0x15B3 =
    // 5555. The network address in item 69,78 is high byte first instead.
    EXPECT_EQ(WriteOf(69, 80), (Bytes{127, 0, 0, 1, 0x0F, 0x27, 0xB3, 0x15}));
    EXPECT_EQ(WriteOf(69, 70), (Bytes{'D', 5, 4, 1, 0, 0, 0, 'D', 5, 4, 32, 0, 0, 0}));
    // The last two bytes are low first: 0x0258 = 600.
    EXPECT_EQ(WriteOf(69, 11), (Bytes{1, 3, 30, 0, 0x58, 0x02}));

    // The whole frame of one write, CRC included.
    const Bytes frame{0, 16, 69, 76, 2, 0, 5, 5};
    const auto crc = Crc16(frame.data(), int(frame.size()));
    bool found = false;
    for (const auto& f : simulator.Requests())
        if (f == Bytes{0, 16, 69, 76, 2, 0, 5, 5, crc[0], crc[1]}) found = true;
    EXPECT_TRUE(found);
}

// Every field the protocol page encodes is set, then the page's own button is clicked. It logs in
// and out like the full write, but sends only the protocol blocks.
TEST_F(ConfigOpsTest, ProtocolWriteSendsTheEncodedPage) {
    Module("1.04");
    TProtocolPage& p = Protocol();
    p.NetAddrEdit->setText(QStringLiteral("300"));
    p.cbNetAddr->setChecked(true);
    p.cbUseNetAddr->setChecked(true);
    p.PasswordEdit->setText(QStringLiteral("ACCESS"));
    p.cbCipher->setChecked(true);
    p.CipherKeyEdit->setText(QStringLiteral("k1"));
    p.ScramblingComboBox->setCurrentIndex(0);
    p.ServerAddressEdit->setText(QStringLiteral(" 1.2.3.4 "));
    p.ErrorNumberEdit->setText(QStringLiteral("200"));
    p.ErrorTimeoutEdit->setText(QStringLiteral(" 65535 "));
    // The leading plus sign is accepted, and the edit shows 4464 afterwards.
    p.RandomTimeoutEdit->setText(QStringLiteral("+4464"));
    // The empty wait field is sent as 10000, which is 0x2710 in bytes 4 and 5 of the timing block.
    p.WaitCommandTimeoutEdit->setText(QString()); // an empty number keeps its default
    p.PeriodComboBox->setCurrentIndex(7);

    p.ProtocolBtn->click();
    ASSERT_EQ(Form().LastResult(), 0) << Form().InfoPanel->text().toStdString();

    const auto functions = Functions();
    EXPECT_EQ(std::vector<int>(functions.begin(), functions.begin() + 3),
              (std::vector<int>{3, 3, CmdLogin}));
    EXPECT_EQ(functions.back(), CmdLogout);
    EXPECT_EQ(Writes().size(), 12u);
    EXPECT_EQ(WriteOf(69, 78), (Bytes{2, 0, 0x01, 0x2C}));
    // A password was typed, so the access code item 69,79 is written with count 6. After a read it
    // is empty and is not written at all.
    EXPECT_EQ(WriteOf(69, 79), (Bytes{6, 0, 'A', 'C', 'C', 'E', 'S', 'S'}));
    EXPECT_EQ(WriteOf(69, 74), (Bytes{2, 0, 'k', '1'}));
    // Spaces around the address are dropped, both in the bytes and in the edit.
    EXPECT_EQ(WriteOf(69, 80), (Bytes{1, 2, 3, 4, 0x0F, 0x27, 0xB3, 0x15}));
    const Bytes flags = WriteOf(69, 71);
    EXPECT_EQ(flags[0], 0x12); // AVOID, network address from the configuration
    EXPECT_EQ(flags[1], 0x1F); // cipher, manufacturer, device, serial, network address
    EXPECT_EQ(flags[11], 200);
    const Bytes timing = WriteOf(69, 72);
    EXPECT_EQ(timing[0], 7);
    // " 65535 " is trimmed and lands low byte first in bytes 2 and 3.
    EXPECT_EQ(timing[2] | timing[3] << 8, 65535);
    EXPECT_EQ(timing[4] | timing[5] << 8, 10000);
    EXPECT_EQ(timing[26] | timing[27] << 8, 4464);
    // Typed values are shown normalised.
    EXPECT_EQ(p.ErrorNumberEdit->text(), QStringLiteral("200"));
    EXPECT_EQ(p.ErrorTimeoutEdit->text(), QStringLiteral("65535"));
    EXPECT_EQ(p.RandomTimeoutEdit->text(), QStringLiteral("4464"));
    EXPECT_EQ(p.WaitCommandTimeoutEdit->text(), QStringLiteral("10000"));
    EXPECT_EQ(p.ServerAddressEdit->text(), QStringLiteral("1.2.3.4"));
    EXPECT_EQ(p.PasswordEdit->text(), QStringLiteral("ACCESS"));
}

TEST_F(ConfigOpsTest, ProtocolValuesTheModuleCannotHoldSendNothing) {
    // Cut to their field's width they would reach the module as other numbers (70000 as 4464,
    // -1 as 65535) or as a default ("soon" as 10000): each stops the write as it stands.
    Module("1.04");
    TProtocolPage& p = Protocol();
    const std::pair<QLineEdit*, const char*> cases[] = {
        {p.RandomTimeoutEdit, "70000"},
        {p.ErrorTimeoutEdit, "-1"},
        {p.WaitCommandTimeoutEdit, "soon"},
        {p.ErrorNumberEdit, "300"},
    };
    for (const auto& [edit, value] : cases) {
        SCOPED_TRACE(value);
        // The old text is put back after each click, so only one field is out of range at a time.
        const QString before = edit->text();
        edit->setText(QString::fromLatin1(value));
        simulator.ClearRequests();
        p.ProtocolBtn->click();
        EXPECT_EQ(Form().LastResult(), ValueNotHeld);
        // Not even the identify request goes out, so the check comes before any port traffic.
        EXPECT_TRUE(simulator.Requests().empty());
        // The refused text stays in the edit, so the user sees which value was refused.
        EXPECT_EQ(edit->text(), QString::fromLatin1(value));
        edit->setText(before);
    }
}

// -1 is stored as 255, "junk" is dropped, and the trailing comma is accepted. So two 7-byte
// records are written, and the grid is rewritten from them with names resolved.
TEST_F(ConfigOpsTest, ParamsWriteSendsTheRecordsOrNothing) {
    Module("1.04");
    SetSelected({QStringLiteral("F=4, P=42, -1, 0, 0"), QStringLiteral("junk"),
                 QStringLiteral("F=4, P=1, 0, 0, 0,")});
    Params().ParamsBtn->click();
    ASSERT_EQ(Form().LastResult(), 0);
    EXPECT_EQ(Writes(),
              (std::vector<Write>{{{69, 70}, {'D', 5, 4, 42, 255, 0, 0, 'D', 5, 4, 1, 0, 0, 0}}}));
    // The grid now shows the list as encoded, names resolved.
    EXPECT_EQ(Params().SelParamCountLabel->text(), QStringLiteral(" (2):"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("F=4, P=42, 255, 0, 0"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Accumulated readings at the beginning of the day"));

    // After all rows are deleted, the write sends an empty payload. The model item becomes empty
    // rather than missing, because value_or(Bytes{1}) would fail on a missing item.
    Params().AllDelParamBtnClick();
    simulator.ClearRequests();
    Params().ParamsBtn->click();
    ASSERT_EQ(Form().LastResult(), 0);
    EXPECT_EQ(Writes(), (std::vector<Write>{{{69, 70}, {}}}));
    EXPECT_EQ(simulator.Model().Item(69, 70, 0, 0).value_or(Bytes{1}), Bytes{});
}

// Each record here is 7 bytes. Nineteen make 133 bytes, over the 128-byte parameter area, while
// eighteen make 126.
TEST_F(ConfigOpsTest, ParamListOverflowSendsNothing) {
    Module("1.04");
    SetSelected(QStringList(19, QStringLiteral("F=4, P=1, 0, 0, 0")));
    // The flags are cleared so the next checks can show the refused click does not set them.
    Form().config.paramListFlags = 0;
    simulator.ClearRequests();

    Params().ParamsBtn->click();
    EXPECT_EQ(simulator.RequestCount(), 0u);
    EXPECT_EQ(Form().InfoPanel->text(), QStringLiteral("Too many parameters selected"));
    EXPECT_EQ(Form().config.paramListFlags, 0u);
    EXPECT_TRUE(Form().config.encoderErrors & ParamListOverflow);

    // The full write refuses the same list before any request, identify included.
    EXPECT_EQ(Run(OpWriteConfig), ManyParameters);
    EXPECT_EQ(simulator.RequestCount(), 0u);
    EXPECT_EQ(Form().InfoPanel->text(), QStringLiteral("Too many parameters selected"));

    // Eighteen fit.
    SetSelected(QStringList(18, QStringLiteral("F=4, P=1, 0, 0, 0")));
    EXPECT_EQ(Run(OpWriteConfig), 0) << Form().InfoPanel->text().toStdString();
    EXPECT_EQ(WriteOf(69, 70).size(), 126u);
}

// The image's serial number and network address differ from the module's 00000001 and 1. So the
// window asks first, and the stub records the question and answers Yes.
TEST_F(ConfigOpsTest, DeviceBlocksUseTheGuardedCommandFrom104) {
    Module("1.04");
    TConfigImage& cfg = Form().config;
    cfg.firmwareVersion = 104;
    cfg.deviceFlags = 1;
    cfg.manufactureDate = {1, 2, 3, 4, 5, 24};
    std::strcpy(cfg.serialNumber.data(), "SN-0042");
    std::strcpy(cfg.userId.data(), "user");
    cfg.netAddress = 0x1234;
    // Another serial number and address than the module's own are written only when the
    // question says Yes.
    QStringList asked;
    Form().messageAnswer = [&asked](const QString&, const QString& text, int) {
        asked << text;
        return int(mrYes);
    };

    ASSERT_EQ(Run(OpSetDevice), 0) << Form().InfoPanel->text().toStdString();
    // Only the low byte of 0x1234 is sent, 0x34 = 52, and the question quotes that value.
    EXPECT_EQ(asked, QStringList{QStringLiteral(
                         "The module on the probe is 00000001 with network address 1; the pages "
                         "would write serial number SN-0042 and network address 52 to it. Write "
                         "anyway?")});
    // The guard is computed from the module's current serial number as 16 bytes, padded with
    // zeros, not from the one being written.
    const Bytes oldSerial = Bytes{'0', '0', '0', '0', '0', '0', '0', '1', 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t guard = IdentityGuard(oldSerial.data(), int(oldSerial.size()));
    std::vector<Bytes> identity;
    for (const auto& f : simulator.Requests())
        if (f[1] == CmdIdentityWrite) identity.emplace_back(f.begin(), f.end() - 2);
    EXPECT_EQ(identity,
              (std::vector<Bytes>{
                  {0, 0x68, kIdentityItemManufactureDate, guard, 1, 2, 3, 4, 5, 24},
                  {0, 0x68, kIdentityItemSerialNumber, guard, 'S', 'N', '-', '0', '0', '4', '2'}}));
    // Only the date and serial number go by the guarded command. The network address and user ID
    // still go by function 16.
    EXPECT_EQ(Writes(), (std::vector<Write>{{{21, 0}, {0x34}}, {{22, 0}, {'u', 's', 'e', 'r'}}}));
    EXPECT_EQ(simulator.Model().Item(19, 0, 0, 0), (Bytes{1, 2, 3, 4, 5, 24}));

    // Below 104 the same block goes by function 16.
    cfg.firmwareVersion = 103;
    Module("1.03");
    ASSERT_EQ(Run(OpSetDevice), 0) << Form().InfoPanel->text().toStdString();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(Writes(), (std::vector<Write>{{{19, 0}, {1, 2, 3, 4, 5, 24}},
                                            {{18, 0}, {'S', 'N', '-', '0', '0', '4', '2'}},
                                            {{21, 0}, {0x34}},
                                            {{22, 0}, {'u', 's', 'e', 'r'}}}));
}

TEST_F(ConfigOpsTest, SimulatorChecksTheGuardAgainstItsSerialNumber) {
    Module("1.04");
    simulator.Model().SetItem(18, 0, 0, 0, {'Y'});
    // Builds a guarded date write by hand, with the guard taken from one serial byte. It returns
    // reply byte 3 as the code, or -1 when the reply is shorter.
    auto answer = [&](uint8_t serialByte) {
        const Bytes frame{
            0, 0x68, kIdentityItemManufactureDate, IdentityGuard(&serialByte, 1), 1, 2, 3, 4, 5, 6};
        const auto crc = Crc16(frame.data(), int(frame.size()));
        Bytes request = frame;
        request.insert(request.end(), crc.begin(), crc.end());
        const Bytes reply = simulator.Model().Answer(request);
        return reply.size() >= 4 ? int(reply[3]) : -1;
    };
    // The module's serial number is "Y", so a guard made from 'X' is refused and one made from 'Y'
    // is accepted and stores the date.
    EXPECT_EQ(answer('X'), IllegalAccess);
    EXPECT_EQ(answer('Y'), 0);
    EXPECT_EQ(simulator.Model().Item(19, 0, 0, 0), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST_F(ConfigOpsTest, WritersFollowTheirFlags) {
    Module("1.02");
    TConfigImage& cfg = Form().config;
    cfg.firmwareVersion = 102;
    cfg.counter1 = 1000;
    cfg.counter2 = 2000;
    cfg.counter1Max = 9;
    cfg.weight1Multiplier = 10;
    cfg.weight1Divider = 3;
    cfg.battery1Max = 100;
    cfg.battery1Current = 50;
    cfg.battery2Max = 200;
    cfg.battery2Current = 150;
    cfg.daylightBegin = {1, 1, 1, 1, 1, 1};
    cfg.daylightEnd = {2, 2, 2, 2, 2, 2};
    cfg.currentTime = {9, 7, 14, 25, 3, 24};
    // Each battery is three four-byte words, low byte first: its maximum, its current charge, then
    // zero.
    const Bytes words = {100, 0, 0, 0, 50,  0, 0, 0, 0, 0, 0, 0,
                         200, 0, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0};

    for (uint32_t flags : {0u, 1u}) {
        cfg.countersFlags = flags;
        ASSERT_EQ(Run(OpSetCounters), 0);
        // At 102 the counter 2 items are left out, so flag 1 gives three writes and flag 0 gives
        // none.
        EXPECT_EQ(Writes().size(), flags ? 3u : 0u); // no counter 2 items below 103
    }
    cfg.batteryFlags = BatterySet;
    ASSERT_EQ(Run(OpSetBattery), 0);
    EXPECT_EQ(Writes(), (std::vector<Write>{{{33, 0}, words}}));
    cfg.batteryFlags = BatterySet | BatteryNew;
    ASSERT_EQ(Run(OpSetBattery), 0);
    // Byte 4 is battery 1's current charge. With BatteryNew set it is written as the maximum, 100,
    // not the image's 50.
    EXPECT_EQ(WriteOf(33, 0)[4], 100); // current = maximum
    cfg.batteryFlags = 0;
    ASSERT_EQ(Run(OpSetBattery), 0);
    EXPECT_TRUE(Writes().empty());

    // Which time items each flag set writes. Only the automatic flag on its own zeroes the
    // daylight saving dates it sends; combined with disabling, the dates are sent as they are.
    struct TimeCase {
        uint32_t flags;
        std::vector<std::pair<int, int>> items;
        bool zeroDates;
    } timeCases[] = {
        {TimeAlways, {}, false},
        {TimeAlways | TimeSetPageClock, {{32, 0}}, false},
        {TimeAlways | TimeDisableDs | TimeAutoDs, {{27, 0}, {28, 0}}, false},
        {TimeAlways | TimeAutoDs, {{27, 0}, {28, 0}}, true},
        {TimeAlways | TimeSetDsDates, {{27, 0}, {28, 0}}, false},
    };
    for (const TimeCase& c : timeCases) {
        cfg.timeFlags = c.flags;
        // The begin date is set again each pass, so every case starts from the same dates.
        cfg.daylightBegin = {1, 1, 1, 1, 1, 1};
        ASSERT_EQ(Run(OpSetTime), 0);
        std::vector<std::pair<int, int>> items;
        for (const auto& [item, data] : Writes())
            items.push_back(item);
        EXPECT_EQ(items, c.items) << c.flags;
        // The begin date's payload is checked only where the end date was written too.
        if (!c.items.empty() && c.items.back().first == 28) {
            EXPECT_EQ(WriteOf(27, 0), c.zeroDates ? Bytes(6, 0) : Bytes(6, 1)) << c.flags;
        }
    }
}

// No operation has run yet, so the link has no open port. Each body called straight on the session
// must report ErrorOpenPort.
TEST_F(ConfigOpsTest, NoPortGivesErrorOpenPort) {
    Module("1.04");
    ASSERT_EQ(Form().link.port, nullptr);
    for (auto body : {ReadConfig, WriteConfig, SetDeviceConfig, SetProtocolConfig, SetParamsConfig,
                      SetTimeConfig, SetBatteryConfig, SetCountersConfig, SetTimeoutsConfig})
        EXPECT_EQ(body(Form().session), ErrorOpenPort);
}
