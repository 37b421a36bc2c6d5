/*
 * Shows, in a modal dialog, a read-only table of rows under given column headers, below a
 * plain-text line. The constructor lays out the label, the grid and an OK button. It then sizes
 * the columns for bold text and lets the grid take as much room as its rows need, up to 80% of the
 * owner's screen. ShowDifferences builds the dialog over the main window and blocks until it is
 * closed.
 */
#include "views/dialogs/DifferencesDlg.h"

#include "core/text/CommonTexts.h"
#include "widgets/AppContext.h"
#include "widgets/DialogFrame.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TDifferencesDlg::TDifferencesDlg(QWidget* owner, const QString& caption, const QString& text,
                                 const QStringList& headers, const QList<QStringList>& rows)
    : QDialog(owner) {
    setObjectName(QStringLiteral("DifferencesDlg"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);

    Label = new QLabel(text, this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(true);
    layout->addWidget(Label);

    // The grid gets one row per entry of rows and one column per header.
    Grid = new QTableWidget(int(rows.size()), int(headers.size()), this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels(headers);
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setWordWrap(false);
    // Cells past the last header are dropped. A short row leaves its remaining cells without an
    // item, and the width loop below skips them.
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size() && column < headers.size(); ++column)
            Grid->setItem(row, column, new QTableWidgetItem(rows[row][column]));
    Grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = new QPushButton(Tr(kCommonBtnOKText), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(OkBtn);
    layout->addLayout(buttons);

    ScaleDialog(this);
    // The columns are fitted to their contents before the loop below, which only ever widens a
    // column.
    Grid->resizeColumnsToContents();
    Grid->resizeRowsToContents();
    // Room for every text even in bold, as the program's grids draw their first row, with the
    // cell's margins.
    QFont bold = Grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column = 0; column < Grid->columnCount(); ++column) {
        int width = Grid->columnWidth(column);
        for (int row = 0; row < Grid->rowCount(); ++row)
            if (const QTableWidgetItem* item = Grid->item(row, column))
                width = std::max(width, metrics.horizontalAdvance(item->text()) + 8);
        Grid->setColumnWidth(column, width);
    }
    // As large as every row needs without scrolling, as far as the screen allows; a long list
    // scrolls.
    Grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    if (const QScreen* screen = owner ? owner->screen() : nullptr)
        Grid->setMaximumSize(screen->availableSize() * 8 / 10);
    // With no current cell, no cell is marked when the dialog opens. OK holds the focus, so Enter
    // closes the dialog.
    Grid->setCurrentItem(nullptr);
    OkBtn->setFocus();
    adjustSize();
    CentreOnOwner(this, owner);
}

void ShowDifferences(const QString& caption, const QString& text, const QStringList& headers,
                     const QList<QStringList>& rows) {
    // The dialog lives on the stack for the whole modal exec, so the caller gets nothing back.
    TDifferencesDlg dialog(AppMainWindow(), caption, text, headers, rows);
    dialog.exec();
}
