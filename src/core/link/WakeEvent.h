#pragma once
// Something a thread blocked in its wait can be woken through: an eventfd that poll() watches,
// or on Windows a manual-reset event for WaitForMultipleObjects.

class TWakeEvent {
public:
    TWakeEvent();
    ~TWakeEvent();
    TWakeEvent(const TWakeEvent&) = delete;
    TWakeEvent& operator=(const TWakeEvent&) = delete;

#ifdef _WIN32
    bool IsValid() const {
        return event != nullptr;
    }
    void* Handle() const {
        return event;
    }
#else
    bool IsValid() const {
        return fd >= 0;
    }
    int Fd() const {
        return fd;
    }
#endif
    void Signal();
    void Clear();

private:
#ifdef _WIN32
    void* event = nullptr;
#else
    int fd = -1;
#endif
};
