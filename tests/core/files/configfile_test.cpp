// Configuration keys on a real main window: the value forms, the load defaults, the round trip
// through a file and the settings file that carries the pages from one run to the next.

#include "app/window/MainForm.h"
#include "core/files/ConfigCodec.h"
#include "core/files/ConfigFile.h"
#include "core/session/ParamCatalogue.h"
#include "core/session/ParamText.h"
#include "core/text/XmlFile.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <pugixml.hpp>

// Google Test looks for a PrintTo overload for a value's type when an assertion fails, so QString
// values in failed comparisons print as quoted UTF-8 text instead of as the object's raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// ---- value forms ------------------------------------------------------------------------

TEST(ConfigCodec, ScrambledTextFollowsLengthAndPosition) {
    // 'A' alone: 0x41 ^ length 1 ^ (0x3B * 1 + 0x5C) = 0xD7.
    EXPECT_EQ(ScrambleText(QStringLiteral("A"), kPasswordAddend), QStringLiteral("D7"));
    // "AB": the length byte is 2 and the second position byte 0x3B * 2 + 0x5C = 0xD2.
    EXPECT_EQ(ScrambleText(QStringLiteral("AB"), kPasswordAddend), QStringLiteral("D492"));
    // An empty text scrambles to an empty hex string, with no length pair of its own.
    EXPECT_EQ(ScrambleText(QString(), kPasswordAddend), QString());
    // The same text under the two keys differs, so one cannot be pasted as the other.
    EXPECT_NE(ScrambleText(QStringLiteral("00000000"), kPasswordAddend),
              ScrambleText(QStringLiteral("00000000"), kCipherKeyAddend));
}

// The texts include a single digit, a mixed-case word, a 32-digit key in both cases and a text
// longer than 255 characters.
TEST(ConfigCodec, ScrambledTextsComeBack) {
    const QString texts[] = {QStringLiteral("0"), QStringLiteral("Pa55word"),
                             QStringLiteral("0123456789ABCDEF0123456789abcdef"),
                             QString(300, QLatin1Char('z'))};
    for (const QString& text : texts) {
        // Every text is run under both keys, because a round trip under one key says nothing about
        // the other.
        for (const uint8_t addend : {kPasswordAddend, kCipherKeyAddend}) {
            const QString hex = ScrambleText(text, addend);
            // Each character becomes exactly two hex digits, so "Pa55word" of 8 characters gives
            // 16 digits.
            EXPECT_EQ(hex.size(), 2 * text.size());
            // Output digits are always upper-case; comparing with toUpper() catches any lower-case
            // letter A–F.
            EXPECT_EQ(hex, hex.toUpper());
            EXPECT_EQ(UnscrambleText(hex, addend), text);
            // The decoder must accept lower-case digits too, since a hand-edited file may hold
            // them.
            EXPECT_EQ(UnscrambleText(hex.toLower(), addend), text) << "lower-case digits";
        }
    }
}

// Any bad digit throws away the whole text rather than returning the characters before it.
TEST(ConfigCodec, ScrambledTextWithABadDigitIsEmpty) {
    QString hex = ScrambleText(QStringLiteral("12345678"), kPasswordAddend);
    // Index 9 is the second digit of the fifth pair, so the first four pairs decode well before
    // the failure is met.
    hex[9] = QLatin1Char('G');
    EXPECT_EQ(UnscrambleText(hex, kPasswordAddend), QString());
    // A trailing odd digit is no pair: the length counts whole pairs only.
    const QString odd = ScrambleText(QStringLiteral("ab"), kCipherKeyAddend) + QLatin1Char('7');
    // "ab" gives four digits; the extra '7' makes five, and the two whole pairs still decode to
    // two characters.
    EXPECT_NE(UnscrambleText(odd, kCipherKeyAddend), QString());
    EXPECT_EQ(UnscrambleText(odd, kCipherKeyAddend).size(), 2);
}

// One decoding case: a label for failure messages, the input digits, and how many bytes
// HexBlockToArea must report and fill.
struct HexCase {
    const char* name;
    QString text;
    int decoded;
};

