/*
 * Builds .xlsx files with libxlsxwriter in two ways. WriteXlsxFile takes a whole TSheet:
 * FillWorkbook adds formats, columns, rows and cells to a workbook written to a scratch file, the
 * bytes are read back, and SaveFileAtomically replaces the target. WriteXlsxReportStream instead
 * writes rows as a TReportSource delivers them, in the library's constant-memory mode, and copies
 * the scratch file to the target in chunks. In both, every library call runs while a TCNumbers is
 * alive. After each successful workbook_new, CloseWorkbook runs whatever the filling returned.
 */
#include "core/files/XlsxWriter.h"

#include "core/files/AtomicFile.h"
#include "core/files/ReportStream.h"
#include "core/files/SpreadsheetReport.h"
#include "core/text/WholeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#ifndef Q_OS_WIN
#include <locale.h>
#endif

#include <xlsxwriter.h>

namespace {

// libxlsxwriter writes every number (cell values, widths, heights, margins, font sizes) with the
// C library's printf, in whatever numeric locale the process has: Qt takes the user's at start,
// and a Russian one gives "522,907", which a spreadsheet reads as 522. While a workbook is made,
// its thread formats numbers the C way; the rest of the program keeps its locale.
class TCNumbers {
public:
    // On POSIX only this thread's locale changes, through uselocale; if newlocale fails, nothing
    // is switched and the destructor does nothing. On Windows the thread enters per-thread locale
    // mode before LC_NUMERIC changes, so setlocale affects only this thread.
    TCNumbers() {
#ifndef Q_OS_WIN
        // A plain C locale of its own: glibc's newlocale over a copy of a mixed locale leaks
        // the composite name it builds, and the writer needs nothing of the user's locale.
        own = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (own != locale_t(nullptr)) previous = ::uselocale(own);
#else
        previousMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        // A null result from setlocale is later restored as "C".
        saved = current != nullptr ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
#endif
    }
    // Undoes the constructor in reverse order: the previous locale is reinstated before the owned
    // one is freed, and LC_NUMERIC is restored while per-thread mode is still on.
    ~TCNumbers() {
#ifndef Q_OS_WIN
        if (own != locale_t(nullptr)) {
            ::uselocale(previous);
            ::freelocale(own);
        }
#else
        std::setlocale(LC_NUMERIC, saved.c_str());
        _configthreadlocale(previousMode);
#endif
    }
    // A copy would restore and free the same locale a second time.
    TCNumbers(const TCNumbers&) = delete;
    TCNumbers& operator=(const TCNumbers&) = delete;

private:
#ifndef Q_OS_WIN
    locale_t own = locale_t(nullptr);
    locale_t previous = locale_t(nullptr);
#else
    int previousMode = 0;
    std::string saved;
#endif
};

// General maps to LXW_ALIGN_NONE, though MakeFormat calls this only for the other three.
uint8_t AlignOf(THorAlign align) {
    switch (align) {
    case THorAlign::Left:
        return LXW_ALIGN_LEFT;
    case THorAlign::Center:
        return LXW_ALIGN_CENTER;
    case THorAlign::Right:
        return LXW_ALIGN_RIGHT;
    case THorAlign::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

// The format belongs to the workbook. Font size is twips / 20, so 240 gives 12 pt. With both
// textFormat and numberFormat set, the later call wins and numberFormat applies.
lxw_format* MakeFormat(lxw_workbook* book, const TSheetStyle& style) {
    lxw_format* format = workbook_add_format(book);
    format_set_font_name(format, style.font.name.toUtf8().constData());
    format_set_font_size(format, style.font.heightTwips / 20.0);
    if (style.font.bold) format_set_bold(format);
    if (style.font.underline) format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.textFormat) format_set_num_format(format, "@");
    if (!style.numberFormat.isEmpty())
        format_set_num_format(format, style.numberFormat.toUtf8().constData());
    if (style.hAlign != THorAlign::General) format_set_align(format, AlignOf(style.hAlign));
    if (style.borders & BorderLeft) format_set_left(format, LXW_BORDER_THIN);
    if (style.borders & BorderRight) format_set_right(format, LXW_BORDER_THIN);
    if (style.borders & BorderTop) format_set_top(format, LXW_BORDER_THIN);
    if (style.borders & BorderBottom) format_set_bottom(format, LXW_BORDER_THIN);
    return format;
}

// With an error code, "cell" becomes "cell: " followed by lxw_strerror's text.
TReportResult Fail(TReportStatus status, const QString& what, lxw_error error = LXW_NO_ERROR) {
    QString detail = what;
    if (error != LXW_NO_ERROR)
        detail += QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(error));
    return TReportResult::Failure(status, detail);
}

// Fills the workbook; the caller closes it in every case.
TReportResult FillWorkbook(lxw_workbook* book, const TSheet& sheet) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
    if (ws == nullptr) return Fail(TReportStatus::BadInput, QStringLiteral("invalid sheet name"));

