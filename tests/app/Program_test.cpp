// The window program as a desktop session meets it: the built program on Qt's offscreen
// platform, with its settings file in a temporary folder, ended by a terminate signal.

#include "XmlFile.h"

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

} // namespace
