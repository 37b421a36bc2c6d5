/*
 * Turns one TSheet into the bytes of an .xls workbook. BuildXlsWorkbookStream first checks the
 * sheet with CheckSheet and gathers the distinct cell texts into a shared-string table. It then
 * writes BIFF records into a TBiffStream in a fixed order: the globals (fonts from TFontTable, the
 * XF table, BOUNDSHEET, the strings), then the sheet's own BOF, columns, dimensions, rows and
 * cells in blocks of 32, window settings and EOF. BOUNDSHEET's offset field is written as zero and
 * patched once the sheet's BOF position is known. BuildXlsWorkbook wraps the stream in a compound
 * file, and WriteXlsFile saves it through SaveFileAtomically.
 */
#include "core/files/XlsWriter.h"

#include "core/files/AtomicFile.h"
#include "core/files/Biff.h"
#include "core/files/CompoundFile.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// XF 0 is the Normal style, 1 to 14 the other built-in styles, 15 the default cell format;
// the sheet's own styles follow.
constexpr uint16_t kDefaultCellXf = 15;
// Sheet style i becomes XF 16 + i, which XfOf relies on, so WriteXfTable must write exactly 16 XFs
// before the sheet's styles.
constexpr uint16_t kFirstSheetXf = 16;
constexpr uint16_t kTextFormat = 49; // built-in number format "@"
constexpr uint8_t kBlack = 8;        // colour index of black in the built-in palette
// Width of a column that has a style but no width, in the units WriteColumns makes by multiplying
// column.width by 256.
constexpr uint16_t kDefaultColumnWidth = 2340;
constexpr qsizetype kMinStreamSize = 4096;

// Returns an empty string for a valid name, else the first broken rule. For example "Q1/Q2" fails
// on '/', "'Data" fails on its leading apostrophe, and a 32-character name fails on length.
QString InvalidSheetNameReason(const QString& name) {
    if (name.isEmpty() || name.size() > kXlsMaxSheetName)
        return QStringLiteral("sheet name must have 1 to %1 characters").arg(kXlsMaxSheetName);
    for (QChar ch : QStringLiteral(":\\/?*[]"))
        if (name.contains(ch)) return QStringLiteral("sheet name holds '%1'").arg(ch);
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("sheet name begins or ends with an apostrophe");
    return QString();
}

// Checks every limit before any record is written, so a failing sheet yields no bytes; the first
// problem found decides the status. Negative styles are allowed and mean the default cell XF, and
// frozenRows 0 means no frozen pane.
TReportResult CheckSheet(const TSheet& sheet) {
    if (const QString reason = InvalidSheetNameReason(sheet.name); !reason.isEmpty())
        return TReportResult::Failure(TReportStatus::BadInput, reason);
    if (sheet.columns.size() > size_t(kXlsMaxColumns))
        return TReportResult::Failure(TReportStatus::TooLarge, QStringLiteral("too many columns"));
    // !(height > 0) rejects zero, negative and NaN heights alike, since any comparison with NaN is
    // false.
    for (const auto& [row, height] : sheet.rowHeightsPt)
        if (row < 0 || row >= kXlsMaxRows || !(height > 0))
            return TReportResult::Failure(TReportStatus::BadInput,
                                          QStringLiteral("bad row height"));
    if (sheet.frozenRows < 0 || sheet.frozenRows >= kXlsMaxRows)
        return TReportResult::Failure(TReportStatus::BadInput, QStringLiteral("bad frozen rows"));
    for (const auto& [at, cell] : sheet.cells) {
        if (at.first < 0 || at.first >= kXlsMaxRows || at.second < 0 || at.second >= kXlsMaxColumns)
            return TReportResult::Failure(TReportStatus::TooLarge,
                                          QStringLiteral("cell outside the sheet"));
        if (cell.text.size() > kXlsMaxTextLength)
            return TReportResult::Failure(TReportStatus::TooLarge, QStringLiteral("text too long"));
        if (cell.style >= int(sheet.styles.size()))
            return TReportResult::Failure(TReportStatus::BadInput, QStringLiteral("unknown style"));
    }
    for (const TSheetColumn& column : sheet.columns)
        if (column.style >= int(sheet.styles.size()))
            return TReportResult::Failure(TReportStatus::BadInput, QStringLiteral("unknown style"));
    return TReportResult::Success();
}

// A negative style gives the default cell XF 15, style 0 gives 16 and style 3 gives 19.
uint16_t XfOf(int style) {
    return style < 0 ? kDefaultCellXf : uint16_t(kFirstSheetXf + style);
}

