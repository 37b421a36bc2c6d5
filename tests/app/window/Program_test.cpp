// The window program as a desktop session meets it: the built program on Qt's offscreen
// platform, with its settings file in a temporary folder, ended by a terminate signal.

#include "core/text/XmlFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(WindowProgram, TerminateSignalsCloseLikeTheCloseButton) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(number));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString settingsPath = dir.filePath(QStringLiteral("settings.xml"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(KVT_PROGRAM), {QStringLiteral("--settings"), settingsPath});
        ASSERT_TRUE(process.waitForStarted(10000));
        // The first start creates the settings file, holding the root alone, once the handlers
        // are in place.
        const QDeadlineTimer deadline(30000);
        while (!QFile::exists(settingsPath) && process.state() == QProcess::Running &&
               !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(QFile::exists(settingsPath));
        ASSERT_EQ(process.state(), QProcess::Running);

        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), number), 0);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const TMyXmlFile saved(settingsPath, QStringLiteral("kvt-nbiot"), QStringLiteral("setting"),
                               false);
        EXPECT_EQ(saved.ReadInteger(TXmlElement(), QStringLiteral("MainForm/Scale"), -1), 100);
        EXPECT_EQ(saved.ReadString(TXmlElement(), QStringLiteral("Com/Name"), QString()),
                  QStringLiteral("COM1"));
    }
}

// The signal masks of a running process: a line of /proc/PID/status ("SigIgn:", "SigCgt:").
uint64_t SignalMask(qint64 pid, const char* line) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& text : status.readAll().split('\n'))
        if (text.startsWith(line))
            return text.mid(int(std::strlen(line))).trimmed().toULongLong(nullptr, 16);
    return 0;
}

bool InMask(uint64_t mask, int number) {
    return (mask >> (number - 1)) & 1u;
}

// Started under nohup, SIGHUP stays ignored; the window still takes SIGTERM and SIGINT.
TEST(WindowProgram, AnIgnoredHangUpStaysIgnored) {
    for (const bool ignored : {true, false}) {
        SCOPED_TRACE(ignored ? "SIGHUP ignored at start" : "SIGHUP as usual");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString settingsPath = dir.filePath(QStringLiteral("settings.xml"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setChildProcessModifier(
            [ignored] { std::signal(SIGHUP, ignored ? SIG_IGN : SIG_DFL); });
        process.start(QStringLiteral(KVT_PROGRAM), {QStringLiteral("--settings"), settingsPath});
        ASSERT_TRUE(process.waitForStarted(10000));
        // The settings file is created once the handlers are in place.
        const QDeadlineTimer deadline(30000);
        while (!QFile::exists(settingsPath) && process.state() == QProcess::Running &&
               !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_EQ(process.state(), QProcess::Running);
        const uint64_t ignoredMask = SignalMask(process.processId(), "SigIgn:");
        const uint64_t caught = SignalMask(process.processId(), "SigCgt:");
        EXPECT_EQ(InMask(ignoredMask, SIGHUP), ignored);
        EXPECT_EQ(InMask(caught, SIGHUP), !ignored);
        EXPECT_TRUE(InMask(caught, SIGTERM));
        EXPECT_TRUE(InMask(caught, SIGINT));

        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
}

// The shared libraries a running process has mapped, from /proc/PID/maps.
QString MappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

// The first window needs neither the journal's database nor the .xlsx writer: Qt SQL and
// libxlsxwriter (with minizip and libcrypto) come with their modules on first use. Its tool bar
// pictures are read as PNG, asking no image format plugin (nor Qt SVG, which one of them needs).
TEST(WindowProgram, TheFirstWindowHasNeitherTheJournalsDatabaseNorTheXlsxWriterMapped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KVT_STARTUP_TRACE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(KVT_PROGRAM),
                  {QStringLiteral("--settings"), dir.filePath(QStringLiteral("settings.xml"))});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The program marks its first paint on standard error.
    QByteArray trace;
    const QDeadlineTimer deadline(30000);
    while (!trace.contains("kvt-startup paint") && process.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        trace += process.readAllStandardError();
    }
    ASSERT_TRUE(trace.contains("kvt-startup paint")) << trace.toStdString();
    const QString mapped = MappedFiles(process.processId());
    EXPECT_TRUE(mapped.contains(QStringLiteral("/libkvt-nbiot-window.so"))) << mapped.toStdString();
    EXPECT_TRUE(mapped.contains(QStringLiteral("/libQt6Widgets.so")));
    for (const char* library :
         {"libQt6Sql", "libxlsxwriter", "libminizip", "libcrypto", "libkvt-nbiot-journal",
          "libkvt-nbiot-sheets", "/imageformats/", "libQt6Svg"})
        EXPECT_FALSE(mapped.contains(QLatin1String(library))) << library;

    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
}

} // namespace
