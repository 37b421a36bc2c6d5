// The window and port groups of the settings file: defaults, ranges and truncation.

#include "core/files/SettingsFile.h"
#include "core/text/XmlFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PortCase {
    const char* attribute;
    const char* stored;
    int TPortSettings::*intField;
    int expected;
};

// Each test gets a fresh temporary folder, so open() starts with no file unless the test has
// already written one. A second open() reads back only what Save() left on disk.
class SettingsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("kvt.xml")); }
    std::unique_ptr<TMyXmlFile> open() {
        return std::make_unique<TMyXmlFile>(path(), QStringLiteral("kvt-nbiot"),
                                            QStringLiteral("setting"), true);
    }
};

// With no file at all, every group reads as its defaults. The caption packs name, data bits,
// parity letter, stop bits and baud rate, as in "COM1,8E1,2400".
TEST_F(SettingsFileTest, MissingGroupsGiveTheDefaults) {
    auto store = open();
    const TPortSettings port = ReadPortSettings(*store);
    EXPECT_EQ(port.portName, QStringLiteral("COM1"));
    EXPECT_EQ(BuildPortCaption(port), QStringLiteral("COM1,8E1,2400"));
    EXPECT_EQ(port.readTimeout, 4000);
    EXPECT_EQ(port.breakTimeout, 40);
    EXPECT_EQ(port.repeatCount, 3);
    EXPECT_TRUE(port.frameEnd);
    const TWindowSettings window = ReadWindowSettings(*store);
    EXPECT_EQ(window.scale, 100);
    EXPECT_EQ(window.state, 1);
    EXPECT_EQ(window.left, 8);
    EXPECT_EQ(window.top, 8);
    EXPECT_EQ(ReadDefaultPassword(*store), QStringLiteral("58326147"));
}

// The expectations pin each range rule. ReadTimeout keeps only its low 16 bits (70000 − 65536 =
// 4464, 65636 − 65536 = 100) and then raises anything under 100 to 100. RepeateCount gives 1 for
// 0, 256 and 257 and keeps 255. Baudrate 61 falls back to 4, while 60 is kept.
TEST_F(SettingsFileTest, OutOfRangeValuesFallBack) {
    struct Case {
        const char* key;
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"Com/ReadTimeout", "50", 100},    {"Com/ReadTimeout", "70000", 4464},
        {"Com/ReadTimeout", "65636", 100}, {"Com/BreakTimeout", "5", 10},
        {"Com/RepeateCount", "0", 1},      {"Com/RepeateCount", "256", 1},
        {"Com/RepeateCount", "257", 1},    {"Com/RepeateCount", "255", 255},
        {"Com/Baudrate", "61", 4},         {"Com/Baudrate", "60", 60},
        {"Com/Parity", "-1", 2},           {"Com/Parity", "20", 20},
        {"Com/Databits", "5", 0},          {"Com/Stopbits", "13", 0},
        {"MainForm/Scale", "85", 100},     {"MainForm/Scale", "60", 60},
        {"MainForm/State", "4", 1},        {"MainForm/State", "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // The file is removed before each case, so only the one key below is present and every
        // other value stays at its default.
        QFile::remove(path());
        auto store = open();
        // A default TXmlElement writes the slash-separated key under the store's root element,
        // which is where the Read functions look for it.
        store->WriteString(TXmlElement(), QString::fromLatin1(c.key),
                           QString::fromLatin1(c.stored));
        const TPortSettings port = ReadPortSettings(*store);
        const TWindowSettings window = ReadWindowSettings(*store);
        const QString key = QString::fromLatin1(c.key);
        // The key decides which field is compared. A key missing from this chain would leave
        // actual at 0 and compare that instead.
        int actual = 0;
        if (key == "Com/ReadTimeout")
            actual = port.readTimeout;
        else if (key == "Com/BreakTimeout")
            actual = port.breakTimeout;
        else if (key == "Com/RepeateCount")
            actual = port.repeatCount;
        else if (key == "Com/Baudrate")
            actual = port.baudIndex;
        else if (key == "Com/Parity")
            actual = port.parityIndex;
        else if (key == "Com/Databits")
            actual = port.dataBitsIndex;
        else if (key == "Com/Stopbits")
            actual = port.stopBitsIndex;
        else if (key == "MainForm/Scale")
            actual = window.scale;
        else if (key == "MainForm/State")
            actual = window.state;
        EXPECT_EQ(actual, c.expected);
    }
}

// An empty stored name falls back to COM1. A name with a suffix such as " (USB)" is kept whole in
// portName.
TEST_F(SettingsFileTest, EmptyNameBecomesCom1AndAFullNameSurvives) {
    auto store = open();
    store->WriteString(TXmlElement(), QStringLiteral("Com/Name"), QString());
    EXPECT_EQ(ReadPortSettings(*store).portName, QStringLiteral("COM1"));
    store->WriteString(TXmlElement(), QStringLiteral("Com/Name"), QStringLiteral("COM3 (USB)"));
    const TPortSettings port = ReadPortSettings(*store);
    EXPECT_EQ(port.portName, QStringLiteral("COM3 (USB)"));
    QString text;
    // The settings string takes only the first word of the name, "COM3". Its other fields come
    // from the defaults: data bits 8, parity index 2, stop index 0, 2400 baud, read timeout 4000
    // and break timeout 40.
    ASSERT_TRUE(BuildSettingsString(port, &text));
    EXPECT_EQ(text, QStringLiteral("com name=COM3 rbsz=1024 wbsz=1024 data=8 parity=2 stop=0 "
                                   "baud=2400 rtime=4000 btime=40"));
}

