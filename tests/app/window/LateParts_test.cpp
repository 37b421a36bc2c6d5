// Parts of the window made on first use (the archive tabs, the traffic panel's contents) come out
// as they would have had they been built with the window and scaled along with it: the same fonts,
// least and largest sizes, margins, spacing and row heights at every scale step.

#include "core/files/SettingsFile.h"
#include "support/FormFixture.h"
#include "support/WidgetMeasures.h"
#include "views/archives/ArchiveTabs.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/ScaleWidgets.h"

#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

namespace {

// A part built the way the window builds its own: inside a top-level widget at the application's
// font, then the whole scaled from the built step to each step in turn.
template <class Part, class Make>
std::string ScaledAlong(Make make, std::initializer_list<int> steps) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    Part* part = make(&window);
    layout->addWidget(part);
    int step = TMainForm::kBuiltScale;
    for (const int next : steps) {
        ScaleWidgetTree(&window, step, next);
        step = next;
    }
    return ScaledMeasures(part);
}

class LatePartsTest : public FormFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LatePartsTest, ArchiveTabsMadeAtAStepMatchTabsScaledAlongWithTheWindow) {
    const int step = GetParam();
    TMainForm& f = Form();
    f.SetScale(step);
    // Made now, at this step.
    const std::string accumulations = ScaledMeasures(f.AccTab());
    const std::string events = ScaledMeasures(f.EventsTab());

    TModuleSession session;
    int referenceScale = TMainForm::kBuiltScale;
    EXPECT_EQ(accumulations, ScaledAlong<TAccumulationsTab>(
                                 [&](QWidget* parent) {
                                     auto* tab =
                                         new TAccumulationsTab(session, referenceScale, parent);
                                     tab->ApplyTexts();
                                     return tab;
                                 },
                                 {100, step}));
    EXPECT_EQ(events, ScaledAlong<TEventsTab>(
                          [&](QWidget* parent) {
                              auto* tab = new TEventsTab(session, referenceScale, parent);
                              tab->ApplyTexts();
                              return tab;
                          },
                          {100, step}));

    // And both go on with the window's next step like the rest of it.
    const int next = step == 60 ? 100 : 60;
    f.SetScale(next);
    EXPECT_EQ(ScaledMeasures(f.AccTab()),
              ScaledAlong<TAccumulationsTab>(
                  [&](QWidget* parent) {
                      auto* tab = new TAccumulationsTab(session, referenceScale, parent);
                      tab->ApplyTexts();
                      return tab;
                  },
                  {100, step, next}));
}

TEST_P(LatePartsTest, TheTrafficPanelsContentsMadeAtAStepMatchOnesScaledAlongWithTheWindow) {
    const int step = GetParam();
    TMainForm& f = Form();
    f.SetScale(step);
    f.trafficPanel->Memo();
    const std::string made = ScaledMeasures(f.trafficPanel->widget());

    // A panel whose contents were made at the built step, scaled along.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new TTrafficPanel(&window);
    panel->Memo();
    layout->addWidget(panel);
    ScaleWidgetTree(&window, TMainForm::kBuiltScale, 100);
    ScaleWidgetTree(&window, 100, step);
    EXPECT_EQ(made, ScaledMeasures(panel->widget()));
}

INSTANTIATE_TEST_SUITE_P(Steps, LatePartsTest, ::testing::ValuesIn(kScaleSteps));

} // namespace