// Every area starts at 0xEE, so the loop proves that bytes past the decoded count are set to zero
// and not left as they were.
TEST(ConfigCodec, HexBlockFillsTheAreaFromItsStart) {
    QString long300;
    // 150 pairs "00" to "95" make 300 digits, while the area takes only 128 bytes, so decoding
    // stops at 128.
    for (int i = 0; i < 150; ++i)
        long300 += QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0'));
    // "01020304x5060708" stops at the pair "x5": only the four pairs before it land, and pairs
    // after the bad one are dropped as well.
    const HexCase cases[] = {
        {"300 digits", long300, 128},
        {"10 digits", QStringLiteral("0a1B2c3D4e"), 5},
        {"bad digit in pair 5", QStringLiteral("01020304x5060708"), 4},
        {"empty", QString(), 0},
    };
    for (const HexCase& c : cases) {
        std::array<uint8_t, 128> area;
        area.fill(0xEE);
        EXPECT_EQ(HexBlockToArea(c.text, area.data(), 128), c.decoded) << c.name;
        for (int i = 0; i < 128; ++i) {
            // The expected byte is read back from the case's own text, two digits per byte, and is
            // 0 for every position past the decoded count.
            const uint8_t expected =
                i < c.decoded ? static_cast<uint8_t>(c.text.mid(2 * i, 2).toInt(nullptr, 16)) : 0;
            ASSERT_EQ(area[i], expected) << c.name << " byte " << i;
        }
    }
}

// Encoding is the reverse of HexBlockToArea: two upper-case digits per byte, byte 0 first, 128
// bytes giving 256 digits.
TEST(ConfigCodec, HexBlockTextIsUpperCaseInAreaOrder) {
    std::array<uint8_t, 128> area{};
    area[0] = 0xAB;
    area[1] = 0x0C;
    // Setting the last byte checks the end of the text, so a block cut short or written in reverse
    // would fail.
    area[127] = 0xF0;
    const QString text = HexBlockText(area.data(), 128);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(text.startsWith(QStringLiteral("AB0C00")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("00F0")));
}

// ---- on the main window ---------------------------------------------------------------------

class ConfigFileTest : public ::testing::Test {
protected:
    // The settings file and the language folder both point into the fresh temporary directory. A
    // failed directory stops the test here, before any window is built.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        options.settingsPath = dir.filePath(QStringLiteral("settings.xml"));
        options.languageFolder = dir.path();
    }

    // Windows built with the default name share one settings file, which the run-to-run test
    // relies on. Another name gives a window that cannot see what an earlier window wrote.
    std::unique_ptr<TMainForm>
    NewForm(const QString& settingsName = QStringLiteral("settings.xml")) {
        TMainFormOptions o = options;
        o.settingsPath = dir.filePath(settingsName);
        return std::make_unique<TMainForm>(o);
    }

    // A configuration document with the given body below the root.
    QString WriteConfig(const QString& name, const QString& body) {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because an ASSERT cannot stop a helper that returns a value;
        // a failed open is still recorded and the path is returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<doc app=\"kvt-nbiot\" id=\"config\" ver=\"1.0\">");
        file.write(body.toUtf8());
        file.write("</doc>\n");
        return path;
    }

    // The keys are read into the window's session first and only then shown on every page, so the
    // controls reflect the file only after ShowAllPages.
    void Load(TMainForm& form, const QString& path) {
        const TMyXmlFile store(path, QStringLiteral("kvt-nbiot"), QStringLiteral("config"), false);
        LoadConfigKeys(form.session, store, TXmlElement());
        ShowAllPages(form.ConfigPages());
    }

    // The order matters: the pages are taken into the session, the session is written into the
    // store, and the store reaches the disk only at Save(). Skipping TakeAllPages would write the
    // session as it stood before the controls were edited.
    void Save(TMainForm& form, const QString& path) {
        TMyXmlFile store(path, QStringLiteral("kvt-nbiot"), QStringLiteral("config"), true);
        TakeAllPages(form.ConfigPages());
        SaveConfigKeys(form.session, store, TXmlElement());
        ShowAllPages(form.ConfigPages());
        store.Save();
    }

    QTemporaryDir dir;
    TMainFormOptions options;
};