// Fonts 0 to 3 are the default font (index 4 does not exist in the format); the sheet's other
// fonts follow from index 5.
class TFontTable {
public:
    // Keeps each distinct non-default font in order of first use; a font equal to TSheetFont() is
    // never stored, so styles sharing a bold font share one entry.
    explicit TFontTable(const std::vector<TSheetStyle>& styles) {
        for (const TSheetStyle& style : styles)
            if (!(style.font == TSheetFont()) &&
                std::find(extra.begin(), extra.end(), style.font) == extra.end())
                extra.push_back(style.font);
    }
    // A font not in extra, the default included, resolves to 0; the third extra font resolves to 5
    // + 2 = 7, skipping index 4.
    uint16_t IndexOf(const TSheetFont& font) const {
        const auto it = std::find(extra.begin(), extra.end(), font);
        return it == extra.end() ? 0 : uint16_t(5 + (it - extra.begin()));
    }
    // The four default copies come first, so extra font k lands at index 5 + k once index 4 is
    // skipped, as IndexOf expects.
    void Write(TBiffStream& stream) const {
        for (int i = 0; i < 4; ++i)
            WriteFont(stream, TSheetFont());
        for (const TSheetFont& font : extra)
            WriteFont(stream, font);
    }

private:
    // Bit 0x01 of the attribute word is set for bold and 0x04 for underline; weight is 700 or 400,
    // and the name is at most 255 characters.
    static void WriteFont(TBiffStream& stream, const TSheetFont& font) {
        TBiffBody body;
        body.U16(uint16_t(font.heightTwips))
            .U16(uint16_t((font.bold ? 0x01 : 0) | (font.underline ? 0x04 : 0)))
            .U16(0x7FFF)
            .U16(font.bold ? 700 : 400)
            .U16(0)
            .U8(font.underline ? 1 : 0)
            .U8(0) // family
            .U8(1) // character set: the system default; the texts themselves are UTF-16
            .U8(0)
            .ShortString(font.name.left(255));
        stream.Record(biff::Font, body);
    }

    std::vector<TSheetFont> extra;
};

void WriteXf(TBiffStream& stream, uint16_t font, uint16_t format, bool styleXf, THorAlign align,
             uint8_t usedGroups, uint8_t borders) {
    const uint32_t lines =
        ((borders & BorderLeft) ? 0x1u : 0) | ((borders & BorderRight) ? 0x10u : 0) |
        ((borders & BorderTop) ? 0x100u : 0) | ((borders & BorderBottom) ? 0x1000u : 0) |
        ((borders & BorderLeft) ? uint32_t(kBlack) << 16 : 0) |
        ((borders & BorderRight) ? uint32_t(kBlack) << 23 : 0);
    const uint32_t lineColours = ((borders & BorderTop) ? uint32_t(kBlack) : 0) |
                                 ((borders & BorderBottom) ? uint32_t(kBlack) << 7 : 0);
    TBiffBody body;
    body.U16(font)
        .U16(format)
        .U16(styleXf ? 0xFFF5 : 0x0001)
        .U8(uint8_t(0x20 | uint8_t(align))) // bottom-aligned vertically
        .U8(0)
        .U8(0)
        .U8(usedGroups)
        .U32(lines)
        .U32(lineColours)
        .U16(0x20C0);
    stream.Record(biff::Xf, body);
}

// This order fixes the indices XfOf assumes: XFs 0 to 14 are style XFs and XF 15 is the plain cell
// XF. Then comes one cell XF per sheet style, with its font index, number format 49 for text
// styles or 0, its alignment and its borders.
void WriteXfTable(TBiffStream& stream, const TSheet& sheet, const TFontTable& fonts) {
    WriteXf(stream, 0, 0, true, THorAlign::General, 0x00, BorderNone);
    for (int i = 1; i <= 14; ++i)
        WriteXf(stream, 0, 0, true, THorAlign::General, 0xF4, BorderNone);
    WriteXf(stream, 0, 0, false, THorAlign::General, 0x00, BorderNone);
    for (const TSheetStyle& style : sheet.styles)
        WriteXf(stream, fonts.IndexOf(style.font), style.textFormat ? kTextFormat : 0, false,
                style.hAlign, 0xFC, style.borders);
}

