/*
 * Emits clicked for a left-button release inside the label, so a press dragged off the label
 * clicks nothing.
 */
#include "widgets/ClickLabel.h"

#include <QMouseEvent>

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
