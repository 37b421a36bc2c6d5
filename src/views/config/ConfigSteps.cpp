/*
 * Sends each display step of a read to the page whose data that step filled. It also runs take,
 * show and text refresh over every page in a TConfigPages bundle. ShowConfigStep picks the page by
 * the step's number range, and for some counter steps it enables or mirrors counter 2's edits. The
 * other three functions visit the pages in one fixed order and skip any pointer that is still
 * null.
 */
#include "views/config/ConfigSteps.h"

#include "core/session/ConfigImage.h"
#include "core/session/ReadSteps.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"

#include <QLineEdit>

void ShowConfigStep(const TConfigPages& pages, int step, uint16_t firmwareVersion) {
    // All seven pages must exist: if any one is null, nothing is refreshed, even when the step's
    // own page is present.
    if (!pages.device || !pages.protocol || !pages.params || !pages.time || !pages.battery ||
        !pages.counters || !pages.timeouts)
        return;
    // At or above kFirmwareOwnCounter2, counter 2 keeps its own maximum and weight; below it,
    // steps 28 and 37 copy counter 1's values over and disable those edits.
    const bool ownCounter2 = firmwareVersion >= kFirmwareOwnCounter2;
    TCountersPage& counters = *pages.counters;
    // Step -1 refreshes the device, time, battery and counters pages together and leaves protocol,
    // params and timeouts as they are.
    if (step == -1) {
        pages.device->ShowData();
        pages.time->ShowData();
        pages.battery->ShowData();
        counters.ShowData();
    } else if (step == 11) {
        pages.params->ShowAvailableParams();
        pages.params->ShowSelectedParams();
    } else if ((step >= 0 && step <= 10) || (step >= 12 && step <= 14)) {
        pages.protocol->ShowData();
    } else if (step >= 16 && step <= 22) {
        pages.device->ShowData();
    } else if ((step >= 23 && step <= 26) || step == 44 || step == 45) {
        pages.time->ShowData();
    } else if (SensorItemOfStep(step) != 0) {
        pages.timeouts->ShowData();
    } else if (step == 38) {
        pages.battery->ShowData();
    } else if (step == 27) {
        counters.ShowData();
    } else if (step == 28) {
        counters.ShowData();
        if (!ownCounter2) counters.MirrorWeight1();
    } else if (step == 37) {
        counters.ShowData();
        if (!ownCounter2) counters.MirrorMax1();
    } else if (step == 41) {
        counters.ShowData();
        // Steps 41 and 42 enable counter 2's edits again after an earlier mirror step disabled
        // them.
        counters.MaxCounter2Edit->setEnabled(true);
    } else if (step == 42) {
        counters.ShowData();
        counters.Pulse2WeightMulEdit->setEnabled(true);
        counters.Pulse2WeightDivEdit->setEnabled(true);
    } else if (step == 43) {
        // MirrorCounter1 already takes and shows the page data and disables counter 2's maximum
        // and weight, whatever the firmware version.
        counters.MirrorCounter1();
    }
}

namespace {

// Calls `each` with every page made, in the side buttons' order.
template <class Each> void ForEachPage(const TConfigPages& pages, Each each) {
    if (pages.device) each(pages.device);
    if (pages.protocol) each(pages.protocol);
    if (pages.params) each(pages.params);
    if (pages.time) each(pages.time);
    if (pages.battery) each(pages.battery);
    if (pages.counters) each(pages.counters);
    if (pages.timeouts) each(pages.timeouts);
}

} // namespace

void TakeAllPages(const TConfigPages& pages) {
    // The pages' controls go into their data in ForEachPage's order, from device to timeouts.
    ForEachPage(pages, [](auto* page) { page->TakeData(); });
}

void ApplyAllPageTexts(const TConfigPages& pages) {
    ForEachPage(pages, [](auto* page) { page->ApplyTexts(); });
}

void ShowAllPages(const TConfigPages& pages) {
    // This is written out instead of using ForEachPage because the params page is shown by two
    // calls, available and then selected parameters, as in ShowConfigStep.
    if (pages.device) pages.device->ShowData();
    if (pages.protocol) pages.protocol->ShowData();
    if (pages.params) {
        pages.params->ShowAvailableParams();
        pages.params->ShowSelectedParams();
    }
    if (pages.time) pages.time->ShowData();
    if (pages.battery) pages.battery->ShowData();
    if (pages.counters) pages.counters->ShowData();
    if (pages.timeouts) pages.timeouts->ShowData();
}
