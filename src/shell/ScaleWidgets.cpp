/*
 * Rescales a widget tree by the ratio numerator/denominator: fonts, minimum and maximum sizes,
 * layout margins and spacing, and the geometry of widgets that no layout places. ScaleWidgetTree
 * collects the descendants first, then passes the root and every descendant that is not a window
 * through ScaleOne.
 */
#include "ScaleWidgets.h"

#include <QFont>
#include <QLayout>
#include <QWidget>

// Rounds value*numerator/denominator half away from zero, in 64-bit arithmetic so the product
// cannot overflow: 7*3/2 gives (21+1)/2 = 11, and -7*3/2 gives (-21-1)/2 = -11.
int ScaleValue(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

namespace {

QSize ScaleSize(QSize size, int num, int den) {
    // QWIDGETSIZE_MAX is left as it is, so an unbounded maximum size stays unbounded.
    auto one = [&](int v) { return v >= QWIDGETSIZE_MAX ? v : ScaleValue(v, num, den); };
    return QSize(one(size.width()), one(size.height()));
}

void ScaleFont(QWidget* widget, bool isRoot, int num, int den) {
    // A descendant changes its font only when it sets a size of its own; the others inherit the
    // root's scaled font through Qt's font propagation.
    if (!isRoot && !(widget->testAttribute(Qt::WA_SetFont) &&
                     (widget->font().resolveMask() & QFont::SizeResolved)))
        return;
    QFont font = widget->font();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * num / den);
    else if (font.pixelSize() > 0)
        font.setPixelSize(ScaleValue(font.pixelSize(), num, den));
    widget->setFont(font);
}

void ScaleLayout(QLayout* layout, int num, int den) {
    if (!layout) return;
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(ScaleValue(m.left(), num, den), ScaleValue(m.top(), num, den),
                               ScaleValue(m.right(), num, den), ScaleValue(m.bottom(), num, den));
    if (layout->spacing() > 0) layout->setSpacing(ScaleValue(layout->spacing(), num, den));
    for (int i = 0; i < layout->count(); ++i)
        ScaleLayout(layout->itemAt(i)->layout(), num, den);
}

bool PlacedByLayout(QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(widget) >= 0;
}

void ScaleOne(QWidget* widget, bool isRoot, int num, int den) {
    ScaleFont(widget, isRoot, num, den);
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    const QRect geometry = widget->geometry();
    widget->setMinimumSize(ScaleSize(minimum, num, den));
    widget->setMaximumSize(ScaleSize(maximum, num, den));
    ScaleLayout(widget->layout(), num, den);
    const QSize size = ScaleSize(geometry.size(), num, den);
    // A top-level root is only resized. A widget placed by a layout gets its size from that
    // layout, so only freely placed widgets get a scaled position and size.
    if (isRoot && widget->isWindow()) {
        widget->resize(size);
    } else if (!PlacedByLayout(widget)) {
        widget->setGeometry(ScaleValue(geometry.x(), num, den), ScaleValue(geometry.y(), num, den),
                            size.width(), size.height());
    }
}

} // namespace

void ScaleWidgetTree(QWidget* root, int numerator, int denominator) {
    if (!root || numerator <= 0 || denominator <= 0 || numerator == denominator) return;
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    ScaleOne(root, true, numerator, denominator);
    for (QWidget* child : children)
        if (!child->isWindow()) ScaleOne(child, false, numerator, denominator);
}
