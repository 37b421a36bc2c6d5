/*
 * Puts the reply of one configuration read step into the page data it belongs to. Steps 29 to 36,
 * 39 and 40 are sensor timings for the timeouts page; the others fill counter or battery fields.
 * Each update first takes the page's current edits into its data, then overwrites only the fields
 * from the reply and shows the data again. The other edits therefore keep what the user typed. On
 * firmware older than kFirmwareOwnCounter2, counter 2's weight and maximum are mirrored from
 * counter 1's.
 */
#include "BatteryCounterSteps.h"

#include "BatteryPage.h"
#include "CountersPage.h"
#include "MainForm.h"
#include "ReplyData.h"
#include "TimeoutsPage.h"

#include <QComboBox>
#include <QLineEdit>

// Step 29 gives item 1 and step 36 gives item 8; steps 39 and 40 give 10 and 11. No step gives 9,
// and 0 means the step is not a sensor step.
int SensorItemOfStep(int step) {
    if (step >= 29 && step <= 36) return step - 28;
    if (step == 39) return 10;
    if (step == 40) return 11;
    return 0;
}

void ShowBatteryCounterStep(TMainForm& form, int step) {
    TCountersPage* counters = form.countersPage;
    TBatteryPage* battery = form.batteryPage;
    TTimeoutsPage* timeouts = form.timeoutsPage;
    // If any of the three pages is missing, the step is ignored.
    if (!counters || !battery || !timeouts) return;
    const TReplyData reply = LastReply(form);
    const bool ownCounter2 = form.config.firmwareVersion >= kFirmwareOwnCounter2;
    TCountersData& countersData = form.session.pages.counters;

    if (const int item = SensorItemOfStep(step)) {
        timeouts->TakeData();
        // The timing is the reply's 16-bit value at offset 0.
        form.session.pages.timeouts.timing[size_t(SensorTimingIndex(item))] = reply.U16Text(0);
        timeouts->ShowData();
        return;
    }
    switch (step) {
    case 27:
        counters->TakeData();
        // Three 32-bit values at offsets 0, 4 and 8.
        countersData.difference = reply.U32Text(0);
        countersData.counter1 = reply.U32Text(4);
        countersData.counter2 = reply.U32Text(8);
        counters->ShowData();
        break;
    case 28:
        counters->TakeData();
        countersData.weight1Multiplier = reply.U32Text(0);
        countersData.weight1Divider = reply.U32Text(4);
        counters->ShowData();
        if (!ownCounter2) counters->MirrorWeight1();
        break;
    case 37:
        counters->TakeData();
        countersData.max1 = reply.U32Text(0);
        counters->ShowData();
        if (!ownCounter2) counters->MirrorMax1();
        break;
    case 38: {
        battery->TakeData();
        TBatteryData& data = form.session.pages.battery;
        data.battery1Max = reply.U32Text(0);
        data.battery1Current = reply.U32Text(4);
        // Battery 2's values are read at offsets 12 and 16; bytes 8 to 11 are not used.
        data.battery2Max = reply.U32Text(12);
        data.battery2Current = reply.U32Text(16);
        battery->ShowData();
        break;
    }
    case 41:
        counters->TakeData();
        countersData.max2 = reply.U32Text(0);
        counters->ShowData();
        // Steps 41 and 42 enable counter 2's edits only once the module has answered for them.
        counters->MaxCounter2Edit->setEnabled(true);
        break;
    case 42:
        counters->TakeData();
        countersData.weight2Multiplier = reply.U32Text(0);
        countersData.weight2Divider = reply.U32Text(4);
        counters->ShowData();
        counters->Pulse2WeightMulEdit->setEnabled(true);
        counters->Pulse2WeightDivEdit->setEnabled(true);
        break;
    case 43:
        // Step 43 only mirrors counter 1; its reply is not used.
        counters->MirrorCounter1();
        break;
    default:
        break;
    }
}
