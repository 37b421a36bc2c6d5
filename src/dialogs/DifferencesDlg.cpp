/*
 * Shows a modal, read-only table: a plain-text explanation above a grid of rows under the given
 * headings, closed by one default OK button. The constructor builds the widgets, scales them,
 * sizes the grid to its content within the screen and centres the box on its owner.
 * ShowDifferences creates one over the main window and runs it until it closes.
 */
#include "DifferencesDlg.h"

#include "AppContext.h"
#include "CommonTexts.h"
#include "DialogFrame.h"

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

    Grid = new QTableWidget(int(rows.size()), int(headers.size()), this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels(headers);
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setWordWrap(false);
    // Cells past the last heading are dropped, and rows shorter than the headings leave their
    // remaining cells empty.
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

    // Scaling comes before the columns and rows are fitted, so the fitted sizes reflect the scaled
    // widgets.
    ScaleDialog(this);
    Grid->resizeColumnsToContents();
    Grid->resizeRowsToContents();
    // Wide enough for every row without scrolling sideways, as far as the screen allows.
    int width = Grid->verticalHeader()->width() + 2 * Grid->frameWidth() + 4;
    for (int column = 0; column < Grid->columnCount(); ++column)
        width += Grid->columnWidth(column);
    // At most twelve rows count towards the minimum height; further rows scroll.
    const int rowsShown = std::min<int>(int(rows.size()), 12);
    int height = Grid->horizontalHeader()->height() + 2 * Grid->frameWidth() + 4;
    for (int row = 0; row < rowsShown; ++row)
        height += Grid->rowHeight(row);
    Grid->setMinimumSize(width, height);
    if (const QScreen* screen = owner ? owner->screen() : nullptr) {
        // Example: an available 1920×1080 gives 1728×972, less the margin 1688×852; boundedTo
        // keeps the smaller value on each side.
        const QSize available = screen->availableSize() * 9 / 10;
        Grid->setMinimumSize(Grid->minimumSize().boundedTo(available - QSize(40, 120)));
    }
    adjustSize();
    CentreOnOwner(this, owner);
}

void ShowDifferences(const QString& caption, const QString& text, const QStringList& headers,
                     const QList<QStringList>& rows) {
    TDifferencesDlg dialog(AppMainWindow(), caption, text, headers, rows);
    dialog.exec();
}
