/*
 * Reads and writes the settings store's window, port, default-password, code-page and
 * verify-after-writing keys, and chooses where the settings file lives. Each reader turns a
 * missing group, a missing key or an out-of-range value into a usable default, so its result can
 * be used without further checks. Each group writer first rebuilds its group, so the stored group
 * holds exactly the keys that writer puts in. The password, code page and verify keys are single
 * paths read and written under the root.
 */
#include "SettingsFile.h"

#include "Access.h"
#include "XmlFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The trailing slash lets kAccessGroup be prefixed to a key name to form a path such as
// "Access/DefaultPassword".
const QString kWindowGroup = QStringLiteral("MainForm/");
const QString kPortGroup = QStringLiteral("Com/");
const QString kAccessGroup = QStringLiteral("Access/");
const QString kCodePageKey = QStringLiteral("Texts/CodePage");

// Both bounds are inclusive: a stored State of 4 with bounds 1 to 3 gives the fallback 1.
int InRange(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

// Deletes the group and creates it anew, so stale attributes disappear.
TXmlElement RecreateGroup(TMyXmlFile& store, const QString& group) {
    store.DeleteKey(TXmlElement(), group);
    return store.GetOrCreateElement(TXmlElement(), group);
}

} // namespace

// Read and write for the owner only, every other permission bit cleared; whether setPermissions
// succeeded is not looked at.
void MakeSettingsPrivate(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Only the five listed steps pass: 80 stays 80, while 75 or 0 becomes 100.
int ValidScaleStep(int value) {
    return std::find(kScaleSteps.begin(), kScaleSteps.end(), value) != kScaleSteps.end() ? value
                                                                                         : 100;
}

TWindowSettings ReadWindowSettings(const TMyXmlFile& store) {
    TWindowSettings w;
    // A null element when the group is absent.
    const TXmlElement group = store.FindElement(TXmlElement(), kWindowGroup);
    // A missing group makes every read fall back to its default.
    const auto read = [&](const char* key, int def) {
        return group ? store.ReadInteger(group, QString::fromLatin1(key), def) : def;
    };
    w.scale = ValidScaleStep(read("Scale", 100));
    w.state = InRange(read("State", 1), 1, 3, 1);
    w.left = read("Left", 8);
    w.top = read("Top", 8);
    w.width = read("Width", 640);
    w.height = read("Height", 480);
    // Without the group the folder stays empty, as TWindowSettings starts it.
    if (group) w.fileFolder = store.ReadString(group, QStringLiteral("FileFolder"), QString());
    return w;
}

bool HasWindowGeometry(const TMyXmlFile& store) {
    const TXmlElement group = store.FindElement(TXmlElement(), kWindowGroup);
    // Width is the probe key, so a stored Width of -1 also counts as no saved geometry.
    return group && store.ReadInteger(group, QStringLiteral("Width"), -1) != -1;
}

void WriteWindowSettings(TMyXmlFile& store, const TWindowSettings& w) {
    const TXmlElement group = RecreateGroup(store, kWindowGroup);
    store.WriteInteger(group, QStringLiteral("Left"), w.left);
    store.WriteInteger(group, QStringLiteral("Top"), w.top);
    store.WriteInteger(group, QStringLiteral("Width"), w.width);
    store.WriteInteger(group, QStringLiteral("Height"), w.height);
    store.WriteInteger(group, QStringLiteral("State"), w.state);
    store.WriteInteger(group, QStringLiteral("Scale"), w.scale);
    // An empty folder writes no key; because the group was just rebuilt, a folder saved earlier is
    // dropped too.
    if (!w.fileFolder.isEmpty())
        store.WriteString(group, QStringLiteral("FileFolder"), w.fileFolder);
}

TPortSettings ReadPortSettings(const TMyXmlFile& store) {
    TPortSettings p;
    const TXmlElement group = store.FindElement(TXmlElement(), kPortGroup);
    const auto read = [&](const char* key, int def) {
        return group ? store.ReadInteger(group, QString::fromLatin1(key), def) : def;
    };
    const QString name =
        group ? store.ReadString(group, QStringLiteral("Name"), QStringLiteral("COM1"))
              : QStringLiteral("COM1");
    // A stored but empty name also falls back to COM1.
    p.portName = name.isEmpty() ? QStringLiteral("COM1") : name;
    // Each index outside its inclusive range takes its default: a stored Parity of 25 gives 2.
    p.baudIndex = InRange(read("Baudrate", 4), 0, 60, 4);
    p.dataBitsIndex = InRange(read("Databits", 0), 0, 4, 0);
    p.parityIndex = InRange(read("Parity", 2), 0, 20, 2);
    p.stopBitsIndex = InRange(read("Stopbits", 0), 0, 12, 0);
    // Truncated to the field's width before the range test.
    const uint16_t readTimeout = static_cast<uint16_t>(read("ReadTimeout", 4000));
    p.readTimeout = readTimeout < 100 ? 100 : readTimeout;
    const uint16_t breakTimeout = static_cast<uint16_t>(read("BreakTimeout", 40));
    p.breakTimeout = breakTimeout < 10 ? 10 : breakTimeout;
    // A stored 256 truncates to 0, so it ends up as 1.
    const uint8_t repeat = static_cast<uint8_t>(read("RepeateCount", 3));
    p.repeatCount = repeat == 0 ? 1 : repeat;
    // Any non-zero value counts as on.
    p.frameEnd = read("FrameEnd", 1) != 0;
    return p;
}

// The key names must match those ReadPortSettings looks for, or the next start reads defaults.
void WritePortSettings(TMyXmlFile& store, const TPortSettings& p) {
    const TXmlElement group = RecreateGroup(store, kPortGroup);
    store.WriteString(group, QStringLiteral("Name"), p.portName);
    store.WriteInteger(group, QStringLiteral("Baudrate"), p.baudIndex);
    store.WriteInteger(group, QStringLiteral("Databits"), p.dataBitsIndex);
    store.WriteInteger(group, QStringLiteral("Parity"), p.parityIndex);
    store.WriteInteger(group, QStringLiteral("Stopbits"), p.stopBitsIndex);
    store.WriteInteger(group, QStringLiteral("ReadTimeout"), p.readTimeout);
    store.WriteInteger(group, QStringLiteral("BreakTimeout"), p.breakTimeout);
    store.WriteInteger(group, QStringLiteral("RepeateCount"), p.repeatCount);
    store.WriteInteger(group, QStringLiteral("FrameEnd"), p.frameEnd ? 1 : 0);
}

QString ReadDefaultPassword(const TMyXmlFile& store) {
    return store.ReadString(TXmlElement(), kAccessGroup + QStringLiteral("DefaultPassword"),
                            QString::fromLatin1(kFactoryPassword));
}

void WriteDefaultPassword(TMyXmlFile& store, const QString& password) {
    store.WriteString(TXmlElement(), kAccessGroup + QStringLiteral("DefaultPassword"), password);
}

// A missing key reads as the default name; a name CodePageFromName does not accept gives
// Windows1251.
TCodePage ReadCodePage(const TMyXmlFile& store) {
    const QString name =
        store.ReadString(TXmlElement(), kCodePageKey, QString::fromLatin1(kDefaultCodePageName));
    return CodePageFromName(name).value_or(TCodePage::Windows1251);
}

void WriteCodePage(TMyXmlFile& store, TCodePage page) {
    store.WriteString(TXmlElement(), kCodePageKey, CodePageName(page));
}

QString DefaultSettingsPath() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    // The executable's name without its last suffix: a program "tool.exe" gives "tool.xml".
    const QString fileName = exe.completeBaseName() + QStringLiteral(".xml");
#ifdef Q_OS_WIN
    // A portable install keeps its settings beside the program; any other uses the user's own
    // folder, never beside the program (an unzipped download, or Program Files).
    const QString beside = exe.absoluteDir().filePath(fileName);
    // Otherwise Windows falls through to the per-user folder, even when the program's folder is
    // writable.
    if (QFileInfo::exists(beside)) return beside;
#else
    if (QFileInfo(exe.absolutePath()).isWritable()) return exe.absoluteDir().filePath(fileName);
#endif
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Whether the folder could be created is not looked at; the path is returned either way.
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

bool ReadVerifyAfterWriting(const TMyXmlFile& store) {
    // A missing key reads as off.
    return store.ReadBool(TXmlElement(), QStringLiteral("Config/Verify"), false);
}

void WriteVerifyAfterWriting(TMyXmlFile& store, bool verify) {
    store.WriteBool(TXmlElement(), QStringLiteral("Config/Verify"), verify);
}