    // formats[i] serves sheet.styles[i]; formatOf of a negative style gives null, the library's
    // default format.
    std::vector<lxw_format*> formats;
    for (const TSheetStyle& style : sheet.styles)
        formats.push_back(MakeFormat(book, style));
    const auto formatOf = [&](int style) { return style < 0 ? nullptr : formats[size_t(style)]; };

    if (sheet.columns.size() > size_t(kXlsxMaxColumns))
        return Fail(TReportStatus::TooLarge, QStringLiteral("too many columns"));
    for (size_t c = 0; c < sheet.columns.size(); ++c) {
        const TSheetColumn& column = sheet.columns[c];
        // Columns with neither width nor style keep the library's defaults; a styled column
        // without a width gets LXW_DEF_COL_WIDTH.
        if (column.width <= 0 && column.style < 0) continue;
        const double width = column.width <= 0 ? LXW_DEF_COL_WIDTH : column.width;
        if (lxw_error e =
                worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width, formatOf(column.style)))
            return Fail(TReportStatus::BuildFailed, QStringLiteral("column"), e);
    }
    for (const auto& [row, height] : sheet.rowHeightsPt)
        if (lxw_error e = worksheet_set_row(ws, lxw_row_t(row), height, nullptr))
            return Fail(TReportStatus::BadInput, QStringLiteral("row height"), e);
    // A number takes precedence over text, and an empty text gives a blank cell that keeps its
    // format. A string that is too long maps to TooLarge; any other library error maps to
    // BuildFailed.
    for (const auto& [at, cell] : sheet.cells) {
        if (at.first < 0 || at.first >= kXlsxMaxRows || at.second < 0 ||
            at.second >= kXlsxMaxColumns)
            return Fail(TReportStatus::TooLarge, QStringLiteral("cell outside the sheet"));
        if (cell.style >= int(formats.size()))
            return Fail(TReportStatus::BadInput, QStringLiteral("unknown style"));
        const lxw_row_t row = lxw_row_t(at.first);
        const lxw_col_t col = lxw_col_t(at.second);
        const lxw_error e =
            cell.number ? worksheet_write_number(ws, row, col, *cell.number, formatOf(cell.style))
            : cell.text.isEmpty()
                ? worksheet_write_blank(ws, row, col, formatOf(cell.style))
                : worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(),
                                         formatOf(cell.style));
        if (e != LXW_NO_ERROR)
            return Fail(e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED ? TReportStatus::TooLarge
                                                                  : TReportStatus::BuildFailed,
                        QStringLiteral("cell"), e);
    }
    // Freezes the first frozenRows rows and no columns.
    if (sheet.frozenRows > 0) worksheet_freeze_panes(ws, lxw_row_t(sheet.frozenRows), 0);
    return TReportResult::Success();
}

// Closes the workbook (which frees it in every case) after it was filled: the filling's
// failure first, then the closing's.
TReportResult CloseWorkbook(lxw_workbook* book, const TReportResult& filled) {
    // workbook_close always runs first, because it frees the workbook; a filling failure is then
    // reported ahead of any close error.
    const lxw_error closed = workbook_close(book);
    if (!filled.Ok()) return filled;
    if (closed != LXW_NO_ERROR)
        return Fail(TReportStatus::BuildFailed, QStringLiteral("cannot write the workbook"),
                    closed);
    return TReportResult::Success();
}

} // namespace

TReportResult BuildXlsxWorkbook(const TSheet& sheet, QByteArray* file) {
    // libxlsxwriter only writes to a named file: let it write a scratch copy, then take the
    // bytes, so the target is still replaced in one step.
    QTemporaryDir scratch;
    // The scratch folder and its file are deleted when scratch leaves scope, after the bytes are
    // read.
    if (!scratch.isValid())
        return Fail(TReportStatus::CannotCreate, QStringLiteral("no scratch folder"));
    const QString scratchPath = scratch.filePath(QStringLiteral("report.xlsx"));

    {
        // The C locale spans workbook_new to workbook_close, when the library writes its files,
        // and ends before the bytes are read back.
        const TCNumbers numbers;
        lxw_workbook* book = workbook_new(QFile::encodeName(scratchPath).constData());
        if (book == nullptr)
            return Fail(TReportStatus::BuildFailed, QStringLiteral("cannot start the workbook"));
        const TReportResult closed = CloseWorkbook(book, FillWorkbook(book, sheet));
        if (!closed.Ok()) return closed;
    }

    QFile written(scratchPath);
    if (!written.open(QIODevice::ReadOnly))
        return Fail(TReportStatus::BuildFailed, written.errorString());
    *file = written.readAll();
    return TReportResult::Success();
}

