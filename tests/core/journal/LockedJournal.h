/*
 * Runs a separate locker program on the journal's path and counts the journal as locked only once
 * that program prints "locked" within the time limits. Release closes its input and waits for it
 * to end; the destructor does the same.
 */
#pragma once
// A SQLite journal that another process holds locked while this object lives.

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

class TLockedJournal {
public:
    explicit TLockedJournal(const QString& path) {
        locker.start(QStringLiteral(KVT_JOURNAL_LOCKER), {path});
        locked = locker.waitForStarted(10000) && locker.waitForReadyRead(30000) &&
                 locker.readLine().trimmed() == "locked";
    }
    ~TLockedJournal() { Release(); }

    bool Locked() const { return locked; }
    // Does nothing once the locker has stopped, so calling it before the destructor is harmless;
    // otherwise the test fails if the locker outlives 30 s.
    void Release() {
        if (locker.state() == QProcess::NotRunning) return;
        locker.closeWriteChannel();
        EXPECT_TRUE(locker.waitForFinished(30000));
    }

private:
    QProcess locker;
    bool locked = false;
};