// Every text, box and list of the seven pages, keyed by page and position (both windows are
// built alike); the PC clock is left out (a timer writes it).
QMap<QString, QString> PageControls(TMainForm& form) {
    // Pages may be made on first use, so they are forced into being before the stacked widget is
    // walked.
    form.ConfigPages(); // every page, made where not yet
    QMap<QString, QString> values;
    for (int p = 0; p < form.ConfigPageControl->count(); ++p) {
        QWidget* page = form.ConfigPageControl->widget(p);
        int position = 0;
        // The position counts every child widget in findChildren order, including the skipped
        // clock, so keys stay unique even for widgets with no object name.
        for (QWidget* w : page->findChildren<QWidget*>()) {
            ++position;
            if (w == form.timePage->CurrentPCTimeEdit) continue;
            const QString key = page->objectName() + QLatin1Char('#') + QString::number(position) +
                                QLatin1Char(' ') + w->objectName();
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                // The line edit inside an editable combo box is left out here, because the combo
                // itself is recorded below with its index and text.
                if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;
                values[key] = edit->text();
            } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
                values[key] = box->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // An editable combo set by text, such as the battery maximum, shows in its text
                // part even when the index does not change.
                values[key] = QString::number(combo->currentIndex()) + QLatin1Char('/') +
                              combo->currentText();
            }
        }
    }
    return values;
}

// Every control away from its load default, so that a load visibly puts the defaults back.
void SetAwayFromDefaults(TMainForm& form) {
    TProtocolPage& p = *form.protocolPage;
    for (QCheckBox* box : p.findChildren<QCheckBox*>())
        box->setChecked(!box->isChecked());
    for (QLineEdit* edit : p.findChildren<QLineEdit*>())
        edit->setText(QStringLiteral("9"));
    // The defaults are index 1 for both of these boxes and 18 for the period, so 0, 0 and 3 are
    // each off their default.
    p.ScramblingComboBox->setCurrentIndex(0);
    p.AvoidComboBox->setCurrentIndex(0);
    p.PeriodComboBox->setCurrentIndex(3);
    form.timePage->TimeZoneEdit->setText(QStringLiteral("-7"));
    form.timePage->cbTimeSync->setChecked(false);
    form.batteryPage->Battery1MaxEdit->setCurrentText(QStringLiteral("42"));
    form.countersPage->Counter1Edit->setText(QStringLiteral("77"));
    form.devicePage->DeviceIDEdit->setText(QStringLiteral("id"));
    // Filling the parameter area with 0x44 makes a load that does not clear it fail the all-zero
    // check.
    form.config.paramArea.fill(0x44);
}

// A document with only its root holds no keys, so every control must come back to its default,
// whatever it showed before the load.
TEST_F(ConfigFileTest, RootOnlyFileLoadsEveryDefault) {
    auto form = NewForm();
    SetAwayFromDefaults(*form);
    Load(*form, WriteConfig(QStringLiteral("empty.cfg"), QString()));

    const TProtocolPage& p = *form->protocolPage;
    struct Box {
        QCheckBox* box;
        bool checked;
    };
    const Box boxes[] = {
        {p.cbManufacturer, true},
        {p.cbDevice, true},
        {p.cbSerialNumber, true},
        {p.cbUseSerialNumber, false},
        {p.cbNetAddr, false},
        {p.cbUseNetAddr, false},
        {p.cbPassword, false},
        {p.cbCipher, false},
        {p.cbWaitCommand, false},
        {p.cbFullDataSend, false},
        {p.cbRepeateSend, false},
        {form->devicePage->cbSetDevice, false},
        {form->devicePage->cbSetManufDate, false},
        {form->timePage->cbTimeSync, true},
        {form->timePage->cbCurrentPCTime, false},
        {form->timePage->cbCurrentTime, false},
        {form->timePage->cbDisableDS, false},
        {form->timePage->cbAutoDS, false},
        {form->timePage->cbSetDS, false},
        {form->countersPage->cbCounters, false},
        {form->batteryPage->cbBattery, false},
        {form->batteryPage->cbBatteryNew, false},
    };
    for (const Box& b : boxes)
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.box->objectName().toStdString();

    struct Text {
        QLineEdit* edit;
        const char* text;
    };
    const Text texts[] = {
        {p.ManufacturerEdit, "ORB"},
        {p.SerialNumberEdit, "00000000"},
        {p.NetAddrEdit, "0"},
        {p.PasswordEdit, ""},
        {p.CipherKeyEdit, ""},
        {p.OperatorCodeEdit, "25701"},
        {p.OperatorAPNEdit, "nbiot"},
        {p.ClientPortEdit, "5555"},
        {p.ServerAddressEdit, "127.0.0.1"},
        {p.ServerPortEdit, "9999"},
        {p.PlusHourEdit, "0"},
        {p.PlusMinEdit, "0"},
        {p.RandomTimeoutEdit, "0"},
        {p.ErrorTimeoutEdit, "60"},
        {p.ErrorNumberEdit, "3"},
        {p.WaitCommandTimeoutEdit, "10000"},
        {p.RepeateCountEdit, "3"},
        {p.RepeateTimeoutEdit, "3000"},
        {p.ModuleRxTimeoutEdit, "20"},
        {p.ModuleAnswerTimeoutEdit, "3000"},
        {p.RepeateATEdit, "3"},
        {p.NetworkTimeoutEdit, "120"},
        {p.SendTimeoutEdit, "3000"},
        {form->devicePage->DeviceIDEdit, ""},
        {form->timePage->TimeZoneEdit, "+3"},
        {form->timePage->LowerLimitEdit, "0"},
        {form->timePage->UpperLimitEdit, "0"},
        {form->countersPage->Counter1Edit, ""},
        {form->batteryPage->Battery1CurEdit, "1200000"},
        {form->batteryPage->Battery2CurEdit, "17000000"},
    };
    for (const Text& t : texts)
        EXPECT_EQ(t.edit->text(), QString::fromLatin1(t.text))
            << t.edit->objectName().toStdString();

    EXPECT_EQ(form->batteryPage->Battery1MaxEdit->currentText(), QStringLiteral("1200000"));
    EXPECT_EQ(form->batteryPage->Battery2MaxEdit->currentText(), QStringLiteral("17000000"));
    EXPECT_EQ(p.PeriodComboBox->currentIndex(), 18);
    EXPECT_EQ(p.ScramblingComboBox->currentIndex(), 1);
    EXPECT_EQ(p.AvoidComboBox->currentIndex(), 1);
    EXPECT_EQ(p.CipherComboBox->currentIndex(), 0);
    EXPECT_EQ(p.DeviceCodeComboBox->currentIndex(), 0);
    // The second time-sync byte follows the time zone: "+3" is stored as 3.
    EXPECT_EQ(form->config.timeSync[1], 3);
    // Even with no Parameter group, the load clears the whole area, so no selected parameters are
    // left over.
    for (uint8_t byte : form->config.paramArea)
        ASSERT_EQ(byte, 0);
    EXPECT_EQ(form->paramsPage->SelectedCount(), 0);
}

