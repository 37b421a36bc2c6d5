/*
 * Page for the module's parameter list. An upper grid holds the selected entries as a name and an
 * "F=…, P=…" text; a lower grid holds the catalogue for the protocol page's device code. Entries
 * are added from the catalogue, reordered, deleted or edited through TParamDialog. ParamsBtnClick
 * stores the upper grid's texts in the session, encodes them and starts the set-params operation.
 * In both grids row 0 is a hidden heading row, so data starts at row 1, and a single blank data
 * row means empty.
 */
#include "views/config/ParamsPage.h"

#include "core/session/ConfigTexts.h"
#include "core/session/ModuleSession.h"
#include "core/session/ParamCatalogue.h"
#include "core/session/ParamText.h"
#include "views/config/FieldBinding.h"
#include "views/config/PageHost.h"
#include "views/config/ParamDialog.h"
#include "widgets/DialogFrame.h"
#include "widgets/ModalResult.h"
#include "widgets/ParamGridDelegate.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace {

// Row height in pixels for both grids, fixed in MakeGrid.
constexpr int kRowHeight = 16;

// Row 0 is the heading when its cells cannot be selected.
int FirstDataRow(const QTableWidget* grid) {
    const QTableWidgetItem* heading = grid->item(0, 0);
    // MakeGrid's heading cells are enabled but not selectable, so for this page's grids the result
    // is 1.
    return heading != nullptr && !(heading->flags() & Qt::ItemIsSelectable) ? 1 : 0;
}

// Scrolls by `delta` and moves the current row by the same amount, clamped to the data rows. With
// current row 1 and a step of -1, the current row stays on 1. When there is no current row, only
// the scroll bar moves.
void WheelStep(QTableWidget* grid, int delta) {
    QScrollBar* bar = grid->verticalScrollBar();
    bar->setValue(bar->value() + delta);
    const int current = grid->currentRow();
    if (current < 0) return;
    const int row = std::clamp(current + delta, FirstDataRow(grid), grid->rowCount() - 1);
    // The current column is kept, or column 0 is used when there is none.
    grid->setCurrentCell(row, std::max(0, grid->currentColumn()));
}

QToolButton* MakeButton(QWidget* parent, const QString& glyph) {
    auto* button = new QToolButton(parent);
    button->setText(glyph);
    button->setAutoRaise(true);
    return button;
}

// Looks `text` up in the catalogue for the device code. A non-zero row, positive for a full match
// and negative for a P-byte-only match, indexes the catalogue by its absolute value to fetch the
// name and format.
TParamDescription Describe(const QString& text, int deviceCodeIndex) {
    const auto catalogue = CatalogueFor(deviceCodeIndex);
    TParamDescription description;
    description.row = FindCatalogueRow(text, catalogue, IsDeviceCodeCatalogue(deviceCodeIndex));
    if (description.row != 0) {
        const TMeterParams& row = catalogue[std::abs(description.row)];
        description.name = CatalogueRowName(row);
        description.format = QString::fromUtf8(row.format);
    }
    return description;
}

} // namespace

// Wheel down steps one row forward; wheel up steps one row back.
void SelParamStringGridMouseWheelDown(QTableWidget* grid) {
    WheelStep(grid, 1);
}
void SelParamStringGridMouseWheelUp(QTableWidget* grid) {
    WheelStep(grid, -1);
}

