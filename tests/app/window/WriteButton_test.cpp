// On a 1366x768 laptop screen: the window as it first opens shows every configuration page's
// Write button whole, in each shipped language, before and after a read (the note under the page
// list then names the module); every scale step keeps the texts and the tool bar whole.

#include "app/window/ViewTour.h"
#include "core/files/SettingsFile.h"
#include "sim/DemoModule.h"
#include "support/FormFixture.h"
#include "views/config/BatteryPage.h"
#include "views/config/CountersPage.h"
#include "views/config/DevicePage.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "views/config/TimePage.h"
#include "views/config/TimeoutsPage.h"
#include "widgets/PageControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

#include "support/TextFit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

QString LangFolder() {
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../../../lang"));
}

class WriteButtonTest : public FormFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        options.languageFolder = LangFolder();
        QFile settings(options.settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<doc "
                                      "app=\"kvt-nbiot\" id=\"setting\" ver=\"1.0\"><Language>%1"
                                      "</Language></doc>\n")
                           .arg(QString::fromUtf8(GetParam()))
                           .toUtf8());
    }

    // Each page's Write button, whole inside the part of the page the window shows.
    void ExpectEveryWriteButtonWhole(TMainForm& f, const char* when) {
        const std::pair<QToolButton*, QPushButton*> pages[] = {
            {f.DeviceButton, f.devicePage->DeviceBtn},
            {f.ProtocolButton, f.protocolPage->ProtocolBtn},
            {f.ParamsButton, f.paramsPage->ParamsBtn},
            {f.TimeButton, f.timePage->TimeBtn},
            {f.BatteryButton, f.batteryPage->BatteryBtn},
            {f.CountersButton, f.countersPage->CountersBtn},
            {f.TimeoutsButton, f.timeoutsPage->TimeoutsBtn}};
        auto* scroll = qobject_cast<QScrollArea*>(f.PageScroll);
        ASSERT_NE(scroll, nullptr);
        QWidget* viewport = scroll->viewport();
        for (const auto& [pageButton, write] : pages) {
            pageButton->click();
            QApplication::processEvents();
            SCOPED_TRACE(testing::Message() << when << ", page " << pageButton->text().toStdString()
                                            << ", window " << f.width() << "x" << f.height());
            ASSERT_TRUE(write->isVisible());
            const QRect shown(write->mapTo(viewport, QPoint(0, 0)), write->size());
            EXPECT_TRUE(viewport->rect().contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
                << " in " << viewport->width() << "x" << viewport->height();
            EXPECT_GE(write->width(), write->sizeHint().width());
        }
    }

    sim::TDemoModule demo{simulator.Model()};
};

TEST_P(WriteButtonTest, EveryPagesWriteButtonShowsWholeAtTheDefaultSize) {
    TMainForm& f = Form();
    ASSERT_EQ(f.scale, 100);
    ASSERT_EQ(f.screen()->availableGeometry().size(), QSize(1366, 768));
    f.show();
    QApplication::processEvents();
    EXPECT_LE(f.frameGeometry().height(), 768);
    ExpectEveryWriteButtonWhole(f, "first start");

    f.PageControl->setCurrentWidget(f.ConfigTabSheet);
    f.RunOperation(OpReadConfig);
    ASSERT_EQ(f.LastResult(), 0) << f.InfoPanel->text().toStdString();
    ASSERT_TRUE(f.SourceLabel->isVisible());
    ExpectEveryWriteButtonWhole(f, "after a read");
}

// At every scale step on this screen, changed while the window is open, each text fits its
// widget ("KVT_NBIOT (0x0505)" once lost its end: its box kept the smallest width of the first
// step), and the tool bar shows its buttons whole inside the window (what does not fit goes into
// its extension menu).
TEST_P(WriteButtonTest, EveryScaleStepKeepsTheTextsAndTheToolBarWhole) {
    TMainForm& f = Form();
    f.show();
    QApplication::processEvents();
    const QSize opened = f.size();
    ReadEveryView(f);
    ASSERT_EQ(f.LastResult(), 0) << f.InfoPanel->text().toStdString();
    for (const int step : kScaleSteps) {
        SCOPED_TRACE(testing::Message() << "scale " << step);
        f.SetScale(step);
        QApplication::processEvents();
        for (QWidget* child : f.ToolPanel->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->parentWidget() != f.ToolPanel) continue;
            const QRect shown(child->mapTo(&f, QPoint(0, 0)), child->size());
            EXPECT_TRUE(f.rect().contains(shown))
                << child->metaObject()->className() << " " << child->objectName().toStdString()
                << " at " << shown.x() << "+" << shown.width() << " in " << f.width();
        }
        VisitEveryView(f, [&](const QString& view, QWidget* window) {
            // Each dialog on the screen whole, as large as the step makes it.
            const QSize screen = f.screen()->availableGeometry().size();
            EXPECT_LE(window->frameGeometry().width(), screen.width()) << view.toStdString();
            EXPECT_LE(window->frameGeometry().height(), screen.height()) << view.toStdString();
            for (const TTextMisfit& misfit : TextsThatDoNotFit(window))
                ADD_FAILURE() << view.toStdString() << ": " << misfit.widget.toStdString() << " \""
                              << misfit.text.toStdString() << "\" needs " << misfit.needed
                              << " px, has " << misfit.room;
        });
    }
    // Back at the default step from one that filled the screen, the window is not left smaller
    // than it opened (it once shrank with the step to 817x600 and hid the Write buttons).
    f.SetScale(100);
    QApplication::processEvents();
    EXPECT_GE(f.width(), opened.width());
    EXPECT_GE(f.height(), opened.height());
}

