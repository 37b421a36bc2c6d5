#pragma once
// The configuration pages' scroll area. It asks for the whole size of the page it shows, so the
// window opens large enough to show a page whole where the screen allows; where the screen is
// too small (a large scale step, the traffic panel shown), the page scrolls instead of being
// squeezed.

#include <QScrollArea>

class TFitScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit TFitScrollArea(QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

// The part of the screen a window of `widget` may take: the screen's available area less the
// window manager's frame.
QSize AvailableWindowSize(const QWidget* widget);