// A configuration away from the defaults on every page, with a parameter list.
void SetSample(TMainForm& form) {
    TProtocolPage& p = *form.protocolPage;
    p.cbManufacturer->setChecked(false);
    p.ManufacturerEdit->setText(QStringLiteral("XYZ"));
    p.cbUseSerialNumber->setChecked(true);
    p.SerialNumberEdit->setText(QStringLiteral("12345678"));
    p.cbNetAddr->setChecked(true);
    p.NetAddrEdit->setText(QStringLiteral("17"));
    p.cbPassword->setChecked(true);
    p.PasswordEdit->setText(QStringLiteral("Pa55w0rd"));
    p.cbCipher->setChecked(true);
    p.CipherKeyEdit->setText(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    p.cbWaitCommand->setChecked(true);
    p.cbFullDataSend->setChecked(true);
    p.ScramblingComboBox->setCurrentIndex(0);
    p.OperatorCodeEdit->setText(QStringLiteral("25002"));
    p.OperatorAPNEdit->setText(QStringLiteral("iot.example"));
    p.ClientPortEdit->setText(QStringLiteral("4000"));
    p.ServerAddressEdit->setText(QStringLiteral("10.1.2.3"));
    p.ServerPortEdit->setText(QStringLiteral("7000"));
    p.PeriodComboBox->setCurrentIndex(5);
    p.PlusHourEdit->setText(QStringLiteral("2"));
    p.PlusMinEdit->setText(QStringLiteral("30"));
    p.RandomTimeoutEdit->setText(QStringLiteral("15"));
    p.cbRepeateSend->setChecked(true);
    p.RepeateCountEdit->setText(QStringLiteral("5"));
    p.SendTimeoutEdit->setText(QStringLiteral("2500"));

    form.devicePage->DeviceUserIDEdit->setText(QStringLiteral("user-7"));
    form.devicePage->DeviceSerialNumberEdit->setText(QStringLiteral("00001234"));
    form.devicePage->cbSetDevice->setChecked(true);
    form.timePage->cbTimeSync->setChecked(false);
    form.timePage->TimeZoneEdit->setText(QStringLiteral("-2"));
    form.timePage->LowerLimitEdit->setText(QStringLiteral("10"));
    form.timePage->UpperLimitEdit->setText(QStringLiteral("600"));
    // Turning on the automatic daylight flag fills the date presets, so the dates typed after it
    // are the values the file must keep.
    form.timePage->cbAutoDS->setChecked(true);
    // Dates typed after the flag filled its presets: the file must give these back.
    form.timePage->DaylightBeginEdit->setText(QStringLiteral("29-03-2026 02:00:00"));
    form.timePage->DaylightEndEdit->setText(QStringLiteral("25-10-2026 03:00:00"));
    form.timePage->cbCurrentTime->setChecked(true);
    form.timeoutsPage->PollingPeriodEdit->setText(QStringLiteral("250"));
    form.timeoutsPage->NoiseFilterEdit->setText(QStringLiteral("4"));
    form.countersPage->Counter1Edit->setText(QStringLiteral("123.456"));
    form.countersPage->Pulse1WeightMulEdit->setText(QStringLiteral("1"));
    form.countersPage->Pulse1WeightDivEdit->setText(QStringLiteral("100"));
    form.countersPage->cbCounters->setChecked(true);
    form.batteryPage->Battery1MaxEdit->setCurrentText(QStringLiteral("6000000"));
    form.batteryPage->Battery1CurEdit->setText(QStringLiteral("5000000"));
    form.batteryPage->cbBatteryNew->setChecked(true);

    // Rows 1 to 6 of catalogue 0 are taken, fewer if the catalogue is shorter; row 0 is not used.
    const auto catalogue = CatalogueFor(0);
    QStringList texts;
    for (int row = 1; row <= 6 && row <= CatalogueRowCount(catalogue); ++row)
        texts << CatalogueRowText(catalogue[row]);
    // An ASSERT in a void helper returns early on failure, so the session and the page are not
    // updated from a list that failed to encode.
    ASSERT_TRUE(EncodeParamTexts(texts, form.config.paramArea.data(), kParamAreaSize));
    // The session texts are rebuilt from the encoded area, so the page shows exactly what the area
    // holds.
    form.session.pages.params.texts = ParamTextsOfArea(form.config.paramArea);
    form.paramsPage->ShowSelectedParams();
}

TEST_F(ConfigFileTest, SavedConfigurationLoadsBackTheSame) {
    auto first = NewForm();
    SetSample(*first);
    const QString path = dir.filePath(QStringLiteral("sample.cfg"));
    Save(*first, path);
    // A copy of the area is taken after the save, to compare with the second window byte for byte.
    const auto area = first->config.paramArea;
    ASSERT_NE(area[0], 0) << "the sample has a parameter list";
    ASSERT_GT(first->paramsPage->SelectedCount(), 0);

    // A separate settings file keeps the second window from picking up the first one's pages
    // through the settings file and not through the configuration.
    auto second = NewForm(QStringLiteral("other.xml"));
    Load(*second, path);
    // More than 80 compared controls guards against the map comparison passing because both maps
    // are empty.
    ASSERT_GT(PageControls(*first).size(), 80) << "the comparison covers the pages' controls";
    EXPECT_EQ(PageControls(*second), PageControls(*first));
    EXPECT_EQ(second->protocolPage->PasswordEdit->text(), QStringLiteral("Pa55w0rd"));
    EXPECT_EQ(second->protocolPage->CipherKeyEdit->text(),
              QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(second->config.paramArea, area);
    EXPECT_EQ(second->paramsPage->SelectedCount(), first->paramsPage->SelectedCount());
    EXPECT_EQ(second->timePage->DaylightBeginEdit->text(), QStringLiteral("29-03-2026 02:00:00"));
    // A zone of -2 is stored as the byte 0xFE, its two's-complement form. The byte follows the
    // zone even though time sync was turned off.
    EXPECT_EQ(second->config.timeSync[1], 0xFE);

    // Neither the access code nor the key is in the file as typed.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_FALSE(content.contains("Pa55w0rd"));
    EXPECT_FALSE(content.contains("00112233445566778899AABBCCDDEEFF"));
}

// Key paths of a saved file, "Group/element/@attribute" or "Group/element/#text".
void CollectKeys(const pugi::xml_node& node, const QString& prefix, QStringList* keys) {
    for (const pugi::xml_attribute& a : node.attributes())
        *keys << prefix + QString::fromUtf8(a.name());
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata)
            *keys << prefix;
        else if (child.type() == pugi::node_element)
            CollectKeys(child, prefix + QString::fromUtf8(child.name()) + QLatin1Char('/'), keys);
    }
}

