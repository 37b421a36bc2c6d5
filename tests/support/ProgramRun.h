#pragma once
// What a run of the built program gave: its exit code (-1 when it crashed or was killed) and
// its two outputs.

#include <QProcess>
#include <QString>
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
