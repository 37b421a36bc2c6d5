#include "widgets/ScaleWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLayout>
#include <QWidget>

int ScaleValue(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / denominator);
}

namespace {

QSize ScaleSize(QSize size, int num, int den) {
    auto one = [&](int v) { return v >= QWIDGETSIZE_MAX ? v : ScaleValue(v, num, den); };
    return QSize(one(size.width()), one(size.height()));
}

qreal FontSize(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

// Scales the root's font, and the font of a widget that sets its own size: one whose size did
// not follow the change of the fonts above it. (A widget's font also reports the sizes it
// inherits as set, so the size before and after is what tells the two apart.)
void ScaleFont(QWidget* widget, bool isRoot, qreal sizeBefore, int num, int den) {
    if (!isRoot &&
        !(widget->testAttribute(Qt::WA_SetFont) && FontSize(widget->font()) == sizeBefore))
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

void ScaleOne(QWidget* widget, bool isRoot, qreal fontSizeBefore, int num, int den) {
    ScaleFont(widget, isRoot, fontSizeBefore, num, den);
    const QSize minimum = widget->minimumSize();
    const QSize maximum = widget->maximumSize();
    const QRect geometry = widget->geometry();
    widget->setMinimumSize(ScaleSize(minimum, num, den));
    widget->setMaximumSize(ScaleSize(maximum, num, den));
    ScaleLayout(widget->layout(), num, den);
    // Grid rows are as high as the scaled font needs.
    if (auto* header = qobject_cast<QHeaderView*>(widget);
        header && header->orientation() == Qt::Vertical)
        header->setDefaultSectionSize(ScaleValue(header->defaultSectionSize(), num, den));
    const QSize size = ScaleSize(geometry.size(), num, den);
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
    // Parents come before their children in the list, so a parent's own font is scaled before
    // its children are looked at.
    const QList<QWidget*> children = root->findChildren<QWidget*>();
    QList<qreal> fontSizes;
    for (const QWidget* child : children)
        fontSizes.append(FontSize(child->font()));
    ScaleOne(root, true, 0, numerator, denominator);
    for (qsizetype i = 0; i < children.size(); ++i)
        if (!children[i]->isWindow())
            ScaleOne(children[i], false, fontSizes[i], numerator, denominator);
    // A combo box keeps the smallest width it worked out with its first font, and a layout short
    // of room squeezes it to that, cutting its text at a larger step. A style change is what
    // makes it work both of its sizes out anew.
    for (QWidget* child : children) {
        if (auto* combo = qobject_cast<QComboBox*>(child)) {
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(combo, &styleChange);
        }
    }
}
