// The worker thread of the operation runner: its result, its synchronous UI requests and the
// order in which the runner may read what it left.

#include "core/link/WrapedThread.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Serves the user-interface side as the runner does: events until the worker has ended.
int RunToEnd(TWrapedThread& worker) {
    worker.start();
    while (worker.Running())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return worker.Result();
}

TEST(WrapedThreadTest, UiRequestsRunOnTheUserInterfaceThreadWhileTheWorkerWaits) {
    QObject ui;
    const QThread* uiThread = QThread::currentThread();
    std::vector<int> seen;
    int shared = 0; // touched by both sides, never at the same time
    TWrapedThread worker(
        [&]() -> int {
            for (int i = 1; i <= 50; ++i) {
                shared = i;
                const int answer = worker.UiRequest(7, i);
                if (answer != i * 2 || shared != -i) return -5;
            }
            return 0;
        },
        &ui,
        [&](int code, int& value) {
            EXPECT_EQ(QThread::currentThread(), uiThread);
            seen.push_back(code);
            EXPECT_EQ(shared, value);
            shared = -value;
            value *= 2;
        });
    EXPECT_EQ(RunToEnd(worker), 0);
    EXPECT_EQ(seen.size(), 50u);
}

TEST(WrapedThreadTest, ResultIsStoredBeforeTheRunningFlagClears) {
    QObject ui;
    for (int round = 0; round < 20; ++round) {
        TWrapedThread worker([round] { return -100 - round; }, &ui, nullptr);
        EXPECT_EQ(RunToEnd(worker), -100 - round);
    }
}

TEST(WrapedThreadTest, AnExceptionEscapingTheBodyIsResultMinusOne) {
    QObject ui;
    TWrapedThread worker([]() -> int { throw std::runtime_error("body failed"); }, &ui, nullptr);
    EXPECT_EQ(RunToEnd(worker), -1);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
