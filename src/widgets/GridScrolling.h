#pragma once
// How the string grids (parameter and archive grids) scroll: by pixels, so that the vertical
// scroll bar's handle shows where the view is. Scrolled by rows, the bar counts the rows that
// fit whole: its handle stays at the top while the last, partly cut rows are already on screen,
// its last step moves the view by a fraction of a row, and a hidden row (the heading kept as
// row 0) is a step that moves nothing.

class QTableView;

void ScrollGridByPixel(QTableView* grid);
