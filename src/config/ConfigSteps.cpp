/*
 * Runs on the user-interface thread: ShowConfigStep routes each display step of a configuration
 * read to the page that shows it, and EncodeAllTabs has every page encode its fields into the
 * configuration image before a full write. Both skip any page whose pointer is null.
 */
#include "ConfigSteps.h"

#include "BatteryCounterSteps.h"
#include "BatteryPage.h"
#include "CountersPage.h"
#include "DevicePage.h"
#include "IdentityTimeSteps.h"
#include "MainForm.h"
#include "PacketLink.h"
#include "ParamsPage.h"
#include "ProtocolPage.h"
#include "TimePage.h"
#include "TimeoutsPage.h"

#include <QCheckBox>

namespace {

void Uncheck(QCheckBox* box) {
    if (box != nullptr) box->setChecked(false);
}

// A read never leaves a request to set something armed.
void ClearSetBoxes(TMainForm& form) {
    if (form.devicePage != nullptr) {
        Uncheck(form.devicePage->cbSetDevice);
        Uncheck(form.devicePage->cbSetManufDate);
    }
    if (form.timePage != nullptr) {
        Uncheck(form.timePage->cbCurrentPCTime);
        Uncheck(form.timePage->cbCurrentTime);
        Uncheck(form.timePage->cbDisableDS);
        Uncheck(form.timePage->cbAutoDS);
        Uncheck(form.timePage->cbSetDS);
    }
    if (form.batteryPage != nullptr) {
        Uncheck(form.batteryPage->cbBattery);
        Uncheck(form.batteryPage->cbBatteryNew);
    }
    if (form.countersPage != nullptr) Uncheck(form.countersPage->cbCounters);
}

} // namespace

void ShowConfigStep(TMainForm& form, int step) {
    // Steps 0 to 10 and 12 to 14 go to the protocol page, 16 to 26, 44 and 45 to the Device and
    // Time pages, 27 to 43 to the battery and counter steps; any other value, 15 included, shows
    // nothing.
    if (step == -1) {
        ClearSetBoxes(form);
    } else if (step == 11) {
        if (form.paramsPage != nullptr) {
            form.paramsPage->ShowAvailableParams();
            form.paramsPage->ShowSelectedParams();
        }
    } else if ((step >= 0 && step <= 10) || (step >= 12 && step <= 14)) {
        if (form.protocolPage != nullptr) form.protocolPage->ShowStep(step);
    } else if ((step >= 16 && step <= 26) || step == 44 || step == 45) {
        ShowIdentityTimeStep(form, step);
    } else if (step >= 27 && step <= 43) {
        ShowBatteryCounterStep(form, step);
    }
}

int EncodeAllTabs(TMainForm& form) {
    // Errors are cleared and then collected from every page's encoder; each handler gets false,
    // which on the Device page means encoding without starting its operation.
    form.config.encoderErrors = 0;
    if (form.devicePage != nullptr) form.devicePage->DeviceBtnClick(false);
    if (form.protocolPage != nullptr) form.protocolPage->ProtocolBtnClick(false);
    if (form.paramsPage != nullptr) form.paramsPage->ParamsBtnClick(false);
    if (form.timePage != nullptr) form.timePage->TimeBtnClick(false);
    if (form.batteryPage != nullptr) form.batteryPage->BatteryBtnClick(false);
    if (form.countersPage != nullptr) form.countersPage->CountersBtnClick(false);
    if (form.timeoutsPage != nullptr) form.timeoutsPage->TimeoutsBtnClick(false);
    const uint32_t errors = form.config.encoderErrors;
    // Too many parameters is reported ahead of an unheld text when both occur.
    if (errors & ParamListOverflow) return ManyParameters;
    if (errors & (DeviceTextUnheld | ProtocolTextUnheld)) return TextNotInCodePage;
    return 0;
}