// Returns the position of BOUNDSHEET's stream-offset field, patched once the sheet's BOF is
// placed.
qsizetype WriteGlobals(TBiffStream& stream, const TSheet& sheet, const QList<QString>& strings,
                       uint32_t totalRefs) {
    stream.Record(biff::Bof,
                  TBiffBody().U16(0x0600).U16(0x0005).U16(0x0DBB).U16(0x07CC).U32(0).U32(6));
    stream.Record(biff::Codepage, TBiffBody().U16(1200));
    stream.Record(biff::Window1, TBiffBody()
                                     .U16(0x0168)
                                     .U16(0x001E)
                                     .U16(0x3A5C)
                                     .U16(0x23BE)
                                     .U16(0x0038)
                                     .U16(0)
                                     .U16(0)
                                     .U16(1)
                                     .U16(600));
    const TFontTable fonts(sheet.styles);
    fonts.Write(stream);
    WriteXfTable(stream, sheet, fonts);
    stream.Record(biff::Style, TBiffBody().U16(0x8000).U8(0).U8(0xFF));
    // Position() is where the BOUNDSHEET record starts; adding 4 steps over its type and length to
    // the U32 placeholder written as 0.
    const qsizetype sheetOffsetAt = stream.Position() + 4;
    stream.Record(biff::BoundSheet, TBiffBody().U32(0).U8(0).U8(0).ShortString(sheet.name));
    WriteSharedStrings(stream, strings, totalRefs);
    stream.Record(biff::Eof, TBiffBody());
    return sheetOffsetAt;
}

// Only columns with a width or a style get a COLINFO. The width is column.width × 256, rounded and
// held between 256 and 65280: 12.5 gives 3200, 0.5 gives 256, 300 gives 65280.
void WriteColumns(TBiffStream& stream, const TSheet& sheet) {
    for (size_t c = 0; c < sheet.columns.size(); ++c) {
        const TSheetColumn& column = sheet.columns[c];
        if (column.width <= 0 && column.style < 0) continue;
        const uint16_t width =
            column.width <= 0 ? kDefaultColumnWidth
                              : uint16_t(std::clamp(std::lround(column.width * 256), 256L, 65280L));
        stream.Record(biff::ColInfo, TBiffBody()
                                         .U16(uint16_t(c))
                                         .U16(uint16_t(c))
                                         .U16(width)
                                         .U16(XfOf(column.style))
                                         .U16(0x0002)
                                         .U16(0));
    }
}

// The ranges are half-open, and an empty sheet writes all zeros. Cells at (2,1) and (5,3) give
// rows 2 to 6 and columns 1 to 4. The rows come from the map's first and last keys, but the
// columns need a scan, because the map sorts by row first.
void WriteDimensions(TBiffStream& stream, const TSheet& sheet) {
    uint32_t firstRow = 0, lastRow = 0;
    uint16_t firstCol = 0, lastCol = 0;
    if (!sheet.cells.empty()) {
        firstRow = uint32_t(sheet.cells.begin()->first.first);
        lastRow = uint32_t(sheet.cells.rbegin()->first.first) + 1;
        int minCol = kXlsMaxColumns, maxCol = 0;
        for (const auto& [at, cell] : sheet.cells) {
            minCol = std::min(minCol, at.second);
            maxCol = std::max(maxCol, at.second);
        }
        firstCol = uint16_t(minCol);
        lastCol = uint16_t(maxCol + 1);
    }
    stream.Record(biff::Dimensions,
                  TBiffBody().U32(firstRow).U32(lastRow).U16(firstCol).U16(lastCol).U16(0));
}

// Rows come in blocks of 32: the ROW records of a block (only rows with their own height)
// precede its cells.
void WriteCells(TBiffStream& stream, const TSheet& sheet, const QHash<QString, uint32_t>& sst) {
    // A block is listed when any of its rows has a cell or a height; row 70 is in block 2, rows 64
    // to 95.
    std::set<int> blocks;
    for (const auto& [at, cell] : sheet.cells)
        blocks.insert(at.first / 32);
    for (const auto& [row, height] : sheet.rowHeightsPt)
        blocks.insert(row / 32);

    // One cell iterator runs through all blocks. Both the blocks and the map's keys ascend, so
    // each cell is written once, after its block's ROW records.
    auto cellIt = sheet.cells.begin();
    for (int block : blocks) {
        for (auto it = sheet.rowHeightsPt.lower_bound(block * 32);
             it != sheet.rowHeightsPt.end() && it->first < block * 32 + 32; ++it) {
            const int row = it->first;
            // colMic and colMac span this row's cells half-open; a row with a height but no cells
            // gets 0 and 0.
            const auto first = sheet.cells.lower_bound({row, 0});
            const auto end = sheet.cells.lower_bound({row + 1, 0});
            const uint16_t colMic = first == end ? 0 : uint16_t(first->first.second);
            const uint16_t colMac = first == end ? 0 : uint16_t(std::prev(end)->first.second + 1);
            // Points to twips, held to 1..8191: 15 pt gives 300.
            const uint16_t twips = uint16_t(std::clamp(std::lround(it->second * 20), 1L, 8191L));
            stream.Record(biff::Row, TBiffBody()
                                         .U16(uint16_t(row))
                                         .U16(colMic)
                                         .U16(colMac)
                                         .U16(twips)
                                         .U16(0)
                                         .U16(0)
                                         .U32(0x0140u | (uint32_t(kDefaultCellXf) << 16)));
        }
        // Empty texts become BLANK records that keep their XF; other texts become LABELSST with
        // the text's index in the shared-string table.
        for (; cellIt != sheet.cells.end() && cellIt->first.first < block * 32 + 32; ++cellIt) {
            const auto& [at, cell] = *cellIt;
            TBiffBody body;
            body.U16(uint16_t(at.first)).U16(uint16_t(at.second)).U16(XfOf(cell.style));
            if (cell.text.isEmpty()) {
                stream.Record(biff::Blank, body);
            } else {
                body.U32(sst.value(cell.text));
                stream.Record(biff::LabelSst, body);
            }
        }
    }
}

