#pragma once
// SIGTERM, SIGINT and SIGHUP (a desktop session ending, a terminal closed) close the window as
// its close button does, so a running operation is aborted and the settings are written. The
// handler only writes the signal number into a socket; the user-interface thread reads it. A
// SIGHUP ignored when the program starts (nohup) stays ignored.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    // Handlers are in place from here on; a signal that comes before the event loop runs waits
    // in the socket. One instance per process.
    TTerminationSignals();
    ~TTerminationSignals() override;

    // The window to close; a modal dialog open at the time is cancelled first.
    void SetWindow(QWidget* window) { this->window = window; }
    // Called first when a signal comes: the running operation is to end Interrupted.
    void SetInterrupt(std::function<void()> call) { interrupt = std::move(call); }
    bool IsValid() const { return valid; }

private:
    void Received();

    bool valid = false;
    QSocketNotifier* notifier = nullptr; // not on Windows: the handler posts to the UI thread
    QPointer<QWidget> window;
    std::function<void()> interrupt;
};
