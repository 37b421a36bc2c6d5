// What the two threads of an open TComPort do alike on every platform: starting, stopping,
// resuming and the end-of-reply test. The waiting and the device I/O are the platform's own
// (ComThreads.cpp, win/ComThreadsWin.cpp).

#include "core/link/ComPort.h"

#include "core/link/ReplyFrame.h"

#include <system_error>

// ---- receive thread ----

std::unique_ptr<ReadComThread> ReadComThread::Start(TComPort* port) {
    std::unique_ptr<ReadComThread> t(new ReadComThread(port));
    if (!t->wake.IsValid()) return nullptr;
    try {
        t->thread = std::thread(&ReadComThread::Execute, t.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return t;
}

ReadComThread::~ReadComThread() {
    Terminate();
    if (thread.joinable()) thread.join();
}

void ReadComThread::Terminate() {
    terminated.store(true, std::memory_order_release);
    wake.Signal();
}

void ReadComThread::CompleteReply() {
    port->replyComplete.store(1, std::memory_order_release);
    port->receiveWait.store(-1, std::memory_order_release);
}

bool ReadComThread::ReplyIsWhole() const {
    const TComPort& p = *port;
    return IsWholeReply(p.rxBuffer, p.rxCount.load(std::memory_order_acquire),
                        p.replyHeader.load(std::memory_order_acquire));
}

// ---- transmit thread ----

WriteComThread::~WriteComThread() {
    Terminate();
    if (thread.joinable()) thread.join();
}

void WriteComThread::Terminate() {
    {
        std::lock_guard lock(mutex);
        terminated.store(true, std::memory_order_release);
    }
    resumed.notify_one();
    wake.Signal();
}

void WriteComThread::Resume() {
    {
        std::lock_guard lock(mutex);
        requested = true;
    }
    resumed.notify_one();
}

void WriteComThread::AbortWrite() {
    abort.store(true, std::memory_order_release);
    wake.Signal();
}

bool WriteComThread::Stopping() const {
    return terminated.load(std::memory_order_acquire) || abort.load(std::memory_order_acquire);
}