TReportResult WriteXlsxFile(const TSheet& sheet, const QString& path) {
    QByteArray file;
    if (const TReportResult built = BuildXlsxWorkbook(sheet, &file); !built.Ok()) return built;
    return SaveFileAtomically(path, file);
}

namespace {

// Room around the longest text, as the report's sheet leaves it.
constexpr double kStreamColumnPadding = 2;

// Fills the workbook from the source; the caller closes it in every case.
TReportResult FillReportStream(lxw_workbook* book, const TReportSource& source) {
    // A null worksheet is the library refusing the fixed report sheet name.
    lxw_worksheet* ws = workbook_add_worksheet(book, kReportSheetName.toUtf8().constData());
    if (ws == nullptr) return Fail(TReportStatus::BadInput, QStringLiteral("invalid sheet name"));
    // The same styles as BuildReportSheet gives the report.
    TSheetStyle column;
    column.textFormat = true;
    column.hAlign = THorAlign::Left;
    TSheetStyle title = column;
    title.font.heightTwips = 240;
    title.font.bold = true;
    title.font.underline = true;
    TSheetStyle data = column;
    data.borders = BorderAll;
    TSheetStyle header = data;
    header.font.bold = true;
    lxw_format* columnFormat = MakeFormat(book, column);
    lxw_format* titleFormat = MakeFormat(book, title);
    lxw_format* headerFormat = MakeFormat(book, header);
    lxw_format* dataFormat = MakeFormat(book, data);
    // One format is made per distinct number-format string, on first use; a thousand cells
    // formatted "0.00" share one. Numeric formats keep the data style's borders and alignment but
    // drop the text format.
    std::map<QString, lxw_format*> numberFormats;
    const auto numberFormat = [&](const QString& format) {
        lxw_format*& made = numberFormats[format];
        if (made == nullptr) {
            TSheetStyle numeric = data;
            numeric.textFormat = false;
            numeric.numberFormat = format;
            made = MakeFormat(book, numeric);
        }
        return made;
    };

    std::vector<double> widths;
    // widths[c] holds the widest text so far plus padding: an estimate of 10.3 gives ceil 11 + 2 =
    // 13. Empty texts extend the vector but never widen a column.
    const auto widen = [&widths](int c, const QString& text, const TSheetFont& font) {
        if (widths.size() <= size_t(c)) widths.resize(size_t(c) + 1, 0);
        if (!text.isEmpty())
            widths[size_t(c)] =
                std::max(widths[size_t(c)],
                         std::ceil(EstimatedTextWidth(text, font)) + kStreamColumnPadding);
    };
    // The title row is as high as its font needs.
    if (lxw_error e =
            worksheet_set_row(ws, kReportTitleRow,
                              std::ceil(title.font.heightTwips / 20.0 * 1.3125 * 4) / 4, nullptr))
        return Fail(TReportStatus::BuildFailed, QStringLiteral("row height"), e);
    // An empty text still gets a blank cell with the format, so empty cells keep their borders.
    const auto write = [&](lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format) {
        return text.isEmpty()
                   ? worksheet_write_blank(ws, row, col, format)
                   : worksheet_write_string(ws, row, col, text.toUtf8().constData(), format);
    };
    if (lxw_error e = write(kReportTitleRow, 0, source.title, titleFormat))
        return Fail(TReportStatus::BuildFailed, QStringLiteral("title"), e);
    widen(0, source.title, title.font);
    // Headers are trimmed, and the header count is the fewest cells any data row receives.
    const int columns = int(source.headers.size());
    for (int c = 0; c < columns; ++c) {
        const QString text = source.headers[c].trimmed();
        if (lxw_error e = write(kReportHeaderRow, lxw_col_t(c), text, headerFormat))
            return Fail(TReportStatus::BuildFailed, QStringLiteral("header"), e);
        widen(c, text, header.font);
    }

    TReportResult failure = TReportResult::Success();
    int row = kReportFirstDataRow;
    // Rows arrive one per call, in order, as constant-memory mode needs; returning false stops the
    // source. A failure is kept in failure, since the callback can only return a bool.
    const bool whole = source.rows([&](const QStringList& cells) {
        if (row >= kXlsxMaxRows) {
            failure = Fail(TReportStatus::TooLarge, QStringLiteral("too many rows"));
            return false;
        }
        // Short rows are padded with blank bordered cells and long rows add columns: with 3
        // headers, a 1-cell row writes columns 0 to 2 and a 5-cell row writes columns 0 to 4.
        const int count = std::max(columns, int(cells.size()));
        for (int c = 0; c < count; ++c) {
            const QString text = c < cells.size() ? cells[c].trimmed() : QString();
            // Columns in textColumns skip number and date detection. Otherwise a number wins over
            // a date, and a date is written as its serial with its own format.
            const bool texts = source.textColumns.contains(c);
            const std::optional<double> number = texts ? std::nullopt : SheetNumber(text);
            const std::optional<TSheetDate> date = number || texts ? std::nullopt : SheetDate(text);
            lxw_error e = LXW_NO_ERROR;
            if (number)
                e = worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(c), *number,
                                           numberFormat(SheetNumberFormat(text)));
            else if (date)
                e = worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(c), date->serial,
                                           numberFormat(date->format));
            else
                e = write(lxw_row_t(row), lxw_col_t(c), text, dataFormat);
            if (e != LXW_NO_ERROR) {
                failure =
                    Fail(e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED ? TReportStatus::TooLarge
                                                                   : TReportStatus::BuildFailed,
                         QStringLiteral("cell"), e);
                return false;
            }
            // The width counts the trimmed source text, for numbers and dates too.
            widen(c, text, data.font);
        }
        ++row;
        return true;
    });
    // This is checked before whole, so a recorded failure such as the row limit is what the caller
    // sees.
    if (!failure.Ok()) return failure;
    if (!whole) return TReportResult::Failure(TReportStatus::Stopped, QStringLiteral("stopped"));

    // The columns are known only now; the library writes them ahead of the rows at the end.
    widths.resize(size_t(std::max(columns, std::max(int(widths.size()), 1))), 0);
    // widths has at least one entry and at least one per header, so a title-only report gives one
    // column. A column whose texts were all empty gets LXW_DEF_COL_WIDTH, and every column gets
    // the left-aligned text format.
    for (size_t c = 0; c < widths.size(); ++c)
        if (lxw_error e =
                worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c),
                                     widths[c] <= 0 ? LXW_DEF_COL_WIDTH : widths[c], columnFormat))
            return Fail(TReportStatus::BuildFailed, QStringLiteral("column"), e);
    // Everything above the first data row stays in view while scrolling.
    worksheet_freeze_panes(ws, kReportFirstDataRow, 0);
    return TReportResult::Success();
}

} // namespace

