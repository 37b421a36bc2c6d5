#pragma once
// A report too large to hold: its rows come from a source, one at a time, and go to the file as
// they come, in the format the file's extension names and in the same layout as the report
// tables' writers give (ReportFile.h). The file is whole or not there: a source that stops, or a
// write that fails, leaves nothing new behind and the old file as it was.

#include "core/files/CsvReport.h"
#include "core/files/ReportFile.h"
#include "core/files/ReportResult.h"

#include <QString>
#include <QStringList>
#include <functional>

struct TReportSource {
    QString title;
    QStringList headers;
    QList<int> textColumns; // as TReportTable's
    // Hands every row to `take`, in order, and returns true; false when it stopped before its
    // end. `take` answering false (the file could not take the row) stops it too. Called once
    // for each pass the format needs (ReportPasses).
    std::function<bool(const std::function<bool(const QStringList& row)>& take)> rows;
};

// How many times a report of this format reads its rows: the text report learns its columns'
// widths first, the others write as they read.
int ReportPasses(TReportFormat format);

// The .xls format holds 65 536 rows: its report is built whole, never longer than that, and a
// source with more rows is refused as too large once they come.
TReportResult WriteReportStream(const TReportSource& source, const QString& path,
                                const TCsvStyle& csvStyle = CurrentCsvStyle());
