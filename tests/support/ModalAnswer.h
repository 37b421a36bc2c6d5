#pragma once
// Answers modal dialogs from inside their own event loop, so that tests can drive code that
// calls exec().

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs action once on the next modal dialog of type T, as soon as its exec() loop runs.
template <class T> void AnswerNextModal(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

// While it lives, answers every modal dialog of type T with action and counts them.
template <class T> class TModalWatcher {
public:
    explicit TModalWatcher(std::function<void(T*)> action) {
        QObject::connect(&timer, &QTimer::timeout, [this, action] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == last) return;
            last = dialog;
            ++count;
            action(dialog);
        });
        timer.start(5);
    }
    int count = 0;

private:
    QTimer timer;
    QPointer<T> last;
};
