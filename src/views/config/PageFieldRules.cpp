// Each configuration page's edits with the typing rule of the field they show.

#include "views/config/BatteryPage.h"
#include "views/config/ConfigSteps.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/FieldBinding.h"
#include "views/config/FieldEdits.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QComboBox>
#include <QLineEdit>

void ApplyFieldRules(const TConfigPages& pages) {
    const QWidget* const all[] = {pages.device,   pages.protocol, pages.time,  pages.battery,
                                  pages.counters, pages.timeouts, pages.params};
    for (const QWidget* page : all) {
        if (!page) continue;
        for (const TFieldControl& bound : BoundControls(page)) {
            if (FieldRule(bound.field).kind == TFieldKind::Free) continue;
            // A list that takes typing (a battery's capacity) types into its own edit.
            QLineEdit* edit = qobject_cast<QLineEdit*>(bound.control);
            if (auto* combo = qobject_cast<QComboBox*>(bound.control)) edit = combo->lineEdit();
            if (edit) ApplyFieldRule(edit, bound.field);
        }
    }
}