TEST_F(ConfigFileTest, FileHoldsTheKeysOfEveryGroupInOrder) {
    auto form = NewForm();
    SetSample(*form);
    const QString path = dir.filePath(QStringLiteral("keys.cfg"));
    Save(*form, path);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.toLocal8Bit().constData()));
    const pugi::xml_node root = doc.document_element();
    QStringList groups;
    QStringList keys;
    // Only the top-level children count as groups, and their order is kept, so the group sequence
    // must match exactly.
    for (const pugi::xml_node& group : root.children()) {
        groups << QString::fromUtf8(group.name());
        CollectKeys(group, QString::fromUtf8(group.name()) + QLatin1Char('/'), &keys);
    }
    EXPECT_EQ(groups,
              (QStringList{"Setting", "Timeout", "Parameter", "Device", "Counters", "Battery"}));
    const QStringList expected = {
        "Setting/Manufacturer/Enable",
        "Setting/Manufacturer/Text",
        "Setting/Device/Enable",
        "Setting/Device/Index",
        "Setting/SerialNumber/Enable",
        "Setting/SerialNumber/Use",
        "Setting/SerialNumber/Text",
        "Setting/NetAddr/Enable",
        "Setting/NetAddr/Use",
        "Setting/NetAddr/Text",
        "Setting/Password/Enable",
        "Setting/Password/Hex",
        "Setting/Cipher/Enable",
        "Setting/Cipher/Index",
        "Setting/Cipher/Hex",
        "Setting/WaitCommand/Enable",
        "Setting/FullDataSend",
        "Setting/Operator/Scrambling",
        "Setting/Operator/Avoid",
        "Setting/Operator/Code",
        "Setting/Operator/APN",
        "Setting/Client/Port",
        "Setting/Server/Type",
        "Setting/Server/Address",
        "Setting/Server/Port",
        "Timeout/Period",
        "Timeout/PlusHour",
        "Timeout/PlusMin",
        "Timeout/Random",
        "Timeout/Error",
        "Timeout/ErrorNumber",
        "Timeout/WaitCommand",
        "Timeout/Repeate/Enable",
        "Timeout/Repeate/Count",
        "Timeout/Repeate/Timeout",
        "Timeout/Module/RxTimeout",
        "Timeout/Module/AnswerTimeout",
        "Timeout/Module/RepeateAT",
        "Timeout/Module/NetworkTimeout",
        "Timeout/Module/SendTimeout",
        "Parameter/Hex/",
        "Device/Setting/ID",
        "Device/Setting/SoftVer",
        "Device/Setting/Type",
        "Device/Setting/AssemblyData",
        "Device/Setting/SerialNumber",
        "Device/Setting/NetAdr",
        "Device/Setting/UserID",
        "Device/Setting/SetDevice",
        "Device/Setting/SetManuf",
        "Device/Time/CurrentTime",
        "Device/Time/WorkingTime",
        "Device/Time/TimeSync",
        "Device/Time/TimeZone",
        "Device/Time/LowerLimit",
        "Device/Time/UpperLimit",
        "Device/Time/SummerTime",
        "Device/Time/WinterTime",
        "Device/Time/PCTimeFlag",
        "Device/Time/CTTimeFlag",
        "Device/Time/DisableDSFlag",
        "Device/Time/AutoDSFlag",
        "Device/Time/SetDSFlag",
        "Device/Timeout/PollingPeriod",
        "Device/Timeout/DeactPeriod",
        "Device/Timeout/LightingTime",
        "Device/Timeout/DelayBefore",
        "Device/Timeout/DelayBetween",
        "Device/Timeout/NoiseFilter",
        "Device/Timeout/ActivationTimeout",
        "Device/Timeout/DeactivationTimeout",
        "Device/Timeout/OptoOnTimeout",
        "Device/Timeout/OptoOffTimeout",
        "Counters/WeightMul1",
        "Counters/WeightDiv1",
        "Counters/WeightMul2",
        "Counters/WeightDiv2",
        "Counters/Difference",
        "Counters/Counter1",
        "Counters/Counter2",
        "Counters/Maximum1",
        "Counters/Maximum2",
        "Counters/CountersFlag",
        "Battery/Max1",
        "Battery/Cur1",
        "Battery/Max2",
        "Battery/Cur2",
        "Battery/BatteryFlag",
        "Battery/BatteryNewFlag",
    };
    // The keys are compared after sorting, so their order within a group is not checked, but any
    // missing, extra or doubled key still fails.
    QStringList sortedKeys = keys;
    QStringList sortedExpected = expected;
    sortedKeys.sort();
    sortedExpected.sort();
    EXPECT_EQ(sortedKeys, sortedExpected);

    // Value forms: booleans as 1/0, indexes in decimal, the hex block of 256 digits.
    TMyXmlFile store(path, QStringLiteral("kvt-nbiot"), QStringLiteral("config"), false);
    // Manufacturer was unchecked in SetSample and shows as "0"; Cipher was checked and shows as
    // "1".
    EXPECT_EQ(store.ReadString({}, QStringLiteral("Setting/Manufacturer/Enable"), {}), "0");
    EXPECT_EQ(store.ReadString({}, QStringLiteral("Setting/Cipher/Enable"), {}), "1");
    // The period is stored as the combo index 5, not as its text.
    EXPECT_EQ(store.ReadString({}, QStringLiteral("Timeout/Period"), {}), "5");
    EXPECT_EQ(store.ReadString({}, QStringLiteral("Device/Time/TimeZone"), {}), "-2");
    EXPECT_EQ(store.ReadString({}, QStringLiteral("Battery/Max1"), {}), "6000000");
    const QString hex = store.ReadString({}, QStringLiteral("Parameter/Hex/"), {});
    // The stored block equals a fresh encoding of the whole area, zero bytes included, hence 2 ×
    // 128 = 256 digits.
    EXPECT_EQ(hex, HexBlockText(form->config.paramArea.data(), kParamAreaSize));
    EXPECT_EQ(hex.size(), 256);
}

