// Parts of the window made on first use (the archive tabs, the traffic panel's contents) come out
// as they would have had they been built with the window and scaled along with it: the same fonts,
// least and largest sizes, margins, spacing and row heights at every scale step.

#include "core/files/SettingsFile.h"
#include "support/FormFixture.h"
#include "views/archives/ArchiveTabs.h"
#include "views/traffic/TrafficPanel.h"
#include "widgets/ScaleWidgets.h"

#include <QHeaderView>
#include <QLayout>
#include <QTableWidget>
#include <QVBoxLayout>
#include <sstream>
#include <string>

namespace {

// What scaling sets on each widget of a tree, one line per widget, in the order the tree holds
// them.
std::string Measures(QWidget* root) {
    std::ostringstream out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (widget->isWindow() && widget != root) continue;
        out << widget->metaObject()->className() << ' ' << widget->objectName().toStdString()
            << " font " << widget->font().pointSizeF() << '/' << widget->font().pixelSize()
            << (widget->font().bold() ? " bold" : "") << " min " << widget->minimumWidth() << 'x'
            << widget->minimumHeight() << " max " << widget->maximumWidth() << 'x'
            << widget->maximumHeight();
        if (const QLayout* layout = widget->layout()) {
            const QMargins m = layout->contentsMargins();
            out << " margins " << m.left() << ',' << m.top() << ',' << m.right() << ','
                << m.bottom() << " spacing " << layout->spacing();
        }
        if (const auto* header = qobject_cast<QHeaderView*>(widget))
            out << " section " << header->defaultSectionSize();
        out << '\n';
    }
    return out.str();
}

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
    return Measures(part);
}

class LatePartsTest : public FormFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LatePartsTest, ArchiveTabsMadeAtAStepMatchTabsScaledAlongWithTheWindow) {
    const int step = GetParam();
    TMainForm& f = Form();
    f.SetScale(step);
    // Made now, at this step.
    const std::string accumulations = Measures(f.AccTab());
    const std::string events = Measures(f.EventsTab());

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
    EXPECT_EQ(Measures(f.AccTab()),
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
    const std::string made = Measures(f.trafficPanel->widget());

    // A panel whose contents were made at the built step, scaled along.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new TTrafficPanel(&window);
    panel->Memo();
    layout->addWidget(panel);
    ScaleWidgetTree(&window, TMainForm::kBuiltScale, 100);
    ScaleWidgetTree(&window, 100, step);
    EXPECT_EQ(made, Measures(panel->widget()));
}

INSTANTIATE_TEST_SUITE_P(Steps, LatePartsTest, ::testing::ValuesIn(kScaleSteps));

} // namespace
