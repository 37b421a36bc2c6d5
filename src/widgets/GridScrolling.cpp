/*
 * Sets both scroll directions of a table view to move by pixels.
 */
#include "widgets/GridScrolling.h"

#include <QTableView>

void ScrollGridByPixel(QTableView* grid) {
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}