TEST_F(ConfigFileTest, SavingTwiceReplacesTheGroupsInsteadOfAddingToThem) {
    auto form = NewForm();
    const QString path = dir.filePath(QStringLiteral("twice.cfg"));
    // The first save writes the defaults and the second writes the sample into the same file. Six
    // groups afterwards means each group was replaced, not doubled.
    Save(*form, path);
    SetSample(*form);
    Save(*form, path);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.toLocal8Bit().constData()));
    int groups = 0;
    for (const pugi::xml_node& g : doc.document_element().children()) {
        (void)g;
        ++groups;
    }
    EXPECT_EQ(groups, 6);
    auto other = NewForm(QStringLiteral("other.xml"));
    Load(*other, path);
    // "XYZ" comes only from the second save, so the reload sees the replacing groups.
    EXPECT_EQ(other->protocolPage->ManufacturerEdit->text(), QStringLiteral("XYZ"));
}

struct ValueCase {
    const char* stored;
    const char* shown;
};

// "200" shows as "-56" because 200 is 0xC8, which reads as -56 when signed. "x1" is not a number,
// so the default "+3" stays. Zero and positive zones show with a leading '+'.
TEST_F(ConfigFileTest, TimeZoneIsOneSignedByte) {
    auto form = NewForm();
    const ValueCase cases[] = {
        {"-2", "-2"}, {"0", "+0"}, {"5", "+5"}, {"+3", "+3"}, {"200", "-56"}, {"x1", "+3"},
    };
    for (const ValueCase& c : cases) {
        // The same file name and the same window are reused for every case, so each load must
        // overwrite the zone left by the case before it.
        Load(*form, WriteConfig(QStringLiteral("tz.cfg"),
                                QStringLiteral("<Device><Time TimeZone=\"%1\"/></Device>")
                                    .arg(QString::fromLatin1(c.stored))));
        EXPECT_EQ(form->timePage->TimeZoneEdit->text(), QString::fromLatin1(c.shown)) << c.stored;
        // The stored byte, read as signed, must always agree with the number shown in the edit.
        EXPECT_EQ(static_cast<int8_t>(form->config.timeSync[1]),
                  form->timePage->TimeZoneEdit->text().toInt())
            << c.stored;
    }
}

