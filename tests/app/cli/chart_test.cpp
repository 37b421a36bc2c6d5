// The command line's chart export as a script meets it: the built program run against the
// simulated module writes the accumulation chart as .png or .svg, and only that command loads
// the drawing libraries.

#include "sim/ArchiveItems.h"
#include "sim/DemoModule.h"
#include "sim/ModuleSimulator.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TRun = TProgramRun;

class CliChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(simulator.IsValid());
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    TRun Run(QStringList words, const QProcessEnvironment& env = {}) {
        return RunCliOnPort(QStringLiteral(KVT_PROGRAM),
                            QString::fromStdString(simulator.DevicePath()), dir.path(), words,
                            {QStringLiteral("--settings"), Path("settings.xml")}, env);
    }

    QTemporaryDir dir;
    sim::TModuleSimulator simulator;
    sim::TDemoModule demo{simulator.Model()};
};

// Shapes the SVG fills with `colour` (such as "#2b6cb0").
int ShapesFilledWith(const QString& svg, const QString& colour) {
    const QRegularExpression group(QStringLiteral("<g fill=\"%1\"[^>]*>(.*?)</g>").arg(colour),
                                   QRegularExpression::DotMatchesEverythingOption);
    int shapes = 0;
    for (auto it = group.globalMatch(svg); it.hasNext();) {
        const QString inside = it.next().captured(1);
        shapes +=
            int(inside.count(QStringLiteral("<rect")) + inside.count(QStringLiteral("<path")) +
                inside.count(QStringLiteral("<polygon")));
    }
    return shapes;
}

TEST_F(CliChartTest, PngOfTheDailyArchiveHasTheSizeAndIsNotBlank) {
    const TRun run = Run({QStringLiteral("read-archive"), QStringLiteral("daily"),
                          QStringLiteral("--out"), Path("daily.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, QStringLiteral("Operation completed\n"));
    QImage image(Path("daily.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 720));
    // Bars of counter 1 among many other colours: not a blank or single-colour picture.
    QSet<QRgb> colours;
    int counter1 = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            counter1 += qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == qRgb(0x2B, 0x6C, 0xB0);
        }
    EXPECT_GT(colours.size(), 20);
    EXPECT_GT(counter1, 500);
}

TEST_F(CliChartTest, SvgHoldsOneBarPerPeriod) {
    // The demo's monthly records hold one period fewer than records: the newest month is still
    // running.
    const TRun run =
        Run({QStringLiteral("read-archive"), QStringLiteral("monthly"),
             QStringLiteral("--no-weight"), QStringLiteral("--out"), Path("monthly.svg")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(Path("monthly.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    const TRun text = Run(
        {QStringLiteral("read-archive"), QStringLiteral("monthly"), QStringLiteral("--no-weight")});
    ASSERT_EQ(text.exitCode, 0);
    // The text report: title, empty line, border, header, border, the records, border.
    const int records = int(text.out.count(QLatin1Char('\n'))) - 6;
    ASSERT_GT(records, 2);
    EXPECT_TRUE(svg.contains(QStringLiteral("<title>Accumulations - Monthly ([ ] With pulse "
                                            "weight) - module 00000001, counters in "
                                            "pulses</title>")))
        << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("Consumption, pulses")));
    // One bar of counter 1 per period, and its key in the legend.
    EXPECT_EQ(ShapesFilledWith(svg, QStringLiteral("#2b6cb0")), records - 1 + 1);
}

TEST_F(CliChartTest, OnlyTheChartExportLoadsTheDrawingLibraries) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const TRun ports = Run({QStringLiteral("ports")}, env);
    EXPECT_EQ(ports.exitCode, 0);
    EXPECT_FALSE(ports.err.contains(QStringLiteral("libQt6Gui.so")));
    EXPECT_FALSE(ports.err.contains(QStringLiteral("libQt6Charts.so")));
    const TRun text = Run({QStringLiteral("read-archive"), QStringLiteral("yearly"),
                           QStringLiteral("--out"), Path("yearly.csv")},
                          env);
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_FALSE(text.err.contains(QStringLiteral("libQt6Widgets.so")));
    const TRun chart = Run({QStringLiteral("read-archive"), QStringLiteral("yearly"),
                            QStringLiteral("--out"), Path("yearly.svg")},
                           env);
    EXPECT_EQ(chart.exitCode, 0);
    EXPECT_TRUE(chart.err.contains(QStringLiteral("libQt6Charts.so")));
}

TEST_F(CliChartTest, AChartThatCannotBeWrittenIsNotSaved) {
    const TRun run = Run({QStringLiteral("read-archive"), QStringLiteral("daily"),
                          QStringLiteral("--out"), Path("missing/daily.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("Error: File not saved: ") +
                                 Path("missing/daily.png") +
                                 QStringLiteral(": No such file or directory\n")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("missing/daily.png")));
}

// An event archive has no chart: a picture's name is refused before anything is sent, with the
// extensions it takes, and no file is made.
TEST_F(CliChartTest, AnEventArchiveRefusesAPictureName) {
    const TRun run = Run({QStringLiteral("read-archive"), QStringLiteral("event-archive"),
                          QStringLiteral("--out"), Path("events.png")});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("--out takes .txt .xls .xlsx .csv")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("events.png")));
}

} // namespace
