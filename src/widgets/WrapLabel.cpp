/*
 * Lays out its text with QTextLayout, breaking at word boundaries, or anywhere when a word does
 * not fit. The same routine both measures height for a width and paints, and the height-for-width
 * policy lets layouts give the label the height its wrapped text needs.
 */
#include "widgets/WrapLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

TWrapLabel::TWrapLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TWrapLabel::LayOut(int width, QPainter* painter, QPointF origin) const {
    QTextLayout layout(text(), font());
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter != nullptr) layout.draw(painter, origin);
    // Lines are stacked from y 0, and the total is rounded up so that a fractional last line is
    // not cut off.
    return int(std::ceil(height));
}

int TWrapLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return LayOut(width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

QSize TWrapLabel::sizeHint() const {
    const int width = QLabel::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize TWrapLabel::minimumSizeHint() const {
    // Any width: the text wraps inside its words where it must.
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().horizontalAdvance(u'W') + margins.left() + margins.right();
    // The smallest width is one "W" plus the margins. The height is taken at the current width
    // when that is wider, so a label that is already wider reports the height it really needs
    // there.
    return QSize(width, heightForWidth(std::max(width, this->width())));
}

void TWrapLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect();
    LayOut(area.width(), &painter, area.topLeft());
}