// Every value in the body is malformed in a different way, and each must fall back to its default
// or be read leniently. The controls start away from their defaults, so a value left over from
// before the load would show.
TEST_F(ConfigFileTest, UnreadableValuesTakeTheirDefaults) {
    auto form = NewForm();
    SetAwayFromDefaults(*form);
    QString password = ScrambleText(QStringLiteral("secret12"), kPasswordAddend);
    // Index 4 is the first digit of the third pair of the scrambled access code, so the whole code
    // reads as empty.
    password[4] = QLatin1Char('Z');
    const QString body =
        QStringLiteral("<Setting><Password Hex=\"%1\"/><Client Port=\"55x\"/>"
                       "<Cipher Index=\"7\" Hex=\"%2\"/></Setting>"
                       "<Timeout Period=\"-1\" Error=\"0x10\"/>"
                       "<Parameter><Hex>0A0B0C0D0E</Hex></Parameter>"
                       "<Battery Max1=\"\" Cur1=\"abc\"/>")
            .arg(password, ScrambleText(QStringLiteral("key"), kCipherKeyAddend).toLower());
    Load(*form, WriteConfig(QStringLiteral("bad.cfg"), body));
    const TProtocolPage& p = *form->protocolPage;
    EXPECT_EQ(p.PasswordEdit->text(), QString()) << "a bad digit empties the access code";
    EXPECT_EQ(p.CipherKeyEdit->text(), QStringLiteral("key")) << "lower-case digits are read";
    EXPECT_EQ(p.CipherComboBox->currentIndex(), 0) << "an index the list lacks";
    EXPECT_EQ(p.ClientPortEdit->text(), QStringLiteral("5555"));
    EXPECT_EQ(p.PeriodComboBox->currentIndex(), 18);
    // "0x10" is taken as hexadecimal 16 and shown in decimal, while "-1" for the period is
    // rejected and index 18 returns.
    EXPECT_EQ(p.ErrorTimeoutEdit->text(), QStringLiteral("16")) << "numbers show in decimal";
    EXPECT_EQ(form->batteryPage->Battery1MaxEdit->currentText(), QStringLiteral("1200000"));
    // An empty maximum and a non-numeric current level both fall back to 1200000, the default of
    // each.
    EXPECT_EQ(form->batteryPage->Battery1CurEdit->text(), QStringLiteral("1200000"));
    // Five pairs fill the first five bytes of the area; every byte after them must be zero, not
    // the 0x44 set before the load.
    const std::array<uint8_t, 5> head{0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), form->config.paramArea.begin()));
    for (int i = 5; i < kParamAreaSize; ++i)
        ASSERT_EQ(form->config.paramArea[i], 0) << i;
}

