// The report input: titles made from the captions, trimmed cells, ragged rows.

#include "ReportTestSupport.h"
#include "core/files/ReportTable.h"

#include <gtest/gtest.h>

// Each title joins the tab caption and its sub-caption with " - ". Accumulation titles then add
// the checkbox caption in brackets, marked [v] when checked and [ ] when not. Cyrillic captions
// pass through unchanged.
TEST(ReportTable, TitlesFollowTheTabCaptions) {
    EXPECT_EQ(AccumulationReportTitle("Accumulations", "Daily", true, "With pulse weight"),
              "Accumulations - Daily ([v] With pulse weight)");
    EXPECT_EQ(AccumulationReportTitle("Accumulations", "Monthly", false, "With pulse weight"),
              "Accumulations - Monthly ([ ] With pulse weight)");
    EXPECT_EQ(EventReportTitle("Events", "Archive"), "Events - Archive");
    EXPECT_EQ(EventReportTitle(QStringLiteral("События"), QStringLiteral("Архив")),
              QStringLiteral("События - Архив"));
}

TEST(ReportTable, CellsAreTrimmedAndMissingCellsAreEmpty) {
    TReportTable t;
    t.headers = {" Order\t", "Time"};
    t.rows = {{"  1 ", " 01-02-2024 00:00:00 ", " extra "}, {}};
    // The widest row, with three cells, sets the column count above the two headers. Header 2 lies
    // past the headers, and row 5 lies past the rows; both read as empty rather than failing.
    EXPECT_EQ(t.ColumnCount(), 3);
    EXPECT_EQ(t.Header(0), "Order");
    EXPECT_EQ(t.Header(2), "");
    EXPECT_EQ(t.Cell(0, 0), "1");
    EXPECT_EQ(t.Cell(0, 1), "01-02-2024 00:00:00");
    EXPECT_EQ(t.Cell(0, 2), "extra");
    EXPECT_EQ(t.Cell(1, 1), "");
    EXPECT_EQ(t.Cell(5, 0), "");
}
