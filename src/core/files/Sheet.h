#pragma once
// One worksheet described independently of any file format: styled text and number cells,
// column widths and default styles, row heights and frozen top rows. The .xls and .xlsx writers
// take it; the .xls writer keeps every cell as its text and knows no number formats.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

enum class THorAlign : uint8_t { General = 0, Left = 1, Center = 2, Right = 3 };

// Thin continuous border lines of a cell.
enum TBorderEdge : uint8_t {
    BorderNone = 0,
    BorderLeft = 1,
    BorderRight = 2,
    BorderTop = 4,
    BorderBottom = 8,
    BorderAll = 15,
};

struct TSheetFont {
    QString name = QStringLiteral("Arial");
    int heightTwips = 200; // 1/20 point: 200 = 10 pt
    bool bold = false;
    bool underline = false; // single underline

    bool operator==(const TSheetFont&) const = default;
};

struct TSheetStyle {
    TSheetFont font;
    bool textFormat = false; // number format "@": whatever is typed stays text
    QString numberFormat;    // another number format (such as "0.000"); empty: none
    THorAlign hAlign = THorAlign::General;
    uint8_t borders = BorderNone;

    bool operator==(const TSheetStyle&) const = default;
};

struct TSheetColumn {
    double width = 0; // in characters of the default font; 0 keeps the default width
    int style = -1;   // index into TSheet::styles for the column's empty cells; -1 none
};

struct TSheetCell {
    QString text; // an empty text makes a styled blank cell
    int style = -1;
    std::optional<double> number; // set: a number cell of this value (.xlsx), shown as `text`
};

struct TSheet {
    QString name;
    std::vector<TSheetStyle> styles;
    std::vector<TSheetColumn> columns;               // columns 0 onward
    std::map<int, double> rowHeightsPt;              // rows whose height is not the default
    std::map<std::pair<int, int>, TSheetCell> cells; // (row, column), both from 0
    int frozenRows = 0;                              // rows kept in view above the scrolled part

    // The index of an equal style, added when there is none yet.
    int AddStyle(const TSheetStyle& style) {
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i] == style) return int(i);
        styles.push_back(style);
        return int(styles.size() - 1);
    }
    void SetCell(int row, int column, const QString& text, int style,
                 std::optional<double> number = std::nullopt) {
        cells[{row, column}] = TSheetCell{text, style, number};
    }
};
