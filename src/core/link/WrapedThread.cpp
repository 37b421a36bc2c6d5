#include "core/link/WrapedThread.h"

#include <QCoreApplication>
#include <QMetaObject>

TWrapedThread::TWrapedThread(Body body, QObject* uiObject, Dispatcher dispatcher)
    : body(std::move(body)), uiObject(uiObject), dispatcher(std::move(dispatcher)) {}

TWrapedThread::~TWrapedThread() {
    wait();
}

int TWrapedThread::UiRequest(int code, int value) {
    requestCode = code;
    requestValue = value;
    if (dispatcher && uiObject) {
        // Qt's queue and semaphore order the two sides already; the release/acquire pair on
        // `handshake` states that order in a form every checker of the program can see.
        const int ticket = handshake.load(std::memory_order_relaxed) + 1;
        handshake.store(ticket, std::memory_order_release);
        QMetaObject::invokeMethod(
            uiObject,
            [this, ticket] {
                (void)handshake.load(std::memory_order_acquire);
                dispatcher(requestCode, requestValue);
                QCoreApplication::processEvents();
                handshake.store(ticket + 1, std::memory_order_release);
            },
            Qt::BlockingQueuedConnection);
        (void)handshake.load(std::memory_order_acquire);
    }
    return requestValue;
}

void TWrapedThread::run() {
    int r = -1;
    try {
        r = body ? body() : -1;
    } catch (...) {
        r = -1;
    }
    // The result is stored before the running flag is cleared; the runner reads it after.
    result.store(r, std::memory_order_release);
    running.store(false, std::memory_order_release);
}
