#pragma once
// What a run of the built program gave: its exit code (-1 when it crashed or was killed) and
// its two outputs.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct TProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits for the started program (at most `timeoutMs`) and takes what it gave, after what was
// read from it `before`.
inline TProgramRun FinishProgram(QProcess& process, int timeoutMs = 60000,
                                 TProgramRun before = {}) {
    EXPECT_TRUE(process.waitForFinished(timeoutMs));
    before.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    before.out += QString::fromLocal8Bit(process.readAllStandardOutput());
    before.err += QString::fromLocal8Bit(process.readAllStandardError());
    return before;
}

// Runs the built program's command line in `folder` against the module on `port` at quick line
// settings (115200 baud, short timeouts); `extra` follows the command's own words. An empty
// `env` keeps this process's environment.
inline TProgramRun RunCliOnPort(const QString& program, const QString& port, const QString& folder,
                                QStringList words, const QStringList& extra,
                                const QProcessEnvironment& env = {}) {
    words.prepend(QStringLiteral("--cli"));
    words << QStringLiteral("--port") << port << QStringLiteral("--baud")
          << QStringLiteral("115200") << QStringLiteral("--read-timeout") << QStringLiteral("300")
          << QStringLiteral("--break-timeout") << QStringLiteral("10") << extra;
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!env.isEmpty()) process.setProcessEnvironment(env);
    process.start(program, words);
    EXPECT_TRUE(process.waitForStarted(10000));
    return FinishProgram(process);
}
