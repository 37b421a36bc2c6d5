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

} // namespace