TEST_F(ConfigFileTest, SettingsFileCarriesThePagesToTheNextRun) {
    {
        // The first window lives only inside this block; closing it writes the settings file
        // before the window is destroyed.
        auto first = NewForm();
        SetSample(*first);
        first->close();
    }
    QFile file(options.settingsPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The configuration group is written after the port group.
    EXPECT_LT(content.indexOf("<Com "), content.indexOf("<Setting ")) << "after the port group";
    EXPECT_TRUE(content.contains("id=\"setting\""));

    auto second = NewForm();
    // A window started later makes its pages only when asked, and they take their values from the
    // settings file.
    second->ConfigPages(); // a later start makes its pages when needed
    EXPECT_EQ(second->protocolPage->ManufacturerEdit->text(), QStringLiteral("XYZ"));
    EXPECT_EQ(second->protocolPage->PasswordEdit->text(), QStringLiteral("Pa55w0rd"));
    EXPECT_EQ(second->timePage->TimeZoneEdit->text(), QStringLiteral("-2"));
    EXPECT_EQ(second->protocolPage->PeriodComboBox->currentIndex(), 5);
    EXPECT_EQ(second->batteryPage->Battery1CurEdit->text(), QStringLiteral("5000000"));
    EXPECT_GT(second->paramsPage->SelectedCount(), 0);
    EXPECT_GT(second->paramsPage->AllParamStringGrid->rowCount(), 1);

    // A close with no change writes the same pages again.
    second->close();
    const auto snapshot = PageControls(*second);
    second.reset();
    auto third = NewForm();
    EXPECT_EQ(PageControls(*third), snapshot);
}

// The fresh temporary directory holds no settings file, so the pages show the load defaults.
TEST_F(ConfigFileTest, FirstRunShowsTheDefaults) {
    auto form = NewForm();
    EXPECT_EQ(form->protocolPage->ClientPortEdit->text(), QStringLiteral("5555"));
    EXPECT_EQ(form->timePage->TimeZoneEdit->text(), QStringLiteral("+3"));
    EXPECT_EQ(form->protocolPage->PeriodComboBox->currentIndex(), 18);
}

} // namespace
