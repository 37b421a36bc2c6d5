#pragma once
// The configuration pages together: each display step of a read shown on the page it changed,
// and all pages taken into their data and shown back around the whole-configuration encoder.

#include <cstdint>

class TBatteryPage;
class TCountersPage;
class TDevicePage;
class TParamsPage;
class TProtocolPage;
class TTimePage;
class TTimeoutsPage;

struct TConfigPages {
    TDevicePage* device = nullptr;
    TProtocolPage* protocol = nullptr;
    TParamsPage* params = nullptr;
    TTimePage* time = nullptr;
    TBatteryPage* battery = nullptr;
    TCountersPage* counters = nullptr;
    TTimeoutsPage* timeouts = nullptr;
};

// Shows what display step `step` (-1 to 45) put into the page data on its page; the counter 2
// fields are editable only when the module keeps counter 2's own (firmware 103 or more).
void ShowConfigStep(const TConfigPages& pages, int step, uint16_t firmwareVersion);

// Every page's controls into the page data, and the data back into the controls.
void TakeAllPages(const TConfigPages& pages);
void ShowAllPages(const TConfigPages& pages);
// Every page's captions and hints in the language in use.
void ApplyAllPageTexts(const TConfigPages& pages);