// Frozen rows switch the WINDOW2 flags and add a PANE record holding frozenRows. SELECTION then
// names pane 2, or pane 3 when nothing is frozen, with the cursor at row frozenRows, column 0.
void WriteWindow(TBiffStream& stream, const TSheet& sheet) {
    const bool frozen = sheet.frozenRows > 0;
    stream.Record(
        biff::Window2,
        TBiffBody().U16(frozen ? 0x07BE : 0x06B6).U16(0).U16(0).U32(0x40).U16(0).U16(0).U32(0));
    const uint16_t row = uint16_t(sheet.frozenRows);
    if (frozen) stream.Record(biff::Pane, TBiffBody().U16(0).U16(row).U16(row).U16(0).U8(2).U8(0));
    stream.Record(
        biff::Selection,
        TBiffBody().U8(frozen ? 2 : 3).U16(row).U16(0).U16(0).U16(1).U16(row).U16(row).U8(0).U8(0));
}

} // namespace

// On failure, the check's result is returned unchanged and *stream is not touched.
TReportResult BuildXlsWorkbookStream(const TSheet& sheet, QByteArray* stream) {
    if (const TReportResult check = CheckSheet(sheet); !check.Ok()) return check;

    // Strings are numbered in map order, row by row then column. Cells "A", "B", "A" give strings
    // [A, B], index A→0 and B→1, and totalRefs 3.
    QList<QString> strings;
    QHash<QString, uint32_t> index;
    uint32_t totalRefs = 0;
    for (const auto& [at, cell] : sheet.cells) {
        if (cell.text.isEmpty()) continue;
        ++totalRefs;
        if (!index.contains(cell.text)) {
            index.insert(cell.text, uint32_t(strings.size()));
            strings.append(cell.text);
        }
    }

    // EXTSST indexes the table in at most 128 buckets of at most 65535 strings.
    if (strings.size() > qsizetype(65535) * 128)
        return TReportResult::Failure(TReportStatus::TooLarge, QStringLiteral("too many strings"));

    TBiffStream out;
    const qsizetype sheetOffsetAt = WriteGlobals(out, sheet, strings, totalRefs);
    // The sheet's BOF follows the globals' EOF directly, so the current position is its offset.
    out.PatchU32(sheetOffsetAt, uint32_t(out.Position()));
    out.Record(biff::Bof,
               TBiffBody().U16(0x0600).U16(0x0010).U16(0x0DBB).U16(0x07CC).U32(0).U32(6));
    out.Record(biff::WsBool, TBiffBody().U16(0x04C1));
    WriteColumns(out, sheet);
    WriteDimensions(out, sheet);
    WriteCells(out, sheet, index);
    WriteWindow(out, sheet);
    out.Record(biff::Eof, TBiffBody());
    out.PadTo(kMinStreamSize);
    *stream = std::move(out.Bytes());
    return TReportResult::Success();
}

TReportResult BuildXlsWorkbook(const TSheet& sheet, QByteArray* file) {
    QByteArray stream;
    if (const TReportResult built = BuildXlsWorkbookStream(sheet, &stream); !built.Ok())
        return built;

    if (!BuildCompoundFile(QStringLiteral("Workbook"), stream, file))
        return TReportResult::Failure(TReportStatus::BuildFailed,
                                      QStringLiteral("cannot build the compound file"));
    return TReportResult::Success();
}

// The whole file is built in memory first, so nothing is saved unless every step succeeded.
TReportResult WriteXlsFile(const TSheet& sheet, const QString& path) {
    QByteArray file;
    if (const TReportResult built = BuildXlsWorkbook(sheet, &file); !built.Ok()) return built;
    return SaveFileAtomically(path, file);
}
