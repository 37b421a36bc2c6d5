#include "widgets/ChartModule.h"

#include "core/text/TextDef.h"

#include <optional>

namespace {

struct TChartModuleState {
    TChartModuleLoader loader;
    std::optional<const TChartModule*> module; // set once tried
    QString error;
};

TChartModuleState& State() {
    static TChartModuleState state;
    return state;
}

} // namespace

void SetChartModuleLoader(TChartModuleLoader loader) {
    TChartModuleState& state = State();
    state.loader = std::move(loader);
    state.module.reset();
    state.error.clear();
}

const TChartModule* ChartModule(QString* error) {
    TChartModuleState& state = State();
    if (!state.module) {
        const TChartModule* module = nullptr;
        if (state.loader)
            module = state.loader(&state.error);
        else
            state.error = Tr(kChartModuleNotBuiltText);
        // The module speaks the window's language, whichever is chosen later; charts linked
        // into this program share its lookup already (forwarding to it would loop).
        if (module && module->setTextLookup && module->setTextLookup != &SetTextLookup)
            module->setTextLookup([](const QString& key, const QString& defaultText) {
                return TrKey(key, defaultText);
            });
        state.module = module;
    }
    if (error) *error = state.error;
    return *state.module;
}
