#include "core/files/XlsxWriter.h"

#include "core/files/AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include <xlsxwriter.h>

namespace {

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

    std::vector<lxw_format*> formats;
    for (const TSheetStyle& style : sheet.styles)
        formats.push_back(MakeFormat(book, style));
    const auto formatOf = [&](int style) { return style < 0 ? nullptr : formats[size_t(style)]; };

    if (sheet.columns.size() > size_t(kXlsxMaxColumns))
        return Fail(TReportStatus::TooLarge, QStringLiteral("too many columns"));
    for (size_t c = 0; c < sheet.columns.size(); ++c) {
        const TSheetColumn& column = sheet.columns[c];
        if (column.width <= 0 && column.style < 0) continue;
        const double width = column.width <= 0 ? LXW_DEF_COL_WIDTH : column.width;
        if (lxw_error e =
                worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width, formatOf(column.style)))
            return Fail(TReportStatus::BuildFailed, QStringLiteral("column"), e);
    }
    for (const auto& [row, height] : sheet.rowHeightsPt)
        if (lxw_error e = worksheet_set_row(ws, lxw_row_t(row), height, nullptr))
            return Fail(TReportStatus::BadInput, QStringLiteral("row height"), e);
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
    if (sheet.frozenRows > 0) worksheet_freeze_panes(ws, lxw_row_t(sheet.frozenRows), 0);
    return TReportResult::Success();
}

} // namespace

TReportResult BuildXlsxWorkbook(const TSheet& sheet, QByteArray* file) {
    // libxlsxwriter only writes to a named file: let it write a scratch copy, then take the
    // bytes, so the target is still replaced in one step.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Fail(TReportStatus::CannotCreate, QStringLiteral("no scratch folder"));
    const QString scratchPath = scratch.filePath(QStringLiteral("report.xlsx"));

    lxw_workbook* book = workbook_new(QFile::encodeName(scratchPath).constData());
    if (book == nullptr)
        return Fail(TReportStatus::BuildFailed, QStringLiteral("cannot start the workbook"));
    const TReportResult filled = FillWorkbook(book, sheet);
    const lxw_error closed = workbook_close(book); // frees the workbook in every case
    if (!filled.Ok()) return filled;
    if (closed != LXW_NO_ERROR)
        return Fail(TReportStatus::BuildFailed, QStringLiteral("cannot write the workbook"),
                    closed);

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