// Lays out, top to bottom: the selected grid with its four move buttons, the add/delete row, the
// catalogue grid, and the bold Write bar.
TParamsPage::TParamsPage(TPageHost& host, QWidget* parent) : QWidget(parent), host(host) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ParamsPanel = new QWidget(this);
    auto* panel = new QVBoxLayout(ParamsPanel);

    SelectDataLabel = new QLabel(ParamsPanel);
    SelParamCountLabel = new QLabel(ParamsPanel);
    auto* selTitle = new QHBoxLayout;
    selTitle->setSpacing(0);
    selTitle->addWidget(SelectDataLabel);
    selTitle->addWidget(SelParamCountLabel);
    selTitle->addStretch(1);
    panel->addLayout(selTitle);

    SelParamStringGrid = MakeGrid();
    SelUpDnPanel = new QWidget(ParamsPanel);
    auto* upDn = new QVBoxLayout(SelUpDnPanel);
    upDn->setContentsMargins(0, 0, 0, 0);
    PgUpParamBtn = MakeButton(SelUpDnPanel, QStringLiteral("⤒"));
    UpParamBtn = MakeButton(SelUpDnPanel, QStringLiteral("↑"));
    DnParamBtn = MakeButton(SelUpDnPanel, QStringLiteral("↓"));
    PgDnParamBtn = MakeButton(SelUpDnPanel, QStringLiteral("⤓"));
    for (QToolButton* b : {PgUpParamBtn, UpParamBtn, DnParamBtn, PgDnParamBtn})
        upDn->addWidget(b);
    upDn->addStretch(1);
    auto* selRow = new QHBoxLayout;
    selRow->addWidget(SelParamStringGrid, 1);
    selRow->addWidget(SelUpDnPanel);
    panel->addLayout(selRow, 1);

    SelectPanel = new QWidget(ParamsPanel);
    auto* select = new QHBoxLayout(SelectPanel);
    select->setContentsMargins(0, 0, 0, 0);
    AddParamBtn = MakeButton(SelectPanel, QStringLiteral("▲"));
    DelParamBtn = MakeButton(SelectPanel, QStringLiteral("▼"));
    AllDelParamBtn = MakeButton(SelectPanel, QStringLiteral("✕"));
    select->addStretch(1);
    select->addWidget(AddParamBtn);
    select->addWidget(DelParamBtn);
    select->addWidget(AllDelParamBtn);
    select->addStretch(1);
    panel->addWidget(SelectPanel);

    AllDataLabel = new QLabel(ParamsPanel);
    MeterLabel = new QLabel(ParamsPanel);
    AllParamCountLabel = new QLabel(ParamsPanel);
    auto* allTitle = new QHBoxLayout;
    allTitle->setSpacing(0);
    allTitle->addWidget(AllDataLabel);
    allTitle->addWidget(MeterLabel);
    allTitle->addWidget(AllParamCountLabel);
    allTitle->addStretch(1);
    panel->addLayout(allTitle);

    AllParamStringGrid = MakeGrid();
    AllUpDnPanel = new QWidget(ParamsPanel);
    // An empty panel as wide as the move-button column sits beside the catalogue grid, so the two
    // grids keep the same width.
    AllUpDnPanel->setFixedWidth(SelUpDnPanel->sizeHint().width());
    auto* allRow = new QHBoxLayout;
    allRow->addWidget(AllParamStringGrid, 1);
    allRow->addWidget(AllUpDnPanel);
    panel->addLayout(allRow, 1);
    layout->addWidget(ParamsPanel, 1);

    ParamsBtnPanel = new QWidget(this);
    auto* bar = new QHBoxLayout(ParamsBtnPanel);
    ParamsBtn = new QPushButton(ParamsBtnPanel);
    QFont bold = ParamsBtn->font();
    bold.setBold(true);
    ParamsBtn->setFont(bold);
    bar->addStretch(1);
    bar->addWidget(ParamsBtn);
    layout->addWidget(ParamsBtnPanel);

    SelParamPopupMenu = new QMenu(this);
    EditParamMenuItem = SelParamPopupMenu->addAction(QString());
    SelParamStringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SelParamStringGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                // The menu opens only when SelParamPopupMenuPopup reports an editable current row.
                if (SelParamPopupMenuPopup())
                    SelParamPopupMenu->exec(SelParamStringGrid->viewport()->mapToGlobal(pos));
            });
    connect(EditParamMenuItem, &QAction::triggered, this, [this] { EditParamMenuItemClick(); });

    BindFields({{SelParamStringGrid, TField::ParamArea}});

    // The Write button runs the operation. ParamsBtnClick(false) only encodes and redraws.
    connect(ParamsBtn, &QPushButton::clicked, this, [this] { ParamsBtnClick(true); });
    connect(PgUpParamBtn, &QToolButton::clicked, this, [this] { PgUpParamBtnClick(); });
    connect(UpParamBtn, &QToolButton::clicked, this, [this] { UpParamBtnClick(); });
    connect(DnParamBtn, &QToolButton::clicked, this, [this] { DnParamBtnClick(); });
    connect(PgDnParamBtn, &QToolButton::clicked, this, [this] { PgDnParamBtnClick(); });
    connect(AddParamBtn, &QToolButton::clicked, this, [this] { AddParamBtnClick(); });
    connect(DelParamBtn, &QToolButton::clicked, this, [this] { DelParamBtnClick(); });
    connect(AllDelParamBtn, &QToolButton::clicked, this, [this] { AllDelParamBtnClick(); });

    ShowCount(SelParamCountLabel, 0);
    ShowCount(AllParamCountLabel, 0);
    // Resizes of the panel reach eventFilter, which resets the column widths.
    ParamsPanel->installEventFilter(this);
}

