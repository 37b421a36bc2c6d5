// Time and size of the spreadsheet and text reports for a 10 000-row event archive.

#include "core/files/CsvReport.h"
#include "core/files/ReportTable.h"
#include "core/files/SpreadsheetReport.h"
#include "core/files/TextReport.h"
#include "core/files/XlsWriter.h"
#include "core/files/XlsxWriter.h"

#include <QByteArray>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// Field values cycle with i, so every build gives the same table with no randomness. For i = 30
// the date is 03-07-2024 06:30:00 and the code is 3. Odd rows get a flag mark and even rows an
// empty cell.
TReportTable ArchiveTable(int rows) {
    TReportTable t;
    t.title = QStringLiteral("События - Архив");
    t.headers = {QStringLiteral("№"), QStringLiteral("Дата и время"), QStringLiteral("Флаг"),
                 QStringLiteral("Код"), QStringLiteral("Событие")};
    for (int i = 1; i <= rows; ++i)
        t.rows << QStringList{
            QString::number(i),
            QStringLiteral("%1-%2-2024 %3:%4:00")
                .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                .arg(i % 24, 2, 10, QLatin1Char('0'))
                .arg(i % 60, 2, 10, QLatin1Char('0')),
            i % 2 ? QStringLiteral("●") : QString(), QString::number(i % 28 + 1),
            QStringLiteral("Событие %1 (%2)").arg(i % 28 + 1).arg(i % 256, 2, 16)};
    return t;
}

// Taking the fastest of five runs keeps a single slow run, for example one delayed by other load
// on the machine, out of the figure.
void Measure(const char* name, const std::function<QByteArray()>& build) {
    constexpr int kRuns = 5;
    double best = 1e9;
    qsizetype size = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Only the size of the last run is kept and printed.
        size = build().size();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("%-22s %9.1f ms (best of %d) %10lld bytes\n", name, best, kRuns,
                static_cast<long long>(size));
}

} // namespace

int main() {
    constexpr int kRows = 10000;
    const TReportTable table = ArchiveTable(kRows);
    std::printf("report of %d rows x %d columns\n", kRows, table.ColumnCount());
    // Both spreadsheet timings include laying out the sheet, not only writing the file.
    Measure("layout + .xls", [&] {
        QByteArray file;
        BuildXlsWorkbook(BuildReportSheet(table), &file);
        return file;
    });
    Measure("layout + .xlsx", [&] {
        QByteArray file;
        // The .xlsx layout is built with TSheetValues::Numbers and the .xls one with the default,
        // so the two timings cover different layouts.
        BuildXlsxWorkbook(BuildReportSheet(table, TSheetValues::Numbers), &file);
        return file;
    });
    // The text and CSV reports are built from the table directly, with no sheet layout step.
    Measure("text (UTF-16)", [&] { return BuildTextReport(table); });
    Measure("csv (UTF-8)", [&] { return BuildCsvReport(table); });
    return 0;
}
