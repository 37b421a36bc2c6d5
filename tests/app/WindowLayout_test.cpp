// The main window's layout against its screen (800x600 here): the traffic panel's divider at
// its two limits, the window at the largest scale step, and the note above the pages saying
// where their values come from.

#include "ConfigFile.h"
#include "ConfigFileActions.h"
#include "DemoModule.h"
#include "FormFixture.h"
#include "TrafficPanel.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

class WindowLayoutTest : public FormFixture {};

TEST_F(WindowLayoutTest, TrafficDividerKeepsThePanelAndTheStatusBarInSight) {
    TMainForm& f = Form();
    f.show();
    f.TrafficAction->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(f.trafficPanel->isVisible());
    const int line = f.trafficPanel->TrafficMemo->fontMetrics().lineSpacing();

    // Dragged down to nothing: a few lines of frames stay.
    f.resizeDocks({f.trafficPanel}, {0}, Qt::Vertical);
    QApplication::processEvents();
    EXPECT_GE(f.trafficPanel->TrafficMemo->height(), 4 * line);

    // Dragged up as far as it goes: the status bar stays inside the window, and the page
    // above keeps a place (it scrolls rather than being squeezed).
    f.resizeDocks({f.trafficPanel}, {5000}, Qt::Vertical);
    QApplication::processEvents();
    const QRect status = f.statusBar()->geometry();
    EXPECT_TRUE(f.rect().contains(status))
        << status.y() << "+" << status.height() << " in " << f.height();
    EXPECT_TRUE(f.InfoPanel->isVisible());
    EXPECT_GT(f.PageScroll->height(), 0);
    EXPECT_LE(f.height(), f.screen()->availableGeometry().height());
}

TEST_F(WindowLayoutTest, TheLargestScaleStaysOnTheScreenAndThePagesScroll) {
    TMainForm& f = Form();
    f.show();
    f.SetScale(60);
    QApplication::processEvents();
    const QSize screen = f.screen()->availableGeometry().size();
    EXPECT_LE(f.width(), screen.width());
    EXPECT_LE(f.height(), screen.height());
    EXPECT_LE(f.minimumWidth(), screen.width());
    EXPECT_LE(f.minimumHeight(), screen.height());
    // The Protocol page is larger than this screen at this step: it scrolls.
    f.ProtocolButton->click();
    QApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(f.PageScroll);
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible() ||
                scroll->horizontalScrollBar()->isVisible());
}

TEST_F(WindowLayoutTest, PagesSayWhereTheirValuesComeFromUntilARead) {
    sim::TDemoModule demo{simulator.Model()};
    TMainForm& f = Form();
    f.show();
    EXPECT_TRUE(f.SourceLabel->isVisible());
    EXPECT_EQ(f.SourceLabel->text(),
              QStringLiteral("Values from the last session: read the module to see its own"));

    const QString path = dir.filePath(QStringLiteral("meter 17.cfg"));
    ASSERT_TRUE(SaveConfigFile(f.session, path));
    SetFileChooser([&](QWidget*, const TFileDialogRequest&) { return path; });
    f.LoadAction->trigger();
    SetFileChooser(nullptr);
    EXPECT_EQ(f.SourceLabel->text(),
              QStringLiteral("Values from the file meter 17.cfg: read the module to see its own"));

    f.RunOperation(OpReadConfig);
    ASSERT_EQ(f.LastResult(), 0) << Info().toStdString();
    EXPECT_FALSE(f.SourceLabel->isVisible());
}

} // namespace
