#include "widgets/ScaleWidgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLayout>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <limits>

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

// A size scaled from step to step would drift with the rounding (a spacing of 6 comes back as 7
// after a walk through the steps and back), so each is worked out anew from the value it had
// when first scaled and that step. A value code has set since then is taken as the new start.
// The sizes of one widget or layout are kept together in one property: read once, written once.
class TKeptSizes {
public:
    static constexpr int kSlots = 5;

    explicit TKeptSizes(QObject* owner) : owner(owner) {
        const QList<int> stored = owner->property(kKey).value<QList<int>>();
        if (stored.size() == 3 * kSlots)
            kept = stored;
        else
            kept = QList<int>(3 * kSlots, kNone);
    }
    ~TKeptSizes() {
        if (changed) owner->setProperty(kKey, QVariant::fromValue(kept));
    }

    int Rescaled(int slot, int current, int num, int den) {
        if (current >= QWIDGETSIZE_MAX) return current;
        int* triple = kept.data() + 3 * slot;
        int base = current;
        int baseStep = num;
        if (triple[2] == current) { // never kNone: sizes are not negative
            base = triple[0];
            baseStep = triple[1];
        }
        const int value = ScaleValue(base, baseStep, den);
        triple[0] = base;
        triple[1] = baseStep;
        triple[2] = value;
        changed = true;
        return value;
    }

private:
    static constexpr const char* kKey = "_kvtScaledSizes";
    static constexpr int kNone = std::numeric_limits<int>::min();
    QObject* owner;
    QList<int> kept;
    bool changed = false;
};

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
    {
        TKeptSizes kept(layout);
        const QMargins m = layout->contentsMargins();
        layout->setContentsMargins(
            kept.Rescaled(0, m.left(), num, den), kept.Rescaled(1, m.top(), num, den),
            kept.Rescaled(2, m.right(), num, den), kept.Rescaled(3, m.bottom(), num, den));
        if (layout->spacing() > 0)
            layout->setSpacing(kept.Rescaled(4, layout->spacing(), num, den));
    }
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
    {
        TKeptSizes kept(widget);
        widget->setMinimumSize(kept.Rescaled(0, minimum.width(), num, den),
                               kept.Rescaled(1, minimum.height(), num, den));
        widget->setMaximumSize(kept.Rescaled(2, maximum.width(), num, den),
                               kept.Rescaled(3, maximum.height(), num, den));
        // Grid rows are as high as the scaled font needs.
        if (auto* header = qobject_cast<QHeaderView*>(widget);
            header && header->orientation() == Qt::Vertical)
            header->setDefaultSectionSize(kept.Rescaled(4, header->defaultSectionSize(), num, den));
    }
    ScaleLayout(widget->layout(), num, den);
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
    // A layout keeps the size hints of its widgets until they call updateGeometry(), which the
    // font change does only for widgets on show: a hidden page would keep the hints of the step
    // before and hold the window at that size.
    for (QWidget* child : children) {
        if (child->isWindow()) continue;
        if (child->layout()) child->layout()->invalidate();
        child->updateGeometry();
    }
    if (root->layout()) root->layout()->invalidate();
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
