#pragma once
// Params page: the list of meter parameters the module sends (selected grid) and the catalogue
// for the chosen device code (available grid). Both grids keep their heading in row 0, so row
// numbers are list positions. Its Write button starts `OpSetParams`.

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class TPageHost;

// Wheel handlers of the parameter grid: scroll one line per notch and move the current row with
// it (nothing more while no row is current). The archive grids have their own (GridScrolling.h).
void SelParamStringGridMouseWheelDown(QTableWidget* grid);
void SelParamStringGridMouseWheelUp(QTableWidget* grid);

class TParamsPage : public QWidget {
    Q_OBJECT
public:
    TParamsPage(TPageHost& host, QWidget* parent);

    void ApplyTexts();

    // Rebuilds the available grid when the device code selection differs from AllParamGridTag.
    void ShowAvailableParams();
    // Rebuilds the selected grid from the page data.
    void ShowSelectedParams();
    // The selected grid's texts into the page data.
    void TakeData();
    // Encodes the selected grid into the area and shows the area back; on overflow sets the
    // encoder error flag and shows "Too many parameters selected". With a sender and no
    // overflow it starts `OpSetParams`.
    void ParamsBtnClick(bool withSender);

    void PgUpParamBtnClick();
    void UpParamBtnClick();
    void DnParamBtnClick();
    void PgDnParamBtnClick();
    void AddParamBtnClick();
    void DelParamBtnClick();
    void AllDelParamBtnClick();

    // Grid events (both grids): right button selects the row under the pointer, a left
    // double-click adds (available grid) or removes (selected grid) the current parameter;
    // Ctrl over column 1 shows the catalogue's format text.
    void SelParamStringGridMouseDown(QTableWidget* grid, Qt::MouseButton button, const QPoint& pos,
                                     bool doubleClick);
    void SelParamStringGridMouseMove(QTableWidget* grid, const QPoint& pos,
                                     Qt::KeyboardModifiers modifiers);
    // Whether "Change" is offered: the current selected row is a data row with a parameter.
    bool SelParamPopupMenuPopup();
    void EditParamMenuItemClick();

    // Grid texts, rows counted from the heading (row 0).
    int SelectedCount() const;
    QString CellText(QTableWidget* grid, int row, int column) const;
    void SetCellText(QTableWidget* grid, int row, int column, const QString& text);

    QWidget* ParamsPanel = nullptr;
    QLabel* SelectDataLabel = nullptr;
    QLabel* SelParamCountLabel = nullptr;
    QTableWidget* SelParamStringGrid = nullptr;
    QWidget* SelUpDnPanel = nullptr;
    QToolButton* PgUpParamBtn = nullptr;
    QToolButton* UpParamBtn = nullptr;
    QToolButton* DnParamBtn = nullptr;
    QToolButton* PgDnParamBtn = nullptr;
    QWidget* SelectPanel = nullptr;
    QToolButton* AddParamBtn = nullptr;
    QToolButton* DelParamBtn = nullptr;
    QToolButton* AllDelParamBtn = nullptr;
    QLabel* AllDataLabel = nullptr;
    QLabel* MeterLabel = nullptr;
    QLabel* AllParamCountLabel = nullptr;
    QTableWidget* AllParamStringGrid = nullptr;
    QWidget* AllUpDnPanel = nullptr;
    QMenu* SelParamPopupMenu = nullptr;
    QAction* EditParamMenuItem = nullptr;
    // Device code index the available grid was last built for (-1 on a new page).
    int AllParamGridTag = -1;

    QWidget* ParamsBtnPanel = nullptr;
    QPushButton* ParamsBtn = nullptr;

    // Sizes both grids' columns to the panel and the scale: the function column a fixed width,
    // the name column the rest. The user may widen either afterwards.
    void ParamsPanelResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* MakeGrid();
    int DeviceCodeIndex() const;
    void ResetGrid(QTableWidget* grid);
    void SwapRows(int a, int b);
    void ShowCount(QLabel* label, int count);

    TPageHost& host;
};
