/*
 * Runs one body on a QThread and lets that body call into the user-interface thread. UiRequest
 * stores the code and value, runs the dispatcher there through a blocking queued call, and returns
 * the value the dispatcher may have changed. run turns any exception into -1.
 */
#include "WrapedThread.h"

#include <QCoreApplication>
#include <QMetaObject>

TWrapedThread::TWrapedThread(Body body, QObject* uiObject, Dispatcher dispatcher)
    : body(std::move(body)), uiObject(uiObject), dispatcher(std::move(dispatcher)) {}

TWrapedThread::~TWrapedThread() {
    // Blocks until run has returned, so the body never outlives the fields it uses.
    wait();
}

int TWrapedThread::UiRequest(int code, int value) {
    requestCode = code;
    requestValue = value;
    if (dispatcher && uiObject) {
        QMetaObject::invokeMethod(
            uiObject,
            [this] {
                dispatcher(requestCode, requestValue);
                QCoreApplication::processEvents();
            },
            Qt::BlockingQueuedConnection);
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
