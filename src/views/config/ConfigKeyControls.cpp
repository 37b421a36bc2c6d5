/*
 * Maps each configuration key to the control bound to it on the configuration pages, and marks
 * differing controls by swapping in a highlighted palette. Mark saves the control's palette in a
 * dynamic property before recolouring it, and Unmark restores that palette. Both check
 * kDiffersProperty first, so repeated calls leave the saved palette intact. MarkDifferingControls
 * clears every mark, rebuilds the key map and marks only the keys it finds there.
 */
#include "views/config/ConfigKeyControls.h"

#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/FieldBinding.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPalette>
#include <QVariant>

namespace {

// The palette a control had before it was marked, given back when the mark goes.
constexpr char kPaletteProperty[] = "kvtPaletteBeforeDiffers";

const QColor kDiffersColour(0xFF, 0xFF, 0x00);

void Mark(QWidget* control) {
    // The control is already marked: returning here keeps the saved palette from being replaced by
    // the highlighted one.
    if (control->property(kDiffersProperty).toBool()) return;
    control->setProperty(kPaletteProperty, QVariant::fromValue(control->palette()));
    control->setProperty(kDiffersProperty, true);
    QPalette palette = control->palette();
    // Edits and grids paint their field with Base, lists that take no typing with Button;
    // buttons fill their own area with Window.
    palette.setColor(QPalette::Base, kDiffersColour);
    palette.setColor(QPalette::Button, kDiffersColour);
    palette.setColor(QPalette::Window, kDiffersColour);
    control->setPalette(palette);
    // Buttons such as check boxes paint Window only when autofill is on. Unmark turns autofill off
    // again.
    if (qobject_cast<QAbstractButton*>(control)) control->setAutoFillBackground(true);
}

void Unmark(QWidget* control) {
    if (!control->property(kDiffersProperty).toBool()) return;
    control->setPalette(control->property(kPaletteProperty).value<QPalette>());
    // An empty QVariant removes the dynamic property, so the control reads as unmarked again.
    control->setProperty(kPaletteProperty, QVariant());
    control->setProperty(kDiffersProperty, QVariant());
    if (qobject_cast<QAbstractButton*>(control)) control->setAutoFillBackground(false);
}

} // namespace

void MarkControl(QWidget* control, bool differs) {
    if (differs)
        Mark(control);
    else
        Unmark(control);
}

QHash<QString, TKeyControl> ConfigKeyControls(const TConfigPages& pages) {
    QHash<QString, TKeyControl> controls;
    const QWidget* const all[] = {pages.protocol, pages.params,   pages.device, pages.time,
                                  pages.timeouts, pages.counters, pages.battery};
    for (const QWidget* page : all) {
        // Pages that were not created are null and are skipped. If a key is bound on two pages,
        // the later page's control is kept, because insert replaces the earlier entry.
        if (!page) continue;
        for (const TFieldControl& bound : BoundControls(page))
            controls.insert(ConfigKeyName(ConfigField(bound.field)),
                            {bound.control, const_cast<QWidget*>(page)});
    }
    return controls;
}

QSet<QWidget*> MarkDifferingControls(const TConfigPages& pages, const QSet<QString>& keys) {
    ClearDifferingControls(pages);
    const QHash<QString, TKeyControl> controls = ConfigKeyControls(pages);
    QSet<QWidget*> marked;
    for (const QString& key : keys) {
        const auto found = controls.constFind(key);
        // Keys with no bound control are ignored, so each page returned holds at least one marked
        // control.
        if (found == controls.constEnd()) continue;
        Mark(found->control);
        marked.insert(found->page);
    }
    return marked;
}

void ClearDifferingControls(const TConfigPages& pages) {
    for (const TKeyControl& control : ConfigKeyControls(pages))
        Unmark(control.control);
}
