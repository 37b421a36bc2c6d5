/*
 * Streams a report's rows into a .txt, .csv or .xls file, with .xlsx handed to the module writer.
 * The text writer reads the source twice, first to size its columns, then to write; the .csv
 * writer writes as it reads; the .xls writer gathers a table and reuses the table writer.
 * TChunkedFile's recorded failure lets each writer tell a failed write from a source that stopped
 * by itself.
 */
#include "core/files/ReportStream.h"

#include "core/files/SpreadsheetReport.h"
#include "core/files/TextReport.h"
#include "core/files/XlsWriter.h"
#include "core/files/XlsxModule.h"
#include "core/text/WholeFile.h"

#include <algorithm>
#include <vector>

namespace {

// Bytes gathered before they go to the file.
constexpr qsizetype kChunk = 1 << 16;

// A failure to open is reported as CannotCreate and any later one as WriteFailed, with the
// system's reason kept as the detail.
TReportResult FromWrite(const TFileWrite& written) {
    if (written.Ok()) return TReportResult::Success();
    return TReportResult::Failure(written.failure == TFileWrite::Failure::Create
                                      ? TReportStatus::CannotCreate
                                      : TReportStatus::WriteFailed,
                                  written.reason);
}

TReportResult SourceStopped() {
    return TReportResult::Failure(TReportStatus::Stopped, QStringLiteral("stopped"));
}

// The new file and the bytes not yet written to it.
struct TChunkedFile {
    TWholeFileWriter file;
    QByteArray pending;
    TFileWrite failure;

    // Bytes collect in pending until at least kChunk of them wait; only then is the whole buffer
    // written, so most rows cost no write call.
    bool Add(const QByteArray& bytes) {
        pending += bytes;
        if (pending.size() < kChunk) return true;
        return Flush();
    }
    bool Flush() {
        if (pending.isEmpty()) return true;
        // pending is cleared even when the write fails; the failure stays in failure for the
        // caller to report.
        failure = file.Write(pending);
        pending.clear();
        return failure.Ok();
    }
};

TReportResult WriteTextStream(const TReportSource& source, const QString& path) {
    std::vector<qsizetype> widths(size_t(source.headers.size()), 0);
    // First pass: each row widens its columns to its longest trimmed text plus 3, as the table
    // writer does, and a row longer than the header adds columns.
    const auto widen = [&widths](const QStringList& cells) {
        if (widths.size() < size_t(cells.size())) widths.resize(size_t(cells.size()), 0);
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], cells[c].trimmed().size() + 3);
        return true;
    };
    widen(source.headers);
    for (qsizetype& w : widths)
        w = std::max<qsizetype>(w, 3);
    if (!source.rows(widen)) return SourceStopped();

    TChunkedFile out;
    if (TFileWrite opened = out.file.Open(path); !opened.Ok()) return FromWrite(opened);
    const auto line = [&out](const QString& text) {
        return out.Add(TextReportBytes(text + QStringLiteral("\r\n")));
    };
    // The two leading bytes go into pending first so they precede the title; nothing is written
    // yet.
    out.pending = QByteArray("\xFF\xFE");
    line(source.title);
    line(QString());
    line(TextReportBorder(widths, '-'));
    line(TextReportRow(widths, source.headers));
    line(TextReportBorder(widths, '='));
    // The five heading lines are checked once, through failure, rather than one by one.
    if (!out.failure.Ok()) return FromWrite(out.failure);
    // Second pass. A write failure makes take answer false, which stops the source; failure then
    // tells that case from the source stopping by itself.
    if (!source.rows([&](const QStringList& row) { return line(TextReportRow(widths, row)); }))
        return out.failure.Ok() ? SourceStopped() : FromWrite(out.failure);
    if (!line(TextReportBorder(widths, '-')) || !out.Flush()) return FromWrite(out.failure);
    return FromWrite(out.file.Finish());
}

TReportResult WriteCsvStream(const TReportSource& source, const QString& path,
                             const TCsvStyle& style) {
    TChunkedFile out;
    if (TFileWrite opened = out.file.Open(path); !opened.Ok()) return FromWrite(opened);
    // Every data row is padded to at least the header's column count; a longer row keeps its extra
    // cells.
    const int columns = int(source.headers.size());
    out.pending = QByteArray("\xEF\xBB\xBF");
    out.Add(CsvRecord(source.headers, columns, style).toUtf8());
    if (!source.rows([&](const QStringList& row) {
            return out.Add(
                CsvRecord(row, std::max(columns, int(row.size())), style, source.textColumns)
                    .toUtf8());
        }))
        return out.failure.Ok() ? SourceStopped() : FromWrite(out.failure);
    if (!out.Flush()) return FromWrite(out.failure);
    return FromWrite(out.file.Finish());
}

TReportResult WriteXlsStream(const TReportSource& source, const QString& path) {
    // The workbook's layout needs every row before its first byte; the format's own limit keeps
    // that small.
    TReportTable table;
    table.title = source.title;
    table.headers = source.headers;
    table.textColumns = source.textColumns;
    bool tooLarge = false;
    const bool whole = source.rows([&](const QStringList& row) {
        // Data rows are capped at the format's row limit less the three rows above the data; the
        // next row sets tooLarge and answers false, which stops the source.
        if (table.rows.size() >= kXlsMaxRows - kReportFirstDataRow) return !(tooLarge = true);
        table.rows << row;
        return true;
    });
    // Checked before whole, since a source stopped this way also returns false.
    if (tooLarge)
        return TReportResult::Failure(TReportStatus::TooLarge, QStringLiteral("too many rows"));
    if (!whole) return SourceStopped();
    return WriteXlsReport(table, path);
}

} // namespace

int ReportPasses(TReportFormat format) {
    return format == TReportFormat::Text ? 2 : 1;
}

TReportResult WriteReportStream(const TReportSource& source, const QString& path,
                                const TCsvStyle& csvStyle) {
    switch (ReportFormatOf(path)) {
    case TReportFormat::Xls:
        return WriteXlsStream(source, path);
    case TReportFormat::Xlsx:
        return WriteXlsxStream(source, path);
    case TReportFormat::Csv:
        return WriteCsvStream(source, path, csvStyle);
    case TReportFormat::Text:
        break;
    }
    return WriteTextStream(source, path);
}