// Creates a two-column grid: name and function text, with hidden heading row 0 and one data row.
// Rows have fixed height, are selected whole and singly, and are never edited in place. Mouse
// tracking on the viewport delivers moves to eventFilter even with no button held.
QTableWidget* TParamsPage::MakeGrid() {
    auto* grid = new QTableWidget(2, 2, ParamsPanel);
    // Row 0 keeps the headings as the grid's fixed row; the header shows them instead, so that
    // the user can widen a column by its edge.
    grid->setRowHidden(0, true);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->setWordWrap(false);
    grid->setItemDelegate(new TParamGridDelegate(grid));
    for (int column = 0; column < 2; ++column) {
        auto* heading = new QTableWidgetItem;
        // Heading cells are enabled but not selectable; this is the mark FirstDataRow tests.
        heading->setFlags(Qt::ItemIsEnabled);
        grid->setItem(0, column, heading);
        grid->setHorizontalHeaderItem(column, new QTableWidgetItem);
    }
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
    return grid;
}

void TParamsPage::ApplyTexts() {
    using namespace cfgtext;
    const QString nine(9, u' ');
    SelectDataLabel->setText(nine + Tr(kSelectDataLabelCaption));
    AllDataLabel->setText(nine + Tr(kAllDataLabelCaption));
    for (QTableWidget* grid : {SelParamStringGrid, AllParamStringGrid}) {
        grid->item(0, 0)->setText(Tr(kNameText));
        grid->item(0, 1)->setText(Tr(kFunctionText));
        grid->horizontalHeaderItem(0)->setText(Tr(kNameText));
        grid->horizontalHeaderItem(1)->setText(Tr(kFunctionText));
    }
    PgUpParamBtn->setToolTip(Tr(kPgUpParamBtnHint));
    UpParamBtn->setToolTip(Tr(kUpParamBtnHint));
    DnParamBtn->setToolTip(Tr(kDnParamBtnHint));
    PgDnParamBtn->setToolTip(Tr(kPgDnParamBtnHint));
    AddParamBtn->setToolTip(Tr(kAddParamBtnHint));
    DelParamBtn->setToolTip(Tr(kDelParamBtnHint));
    AllDelParamBtn->setToolTip(Tr(kAllDelParamBtnHint));
    EditParamMenuItem->setText(Tr(kEditParamMenuItemCaption));
    ParamsBtn->setText(Tr(kParamsBtnCaption));
    ParamsBtn->setToolTip(Tr(kParamsBtnHint));
}