// The rows are never all held in memory: constant-memory mode keeps row data in temporary files in
// the scratch folder, and the result is copied in pieces.
TReportResult WriteXlsxReportStream(const TReportSource& source, const QString& path) {
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Fail(TReportStatus::CannotCreate, QStringLiteral("no scratch folder"));
    const QString scratchPath = scratch.filePath(QStringLiteral("report.xlsx"));
    const QByteArray scratchFolder = QFile::encodeName(scratch.path());

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // tmpdir points into scratchFolder's bytes, which are declared before the block that closes
    // the workbook and so outlive it.
    options.tmpdir = const_cast<char*>(scratchFolder.constData());
    {
        // The rows' source runs meanwhile; its numbers come out alike in either locale.
        const TCNumbers numbers;
        lxw_workbook* book = workbook_new_opt(QFile::encodeName(scratchPath).constData(), &options);
        if (book == nullptr)
            return Fail(TReportStatus::BuildFailed, QStringLiteral("cannot start the workbook"));
        const TReportResult closed = CloseWorkbook(book, FillReportStream(book, source));
        if (!closed.Ok()) return closed;
    }

    // The scratch copy goes to the target's place piece by piece, whole or not at all.
    QFile written(scratchPath);
    if (!written.open(QIODevice::ReadOnly))
        return Fail(TReportStatus::BuildFailed, written.errorString());
    TWholeFileWriter out;
    TFileWrite step = out.Open(path);
    while (step.Ok() && !written.atEnd()) {
        // 65536 bytes are copied at a time; an empty chunk with a device error ends the copy as
        // BuildFailed.
        const QByteArray chunk = written.read(1 << 16);
        if (chunk.isEmpty() && written.error() != QFileDevice::NoError)
            return Fail(TReportStatus::BuildFailed, written.errorString());
        step = out.Write(chunk);
    }
    if (step.Ok()) step = out.Finish();
    if (step.Ok()) return TReportResult::Success();
    // A failure to create the target maps to CannotCreate and any later one to WriteFailed, each
    // with the writer's reason.
    return TReportResult::Failure(step.failure == TFileWrite::Failure::Create
                                      ? TReportStatus::CannotCreate
                                      : TReportStatus::WriteFailed,
                                  step.reason);
}
