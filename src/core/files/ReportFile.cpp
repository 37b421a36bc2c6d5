/*
 * Maps a file name's extension to a report format and hands the whole table to that format's
 * writer; .csv files go out in the current CSV style.
 */
#include "core/files/ReportFile.h"

#include "core/files/CsvReport.h"
#include "core/files/SpreadsheetReport.h"
#include "core/files/TextReport.h"

#include <QFileInfo>

TReportFormat ReportFormatOf(const QString& path) {
    // The suffix is what follows the last dot: "out.tar.CSV" gives "CSV", which matches Csv; a
    // name without a dot gives an empty suffix and so Text.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) return TReportFormat::Xls;
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return TReportFormat::Xlsx;
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) return TReportFormat::Csv;
    return TReportFormat::Text;
}

TReportResult WriteReportFile(const TReportTable& table, const QString& path) {
    switch (ReportFormatOf(path)) {
    case TReportFormat::Xls:
        return WriteXlsReport(table, path);
    case TReportFormat::Xlsx:
        return WriteXlsxReport(table, path);
    case TReportFormat::Csv:
        return WriteCsvReport(table, path, CurrentCsvStyle());
    case TReportFormat::Text:
        break;
    }
    return WriteTextReport(table, path);
}
