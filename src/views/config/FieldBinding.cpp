/*
 * Records on each control, as a dynamic Qt property, the TField it shows, and reads it back.
 * BindFields writes the property, BoundField reads one control's, and BoundControls scans all of a
 * page's child widgets.
 */
#include "views/config/FieldBinding.h"

#include <QVariant>
#include <QWidget>

namespace {

// A control without this property counts as unbound.
constexpr char kBoundFieldProperty[] = "kvtConfigField";

} // namespace

void BindFields(std::initializer_list<TFieldControl> controls) {
    for (const TFieldControl& bound : controls)
        if (bound.control) bound.control->setProperty(kBoundFieldProperty, int(bound.field));
}

std::optional<TField> BoundField(const QWidget* control) {
    const QVariant field = control->property(kBoundFieldProperty);
    if (!field.isValid()) return std::nullopt;
    // The field is stored as an int and cast back here.
    return TField(field.toInt());
}

QList<TFieldControl> BoundControls(const QWidget* page) {
    QList<TFieldControl> controls;
    // findChildren searches recursively, so controls inside panels are found too.
    for (QWidget* control : page->findChildren<QWidget*>())
        if (const std::optional<TField> field = BoundField(control))
            controls.push_back({control, *field});
    return controls;
}
