/*
 * A frameless scroll area that resizes its page and asks for the page's full size, plus a helper
 * giving the screen room a window may take.
 */
#include "widgets/FitScrollArea.h"

#include <QScreen>
#include <QScrollBar>

TFitScrollArea::TFitScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

QSize TFitScrollArea::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    // Taking the larger of hint and minimum hint keeps the area from asking for less than the
    // page's minimum.
    const QSize content = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    const int frame = 2 * frameWidth();
    return content + QSize(frame, frame);
}

QSize AvailableWindowSize(const QWidget* widget) {
    const QWidget* window = widget->window();
    const QScreen* screen = window->screen();
    // With no screen known there is no limit.
    if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Before the window is first shown the frame is unknown; leave room for a usual one.
    const QSize frame = window->isVisible() && window->frameGeometry() != window->geometry()
                            ? window->frameGeometry().size() - window->geometry().size()
                            : QSize(0, 0);
    // A window not yet shown has a frame of zero, so the whole available area is returned.
    return screen->availableGeometry().size() - frame;
}
