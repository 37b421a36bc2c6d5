// The consumption charts as a module of their own: the window starts without Qt Charts, loads
// the real module from the build when a chart is first shown, and a window whose module is
// missing says so in place of the chart while the grids and the other reports keep working.

#include "app/window/ChartModuleLoader.h"
#include "app/window/Report.h"
#include "core/session/AccSeries.h"
#include "core/session/SessionRequests.h"
#include "sim/ArchiveItems.h"
#include "support/FormFixture.h"
#include "views/archives/ArchiveGrid.h"
#include "views/archives/ArchiveTabs.h"
#include "widgets/ChartModule.h"
#include "widgets/PageControl.h"

#include <QToolButton>

namespace {

// Whether a mapped file of this process has `name` in its path, from /proc/self/maps.
bool Mapped(const QString& name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(name);
}

sim::TAccRecord Record(int day, uint32_t pulses) {
    sim::TAccRecord r;
    r.pulses1 = pulses;
    r.counter1 = pulses / 10000.0;
    r.time = {0, 0, 0, uint8_t(day), 3, 26};
    r.order = uint16_t(day);
    return r;
}

class ChartModuleTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        archives.SetAccArchive(sim::kDailyArchive,
                               {Record(3, 1200), Record(2, 1100), Record(1, 1000)});
    }
    void TearDown() override {
        SetChartModuleLoader({});
        FormFixture::TearDown();
    }

    TAccumulationsTab& Tab() { return *Form().AccTab(); }

    void ReadDaily() {
        TMainForm& f = Form();
        f.PageControl->setCurrentWidget(f.AccTabSheet);
        Tab().AccPageControl->setCurrentWidget(Tab().AccDayTabSheet);
        f.archiveSelector = 1;
        f.RunOperation(OpReadAcc);
        QCoreApplication::processEvents();
    }

    void ShowChartView() {
        Tab().ViewButton(1, TAccumulationsTab::TAccView::Chart)->click();
        QCoreApplication::processEvents();
    }

    sim::TArchiveItems archives{simulator.Model()};
};

TEST_F(ChartModuleTest, QtChartsIsMappedOnlyOnceAChartIsShown) {
    SetChartModuleLoader(
        [](QString* error) { return LoadChartModuleFrom(KVT_MODULE_DIR "/", error); });
    Form().show();
    ReadDaily();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Mapped(QStringLiteral("libQt6Charts")));
    EXPECT_FALSE(Mapped(QString::fromLatin1(kChartViewModuleName)));

    ShowChartView();
    EXPECT_TRUE(Mapped(QStringLiteral("libQt6Charts")));
    EXPECT_TRUE(Mapped(QString::fromLatin1(kChartViewModuleName)));
    TChartPane* chart = Tab().Chart(1);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->Widget()->isVisible());
    // The records read before the chart existed: three days, two periods between them.
    EXPECT_EQ(chart->Series().periods.size(), 2);
    EXPECT_EQ(Tab().findChild<QLabel*>(QStringLiteral("AccChartMissing1")), nullptr);
}

// The module keeps its own copy of the text table: it has to ask the window's lookup, else its
// charts stay in English whatever the window speaks.
TEST_F(ChartModuleTest, TheModuleSpeaksTheWindowsLanguage) {
    SetChartModuleLoader(
        [](QString* error) { return LoadChartModuleFrom(KVT_MODULE_DIR "/", error); });
    ReadDaily();
    SetTextLookup([](const QString& key, const QString& text) {
        return key == QLatin1String("MainForm/AccChartReadingText")
                   ? QStringLiteral("Показание счётчика 1")
                   : text;
    });
    QTemporaryDir out;
    const QString svg = out.filePath("daily.svg");
    const TReportResult written = WriteReport(Form(), svg);
    SetTextLookup({});
    ASSERT_TRUE(written.Ok()) << written.detail.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Показание счётчика 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Counter 1 reading")));
}

TEST_F(ChartModuleTest, AMissingModuleSaysWhatIsMissingAndTheRestWorks) {
    QTemporaryDir empty;
    const std::string folder = empty.path().toStdString() + '/';
    SetChartModuleLoader([folder](QString* error) { return LoadChartModuleFrom(folder, error); });
    Form().show();
    ReadDaily();
    ShowChartView();

    EXPECT_EQ(Tab().Chart(1), nullptr);
    auto* missing = Tab().findChild<QLabel*>(QStringLiteral("AccChartMissing1"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isVisible());
    EXPECT_TRUE(missing->text().startsWith("The consumption charts could not be loaded: "))
        << missing->text().toStdString();
    EXPECT_TRUE(missing->text().contains(empty.path() + "/libkvt-nbiot-charts.so"))
        << missing->text().toStdString();

    // The grid has the records; a picture is refused with the same reason, a table is written.
    Tab().ViewButton(1, TAccumulationsTab::TAccView::Grid)->click();
    EXPECT_TRUE(Tab().sgAccDay->isVisible());
    QTemporaryDir out;
    const TReportResult picture = WriteReport(Form(), out.filePath("daily.png"));
    EXPECT_FALSE(picture.Ok());
    EXPECT_TRUE(picture.detail.startsWith("The consumption charts could not be loaded: "))
        << picture.detail.toStdString();
    EXPECT_FALSE(QFile::exists(out.filePath("daily.png")));
    EXPECT_TRUE(WriteReport(Form(), out.filePath("daily.csv")).Ok());
    QFile csv(out.filePath("daily.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The header and the three records.
    EXPECT_GE(csv.readAll().trimmed().count('\n'), 3);
}

TEST_F(ChartModuleTest, NoLoaderMeansABuildWithoutCharts) {
    SetChartModuleLoader({});
    QString error;
    EXPECT_EQ(ChartModule(&error), nullptr);
    EXPECT_EQ(error, "the program was built without them");
}

} // namespace