// A round trip of steps brings every page back to the size it asked for at first (the Counters
// page once came back 1402 px wide in place of 897), so the window, opened at the largest step
// and taken back, shrinks to show each page's Write button again.
TEST_P(WriteButtonTest, ARoundTripOfScaleStepsGivesThePagesTheirFirstSizes) {
    TMainForm& f = Form();
    f.show();
    QApplication::processEvents();
    ReadEveryView(f);
    ASSERT_EQ(f.LastResult(), 0) << f.InfoPanel->text().toStdString();
    const std::pair<const char*, QWidget*> pages[] = {
        {"device", f.devicePage},    {"protocol", f.protocolPage}, {"params", f.paramsPage},
        {"time", f.timePage},        {"battery", f.batteryPage},   {"counters", f.countersPage},
        {"timeouts", f.timeoutsPage}};
    const auto hints = [&] {
        QApplication::processEvents();
        const auto text = [](QSize size) {
            return std::to_string(size.width()) + "x" + std::to_string(size.height());
        };
        std::vector<std::pair<std::string, std::string>> sizes;
        for (const auto& [name, page] : pages)
            sizes.emplace_back(text(page->sizeHint()), text(page->minimumSizeHint()));
        return sizes;
    };
    ExpectEveryWriteButtonWhole(f, "at the default step");
    const auto first = hints();
    const int largest = *std::min_element(kScaleSteps.begin(), kScaleSteps.end());
    // Straight to the largest step and back, and down through every step and back.
    const std::vector<std::vector<int>> trips = {{largest},
                                                 {kScaleSteps.begin(), kScaleSteps.end()}};
    for (const std::vector<int>& trip : trips) {
        for (const int step : trip) {
            f.SetScale(step);
            QApplication::processEvents();
        }
        f.SetScale(100);
        const auto again = hints();
        for (size_t i = 0; i < std::size(pages); ++i) {
            SCOPED_TRACE(testing::Message()
                         << pages[i].first << " page after " << trip.size() << " steps");
            EXPECT_EQ(again[i].first, first[i].first);
            EXPECT_EQ(again[i].second, first[i].second);
        }
        ExpectEveryWriteButtonWhole(f, "back at the default step");
    }
}

// At the largest step, with the window as narrow as it lets itself be, the tool bar still has
// room for every command: each shows whole inside the bar and nothing is left to the bar's
// extension button (which would hold what did not fit).
TEST_P(WriteButtonTest, AtTheLargestStepTheNarrowestWindowShowsEveryToolBarCommand) {
    TMainForm& f = Form();
    f.show();
    QApplication::processEvents();
    ReadEveryView(f);
    ASSERT_EQ(f.LastResult(), 0) << f.InfoPanel->text().toStdString();
    f.SetScale(*std::min_element(kScaleSteps.begin(), kScaleSteps.end()));
    QApplication::processEvents();
    f.resize(0, f.height());
    QApplication::processEvents();
    ASSERT_EQ(f.width(), f.minimumWidth());
    QToolBar* bar = f.ToolPanel;
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(extension, nullptr);
    EXPECT_FALSE(extension->isVisible()) << "tool bar " << bar->width() << " needs "
                                         << bar->sizeHint().width() << ", window " << f.width();
    int commands = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        ++commands;
        QWidget* shown = bar->widgetForAction(action);
        SCOPED_TRACE(action->objectName().toStdString());
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        const QRect place(shown->mapTo(bar, QPoint(0, 0)), shown->size());
        EXPECT_TRUE(bar->rect().contains(place))
            << place.x() << "," << place.y() << " " << place.width() << "x" << place.height()
            << " in " << bar->width() << "x" << bar->height();
        EXPECT_GE(shown->width(), shown->sizeHint().width());
    }
    EXPECT_GT(commands, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, WriteButtonTest, ::testing::Values("English", "Русский"),
                         [](const auto& info) {
                             return std::string(info.param[0] == 'E' ? "en" : "ru");
                         });

} // namespace
