/*
 * Renders an accumulation archive's consumption chart into an in-memory PNG or SVG and hands the
 * bytes to SaveFileAtomically. The series is built from the archive's raw bytes and the title is
 * taken from the archive's report. The chart comes from NewConsumptionChart at the fixed
 * kChartFileSize, inside a local scene that owns it, and Draw lays it out and paints it the same
 * way for both formats.
 */
#include "views/charts/ChartFile.h"

#include "core/files/ArchiveReport.h"
#include "core/files/AtomicFile.h"
#include "core/files/ChartFormat.h"
#include "core/session/AccSeries.h"
#include "core/session/ArchiveRecords.h"
#include "views/charts/ConsumptionChart.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// Lays the chart out at the picture's size and draws it onto `device`.
void Draw(QGraphicsScene& scene, QChart* chart, QPaintDevice* device) {
    // Sets the geometry, activates the layout and delivers posted events before painting, so that
    // the axes and series are already placed for this size when the scene is rendered.
    const QRectF area(QPointF(0, 0), QSizeF(kChartFileSize));
    chart->setGeometry(area);
    if (chart->layout() != nullptr) chart->layout()->activate();
    QCoreApplication::sendPostedEvents();
    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing);
    // White goes under the chart, so the pixels of the freshly made ARGB32 image, whose contents
    // start out undefined, end up opaque.
    painter.fillRect(area, Qt::white);
    scene.render(&painter, area, area);
}

} // namespace

TReportResult WriteChartFile(const TArchiveRecords& records, int kind, const QString& path) {
    const TChartFormat format = ChartFormatOf(path);
    if (kind < 1 || kind > 3 || format == TChartFormat::None)
        return TReportResult::Failure(TReportStatus::BadInput, QStringLiteral("no chart"));
    // Kind 1 to 3 indexes the archive's arrays from 0; for example, kind 2 gives k = 1.
    const size_t k = size_t(kind - 1);
    const TAccSeries series =
        AccumulationSeries(records.accBytes[k], kind, records.accWithWeight[k]);
    const QString title = AccumulationReport(records, kind).title;
    const QFont font = QApplication::font();

    QGraphicsScene scene; // owns the chart
    QChart* chart = NewConsumptionChart(series, title, font,
                                        PeriodLabelStep(series, font, kChartFileSize.width()));
    scene.addItem(chart);
    scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(kChartFileSize)));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // If the PNG fails to encode, the whole write fails and nothing is saved.
    if (format == TChartFormat::Png) {
        QImage image(kChartFileSize, QImage::Format_ARGB32);
        Draw(scene, chart, &image);
        if (!image.save(&buffer, "PNG"))
            return TReportResult::Failure(TReportStatus::BuildFailed, QStringLiteral("png"));
    } else {
        QSvgGenerator svg;
        // The SVG generator paints into the same buffer, and its view box equals the pixel size,
        // so the drawing matches the PNG.
        svg.setOutputDevice(&buffer);
        svg.setSize(kChartFileSize);
        svg.setViewBox(QRect(QPoint(0, 0), kChartFileSize));
        svg.setTitle(title);
        Draw(scene, chart, &svg);
    }
    // The file on disk changes only here, once the whole picture is in the buffer.
    return SaveFileAtomically(path, buffer.data());
}
