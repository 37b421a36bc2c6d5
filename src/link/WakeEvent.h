#pragma once
// A descriptor that a thread blocked in poll() can be woken through (an eventfd).

class TWakeEvent {
public:
    TWakeEvent();
    ~TWakeEvent();
    TWakeEvent(const TWakeEvent&) = delete;
    TWakeEvent& operator=(const TWakeEvent&) = delete;

    bool IsValid() const { return fd >= 0; }
    int Fd() const { return fd; }
    void Signal();
    void Clear();

private:
    int fd = -1;
};