// The inner block writes, saves and drops its store before the second open() reads the file.
// "Com/Stale" is written before WritePortSettings, and reading it back gives the fallback "-", so
// writing the group drops keys it does not know.
TEST_F(SettingsFileTest, WrittenGroupsReadBackAndDropStaleKeys) {
    {
        auto store = open();
        store->WriteString(TXmlElement(), QStringLiteral("Com/Stale"), QStringLiteral("x"));
        TPortSettings port;
        port.portName = QStringLiteral("ttyUSB0");
        port.baudIndex = 16;
        port.repeatCount = 5;
        port.frameEnd = false;
        WritePortSettings(*store, port);
        // The aggregate is checked back in its field order: 80 as scale, 3 as state, 900 as width
        // and the last value as fileFolder.
        WriteWindowSettings(
            *store, TWindowSettings{80, 3, 10, 20, 900, 700, QStringLiteral("/srv/reports")});
        store->Save();
    }
    auto store = open();
    EXPECT_EQ(store->ReadString(TXmlElement(), QStringLiteral("Com/Stale"), QStringLiteral("-")),
              QStringLiteral("-"));
    const TPortSettings port = ReadPortSettings(*store);
    // Baud index 16 reads back as 921600 in the caption.
    EXPECT_EQ(BuildPortCaption(port), QStringLiteral("ttyUSB0,8E1,921600"));
    EXPECT_EQ(port.repeatCount, 5);
    EXPECT_FALSE(port.frameEnd);
    const TWindowSettings window = ReadWindowSettings(*store);
    EXPECT_EQ(window.scale, 80);
    EXPECT_EQ(window.state, 3);
    EXPECT_EQ(window.width, 900);
    EXPECT_EQ(window.fileFolder, QStringLiteral("/srv/reports"));
}

// Baud index 19 lies outside the baud table. BuildSettingsString returns false, and the caption
// shows "?" in place of the rate. Index 12 gives 115200, parity 0 gives N and stop index 1 gives
// 1.5.
TEST(PortSettingsText, IndexOutsideItsTableRefusesTheSettingsString) {
    TPortSettings port;
    port.baudIndex = 19;
    QString text;
    EXPECT_FALSE(BuildSettingsString(port, &text));
    EXPECT_EQ(BuildPortCaption(port), QStringLiteral("COM1,8E1,?"));
    port.baudIndex = 12;
    port.parityIndex = 0;
    port.stopBitsIndex = 1;
    port.portName = QStringLiteral("COM3");
    EXPECT_EQ(BuildPortCaption(port), QStringLiteral("COM3,8N1.5,115200"));
}

// Where the settings live: the user's configuration folder, unless a portable install already
// keeps its file beside the program. Nothing is ever created beside the program.
TEST(SettingsLocation, ConfigFolderUnlessAFileAlreadyLiesBesideTheProgram) {
    QTemporaryDir programDir, configDir;
    const QString program = programDir.filePath(QStringLiteral("kvt-nbiot-config"));
    const QString config = configDir.filePath(QStringLiteral("kvt-nbiot-config"));
    // With no file beside the program, the path is the config folder plus the program's file name
    // with ".xml" appended.
    EXPECT_EQ(SettingsPathFor(program, config),
              QDir(config).filePath(QStringLiteral("kvt-nbiot-config.xml")));
    const QString beside = programDir.filePath(QStringLiteral("kvt-nbiot-config.xml"));
    QFile file(beside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Once a file exists beside the program, that file wins over the config folder.
    EXPECT_EQ(SettingsPathFor(program, config), beside);
}

TEST(SettingsLocation, DefaultPathIsInTheUsersConfigFolderAndNothingBesideTheProgram) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "XDG_CONFIG_HOME is Linux's; settingspath_win_test covers Windows' folders";
#endif
    QTemporaryDir configHome;
    // The variable and the application name are changed only around the DefaultSettingsPath call
    // and restored right after it, before any ASSERT can end the test early. A variable that was
    // unset before is unset again rather than left set but empty.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    const QString savedName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("kvt-nbiot-config"));
    const QString path = DefaultSettingsPath();
    QCoreApplication::setApplicationName(savedName);
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    // The test's own folder is writable, which must not matter.
    ASSERT_TRUE(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
    const QString expectedFolder =
        QDir(configHome.path()).filePath(QStringLiteral("kvt-nbiot-config"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), expectedFolder);
    // DefaultSettingsPath creates its folder, so the folder exists even though nothing has been
    // saved yet.
    EXPECT_TRUE(QFileInfo(expectedFolder).isDir());
    // No file of the settings' name exists beside the test program, even though that folder is
    // writable.
    EXPECT_FALSE(QFileInfo::exists(
        QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(path).fileName())));
}

} // namespace
