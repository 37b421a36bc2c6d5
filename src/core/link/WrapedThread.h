#pragma once
// The worker thread that runs one operation body, and its synchronous calls into the
// user-interface thread (UI requests).

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>

class TWrapedThread : public QThread {
    Q_OBJECT
public:
    using Body = std::function<int()>;
    // Runs request `code` on the user-interface thread; the value is its argument and answer.
    using Dispatcher = std::function<void(int code, int& value)>;

    // uiObject lives on the user-interface thread; requests are queued to it.
    TWrapedThread(Body body, QObject* uiObject, Dispatcher dispatcher);
    ~TWrapedThread() override;

    // Worker side: stores the code, runs the dispatcher on the user-interface thread and waits
    // until it has finished. Called from the body only.
    int UiRequest(int code, int value = 0);

    // True from construction until the body has returned and its result is stored.
    bool Running() const { return running.load(std::memory_order_acquire); }
    // The body's result; an exception escaping the body gives -1. Valid once !Running().
    int Result() const { return result.load(std::memory_order_acquire); }

    int requestCode = -1;
    int requestValue = 0;

protected:
    void run() override;

private:
    Body body;
    QObject* uiObject;
    Dispatcher dispatcher;
    std::atomic<int> result{0};
    std::atomic<int> handshake{0}; // hands each UI request over and back
    std::atomic<bool> running{true};
};