QString TParamsPage::CellText(QTableWidget* grid, int row, int column) const {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// A missing item is created enabled and selectable, unlike the heading cells.
void TParamsPage::SetCellText(QTableWidget* grid, int row, int column, const QString& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

// The protocol page's device code selects the catalogue used by the lower grid and by every
// lookup.
int TParamsPage::DeviceCodeIndex() const {
    return host.Session().pages.protocol.deviceCode;
}

// Heading and one empty row.
void TParamsPage::ResetGrid(QTableWidget* grid) {
    // Rows past 1 are dropped, and row 1 is blanked rather than removed.
    grid->setRowCount(2);
    SetCellText(grid, 1, 0, QString());
    SetCellText(grid, 1, 1, QString());
}

void TParamsPage::ShowCount(QLabel* label, int count) {
    label->setText(QStringLiteral(" (") + QString::number(count) + QStringLiteral("):"));
}

// The row count minus the heading, except that a lone blank data row counts as 0. Two rows with
// empty cells give 0; four rows give 3.
int TParamsPage::SelectedCount() const {
    const int rows = SelParamStringGrid->rowCount() - 1;
    if (rows == 1 && CellText(SelParamStringGrid, 1, 0).isEmpty() &&
        CellText(SelParamStringGrid, 1, 1).isEmpty())
        return 0;
    return rows;
}

void TParamsPage::ShowAvailableParams() {
    const int index = DeviceCodeIndex();
    // AllParamGridTag holds the device code the catalogue grid was last filled for, so the grid is
    // refilled only when the code changes.
    if (AllParamGridTag == index) return;
    AllParamGridTag = index;
    QTableWidget* grid = AllParamStringGrid;
    ResetGrid(grid);
    MeterLabel->setText(IsDeviceCodeCatalogue(index) ? QStringLiteral(" KVT-NBIOT") : QString());
    const auto catalogue = CatalogueFor(index);
    const int count = CatalogueRowCount(catalogue);
    // Catalogue rows are numbered from 1, matching the grid's data rows.
    for (int i = 1; i <= count; ++i) {
        if (grid->rowCount() <= i) grid->setRowCount(i + 1);
        SetCellText(grid, i, 0, CatalogueRowName(catalogue[i]));
        SetCellText(grid, i, 1, CatalogueRowText(catalogue[i]));
    }
    // An empty catalogue leaves row 1 blank, and the count shows 0.
    ShowCount(AllParamCountLabel, CellText(grid, 1, 0).isEmpty() ? 0 : grid->rowCount() - 1);
}

void TParamsPage::ShowSelectedParams() {
    // Replaces the grid's contents with the session's texts, resolving each name again for the
    // current device code.
    const QStringList& texts = host.Session().pages.params.texts;
    QTableWidget* grid = SelParamStringGrid;
    ResetGrid(grid);
    const int index = DeviceCodeIndex();
    int row = 0;
    for (const QString& text : texts) {
        ++row;
        if (grid->rowCount() <= row) grid->setRowCount(row + 1);
        SetCellText(grid, row, 0, ResolveParamName(text, index));
        SetCellText(grid, row, 1, text);
    }
    ShowCount(SelParamCountLabel, row);
}

// Stores only the function texts of the counted rows; names are derived from the texts whenever
// the grid is redrawn.
void TParamsPage::TakeData() {
    QStringList& texts = host.Session().pages.params.texts;
    texts.clear();
    const int count = SelectedCount();
    for (int row = 1; row <= count; ++row)
        texts << CellText(SelParamStringGrid, row, 1);
}

// The grid is first taken into the session and then encoded. A refused encoding reports
// ManyParameters and leaves both grids untouched. On success, both grids are redrawn from the
// session, and OpSetParams starts only when `withSender` is true.
void TParamsPage::ParamsBtnClick(bool withSender) {
    TakeData();
    TModuleSession& session = host.Session();
    if (!EncodeParams(session.pages.params, session.config)) {
        host.RefuseWrite(ManyParameters);
        return;
    }
    ShowAvailableParams();
    ShowSelectedParams();
    if (withSender) host.RunOperation(OpSetParams);
}

void TParamsPage::SwapRows(int a, int b) {
    for (int column = 0; column < 2; ++column) {
        const QString text = CellText(SelParamStringGrid, a, column);
        SetCellText(SelParamStringGrid, a, column, CellText(SelParamStringGrid, b, column));
        SetCellText(SelParamStringGrid, b, column, text);
    }
}

void TParamsPage::UpParamBtnClick() {
    const int c = SelParamStringGrid->currentRow();
    // Row 1 is the top data row, so rows below 2 cannot move up.
    if (c < 2) return;
    SwapRows(c, c - 1);
    SelParamStringGrid->selectRow(c - 1);
}

void TParamsPage::DnParamBtnClick() {
    const int c = SelParamStringGrid->currentRow();
    // The last row cannot move down, and c < 1 means no data row is current.
    if (c < 1 || c >= SelParamStringGrid->rowCount() - 1) return;
    SwapRows(c, c + 1);
    SelParamStringGrid->selectRow(c + 1);
}

// Moves the current row to row 1 by adjacent swaps, keeping the order of the rows it passes. With
// A,B,C,D and row 4 current, the result is D,A,B,C.
void TParamsPage::PgUpParamBtnClick() {
    const int c = SelParamStringGrid->currentRow();
    if (c < 2) return;
    for (int row = c; row > 1; --row)
        SwapRows(row, row - 1);
    SelParamStringGrid->selectRow(1);
}

// Moves the current row to the last row by adjacent swaps. With A,B,C,D and row 1 current, the
// result is B,C,D,A.
void TParamsPage::PgDnParamBtnClick() {
    const int c = SelParamStringGrid->currentRow();
    const int last = SelParamStringGrid->rowCount() - 1;
    if (c < 1 || c >= last) return;
    for (int row = c; row < last; ++row)
        SwapRows(row, row + 1);
    SelParamStringGrid->selectRow(last);
}

// Fills the last row when its name is blank (the empty grid's lone row); otherwise it appends a
// row. The target index equals the new count: an empty grid takes the entry at row 1 and shows 1.
void TParamsPage::AddParamBtnClick() {
    const int source = AllParamStringGrid->currentRow();
    if (source < 1) return;
    QTableWidget* grid = SelParamStringGrid;
    int target = grid->rowCount() - 1;
    if (!CellText(grid, target, 0).isEmpty()) {
        target = grid->rowCount();
        grid->setRowCount(target + 1);
    }
    SetCellText(grid, target, 0, CellText(AllParamStringGrid, source, 0));
    SetCellText(grid, target, 1, CellText(AllParamStringGrid, source, 1));
    grid->selectRow(target);
    ShowCount(SelParamCountLabel, target);
}

void TParamsPage::DelParamBtnClick() {
    QTableWidget* grid = SelParamStringGrid;
    const int c = grid->currentRow();
    if (c < 1) return;
    // With only one data row, that row is blanked instead of removed, keeping the
    // heading-plus-one-row shape that SelectedCount expects.
    if (grid->rowCount() <= 2) {
        SetCellText(grid, 1, 0, QString());
        SetCellText(grid, 1, 1, QString());
        ShowCount(SelParamCountLabel, 0);
        return;
    }
    grid->removeRow(c);
    ShowCount(SelParamCountLabel, grid->rowCount() - 1);
}

void TParamsPage::AllDelParamBtnClick() {
    ResetGrid(SelParamStringGrid);
    ShowCount(SelParamCountLabel, 0);
}

// A right press selects the row under the cursor, so the context menu acts on it. A left
// double-click adds from the catalogue grid or deletes from the selected grid. Presses outside the
// data rows, where rowAt gives -1, do nothing.
void TParamsPage::SelParamStringGridMouseDown(QTableWidget* grid, Qt::MouseButton button,
                                              const QPoint& pos, bool doubleClick) {
    const int row = grid->rowAt(pos.y());
    if (row < 1) return;
    if (button == Qt::RightButton) {
        grid->selectRow(row);
    } else if (button == Qt::LeftButton && doubleClick) {
        if (grid == AllParamStringGrid)
            AddParamBtnClick();
        else if (grid == SelParamStringGrid)
            DelParamBtnClick();
    }
}

// Holding Ctrl over the function cell of a named row shows that entry's catalogue format as a
// tooltip. Any other move hides the tooltip.
void TParamsPage::SelParamStringGridMouseMove(QTableWidget* grid, const QPoint& pos,
                                              Qt::KeyboardModifiers modifiers) {
    const int row = grid->rowAt(pos.y());
    const int column = grid->columnAt(pos.x());
    if ((modifiers & Qt::ControlModifier) && row >= 0 && column == 1 &&
        !CellText(grid, row, 0).isEmpty()) {
        const TParamDescription found = Describe(CellText(grid, row, 1), DeviceCodeIndex());
        if (found.row != 0) {
            QToolTip::showText(grid->viewport()->mapToGlobal(pos), found.format, grid);
            return;
        }
    }
    QToolTip::hideText();
}

// Edit is offered only when the current data row has a function text, and the return value decides
// whether the menu opens.
bool TParamsPage::SelParamPopupMenuPopup() {
    const int row = SelParamStringGrid->currentRow();
    const bool visible = row >= 1 && !CellText(SelParamStringGrid, row, 1).isEmpty();
    EditParamMenuItem->setVisible(visible);
    // The item's font follows the main window's scale step.
    QFont font = SelParamPopupMenu->font();
    // Divides by the scale percent: at 125, a 10-point font becomes 8 points. A zero scale or a
    // pixel-sized font is left as is.
    if (host.Scale() > 0 && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 100.0 / host.Scale());
    EditParamMenuItem->setFont(font);
    return visible;
}

// Splits the cell text into the dialog's controls. The text between "F=" and ", P=" is parsed by
// ParamItemValue, falling back to kFunctionDefault, and the rest becomes the arguments. For
// example, "F=4, P=42, 0" gives 4 and "42, 0".
void TParamsPage::EditParamMenuItemClick() {
    QTableWidget* grid = SelParamStringGrid;
    const int y = grid->currentRow();
    if (y < 1) return;
    const int index = DeviceCodeIndex();
    TParamDialog dialog([index](const QString& text) { return Describe(text, index); }, window());
    ScaleDialog(&dialog);

    const QString text = CellText(grid, y, 1);
    const auto f = text.indexOf(QStringLiteral("F="));
    int function = kFunctionDefault;
    QString arguments;
    if (f >= 0) {
        const auto p = text.indexOf(QStringLiteral(", P="));
        const QString functionText = p >= 0 ? text.mid(f + 2, p - f - 2) : text.mid(f + 2);
        function = ParamItemValue(functionText, kFunctionDefault);
        if (p >= 0) arguments = text.mid(p + 4);
    }
    dialog.FuncUpDown->setValue(function);
    dialog.ParamEdit->setText(arguments);
    // setValue emits no signal when the value is unchanged (the spin box starts at 4), so
    // FuncEditChange is called explicitly. The grid's own name then replaces the catalogue name in
    // DescrEdit.
    dialog.FuncEditChange();
    dialog.DescrEdit->setText(CellText(grid, y, 0));

    if (dialog.exec() != mrOk) return;
    // On OK, the text is rebuilt from the dialog, omitting ", P=" when the arguments are blank,
    // and the name is resolved again for the same device code.
    QString newText = QStringLiteral("F=") + QString::number(dialog.FuncUpDown->value());
    const QString trimmed = dialog.ParamEdit->text().trimmed();
    if (!trimmed.isEmpty()) newText += QStringLiteral(", P=") + trimmed;
    SetCellText(grid, y, 1, newText);
    SetCellText(grid, y, 0, ResolveParamName(newText, index));
}

// The function column is 15000 / scale pixels: 150 at 100 and 120 at 125. The name column gets the
// panel width minus the spacer panel, that column and 30 pixels, never less than 0.
void TParamsPage::ParamsPanelResize() {
    const int scale = host.Scale() > 0 ? host.Scale() : 100;
    const int function = 15000 / scale;
    const int name = std::max(0, ParamsPanel->width() - AllUpDnPanel->width() - function - 30);
    for (QTableWidget* grid : {SelParamStringGrid, AllParamStringGrid}) {
        grid->setColumnWidth(1, function);
        grid->setColumnWidth(0, name);
    }
}

// A panel resize adjusts the columns and is then passed on. For either grid's viewport, presses,
// double-clicks and moves are handled and then passed on. Wheel events are consumed, so the grid
// does not scroll a second time on top of WheelStep.
bool TParamsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ParamsPanel) {
        if (event->type() == QEvent::Resize) ParamsPanelResize();
        return QWidget::eventFilter(watched, event);
    }
    QTableWidget* grid = nullptr;
    if (watched == SelParamStringGrid->viewport()) grid = SelParamStringGrid;
    if (watched == AllParamStringGrid->viewport()) grid = AllParamStringGrid;
    if (grid == nullptr) return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        SelParamStringGridMouseDown(grid, mouse->button(), mouse->position().toPoint(),
                                    event->type() == QEvent::MouseButtonDblClick);
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        SelParamStringGridMouseMove(grid, mouse->position().toPoint(), mouse->modifiers());
        break;
    }
    case QEvent::Wheel: {
        // Only the sign of the vertical delta counts, so each wheel event steps exactly one row
        // whatever its size.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta < 0) SelParamStringGridMouseWheelDown(grid);
        if (delta > 0) SelParamStringGridMouseWheelUp(grid);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
