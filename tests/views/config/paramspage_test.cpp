// The Params page and the parameter dialog on a real main window, without a module: the grids,
// moving, adding and removing, the mouse, the pop-up and the dialog.

#include "support/FormFixture.h"
#include "views/config/ConfigSteps.h"
#include "views/config/ParamDialog.h"
#include "views/config/ParamsPage.h"
#include "views/config/ProtocolPage.h"
#include "widgets/PageControl.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <random>

namespace {

class ParamsPageTest : public FormFixture {
protected:
    // Short accessors into the fixture's main window. Sel is the selected-parameter grid and All
    // the available-parameter grid; in both, row 0 holds the headings.
    TParamsPage& Page() { return *Form().paramsPage; }
    QTableWidget* Sel() { return Page().SelParamStringGrid; }
    QTableWidget* All() { return Page().AllParamStringGrid; }
    QString Cell(QTableWidget* grid, int row, int column) {
        return Page().CellText(grid, row, column);
    }
    // Collects column 0 of the selected grid from row 1 down, skipping the heading row 0. With an
    // empty list it still yields the placeholder row's text.
    QStringList Names() {
        QStringList names;
        for (int row = 1; row < Sel()->rowCount(); ++row)
            names << Cell(Sel(), row, 0);
        return names;
    }
    // Adds available rows by their row numbers.
    void Add(std::initializer_list<int> rows) {
        // Each row is made current in column 0 and then added through the Add button handler. The
        // list order therefore gives the order of rows in the selected grid.
        for (int row : rows) {
            All()->setCurrentCell(row, 0);
            Page().AddParamBtnClick();
        }
    }
    // Gives the centre of a cell in viewport coordinates, which are the coordinates that
    // visualRect returns and that the viewport's mouse events expect.
    QPoint CellCentre(QTableWidget* grid, int row, int column) {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    void Mouse(QTableWidget* grid, QEvent::Type type, Qt::MouseButton button, QPoint pos,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A move carries no held buttons, while a press or double-click carries its one button
        // both as the event button and as the held buttons. The event goes straight to the
        // viewport, where QAbstractItemView handles mouse input, so no real pointer is needed.
        QMouseEvent event(type, pos, grid->viewport()->mapToGlobal(pos), button,
                          type == QEvent::MouseMove ? Qt::NoButton : button, modifiers);
        QCoreApplication::sendEvent(grid->viewport(), &event);
    }
};

} // namespace

// A fresh window starts on the device-code catalogue (grid tag 0): 20 catalogue rows under the
// heading. The selected list is empty, and its two rows are the heading and one placeholder.
TEST_F(ParamsPageTest, NewPageShowsTheDeviceCodeCatalogue) {
    EXPECT_EQ(Page().AllParamGridTag, 0);
    EXPECT_EQ(Page().MeterLabel->text(), QStringLiteral(" KVT-NBIOT"));
    EXPECT_EQ(Page().AllParamCountLabel->text(), QStringLiteral(" (20):"));
    EXPECT_EQ(Cell(All(), 0, 0), QStringLiteral("Name"));
    EXPECT_EQ(Cell(All(), 0, 1), QStringLiteral("Function"));
    // Row 15 is the catalogue row that the text tests find by 'F=4, P=42, 255, 0, 0'.
    EXPECT_EQ(Cell(All(), 15, 1), QStringLiteral("F=4, P=42, 255, 0, 0"));
    EXPECT_EQ(Page().SelectDataLabel->text(),
              QString(9, u' ') + QStringLiteral("Selected parameters"));
    EXPECT_EQ(Sel()->rowCount(), 2);
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (0):"));
}

// Clearing the device-code choice on the Protocol page switches the available grid to the common
// catalogue. The result is tag -1, one parameter row under the heading and no meter name.
TEST_F(ParamsPageTest, LosingTheDeviceCodeLeavesTheCommonRow) {
    Form().protocolPage->DeviceCodeComboBox->setCurrentIndex(-1);
    // The change handler is called directly after the index change, and the test expects it to
    // rebuild the Params grids.
    Form().protocolPage->DeviceCodeComboBoxChange();
    EXPECT_EQ(All()->rowCount(), 2);
    EXPECT_EQ(Cell(All(), 1, 0), QStringLiteral("Device identification number"));
    EXPECT_EQ(Page().MeterLabel->text(), QString());
    EXPECT_EQ(Page().AllParamCountLabel->text(), QStringLiteral(" (1):"));
    EXPECT_EQ(Page().AllParamGridTag, -1);
}

TEST_F(ParamsPageTest, AddMoveAndRemove) {
    // Rows 2, 5 and 7 land in that order in selected rows 1 to 3, and the last one added becomes
    // current.
    Add({2, 5, 7});
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (3):"));
    EXPECT_EQ(Sel()->currentRow(), 3);
    const QString a = Cell(All(), 2, 0), b = Cell(All(), 5, 0), c = Cell(All(), 7, 0);
    EXPECT_EQ(Names(), (QStringList{a, b, c}));

    Page().PgUpParamBtnClick(); // c to the top
    EXPECT_EQ(Names(), (QStringList{c, a, b}));
    // The moved row stays current, now at row 1.
    EXPECT_EQ(Sel()->currentRow(), 1);
    Page().UpParamBtnClick(); // already at the top
    EXPECT_EQ(Names(), (QStringList{c, a, b}));
    // Down swaps the current row with the next one, taking c from row 1 to row 2.
    Page().DnParamBtnClick();
    EXPECT_EQ(Names(), (QStringList{a, c, b}));
    EXPECT_EQ(Sel()->currentRow(), 2);
    EXPECT_EQ(Cell(Sel(), 2, 1), Cell(All(), 7, 1)); // both columns moved
    // PgDn sends the current row to the bottom, which is row 3 here.
    Page().PgDnParamBtnClick();
    EXPECT_EQ(Names(), (QStringList{a, b, c}));
    EXPECT_EQ(Sel()->currentRow(), 3);
    Page().DnParamBtnClick(); // already at the bottom
    EXPECT_EQ(Names(), (QStringList{a, b, c}));

    // Deleting row 2 closes the gap and lowers the count by one.
    Sel()->setCurrentCell(2, 0);
    Page().DelParamBtnClick();
    EXPECT_EQ(Names(), (QStringList{a, c}));
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (2):"));
    Sel()->setCurrentCell(1, 0);
    Page().DelParamBtnClick();
    Sel()->setCurrentCell(1, 0);
    Page().DelParamBtnClick(); // the last one leaves the empty row
    // Two rows remain: the heading and a blank placeholder whose function cell is empty.
    EXPECT_EQ(Sel()->rowCount(), 2);
    EXPECT_EQ(Cell(Sel(), 1, 1), QString());
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (0):"));

    Add({1}); // into the empty placeholder row
    // The placeholder is filled instead of a row being appended, so the row count stays at 2.
    EXPECT_EQ(Sel()->rowCount(), 2);
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (1):"));
    // Removing all rows returns to the same heading-plus-placeholder state.
    Page().AllDelParamBtnClick();
    EXPECT_EQ(Sel()->rowCount(), 2);
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (0):"));
}

TEST_F(ParamsPageTest, MouseSelectsAddsAndRemoves) {
    // The page must be shown and laid out before visualRect gives real cell positions.
    // processEvents lets the pending show and layout events run.
    Page().show();
    QCoreApplication::processEvents();
    // Right button selects; a left double-click adds the current available row.
    Mouse(All(), QEvent::MouseButtonPress, Qt::RightButton, CellCentre(All(), 3, 0));
    // A right press is expected to make the row under the pointer current.
    EXPECT_EQ(All()->currentRow(), 3);
    // The double-click adds that current row, so its function text appears in selected row 1.
    Mouse(All(), QEvent::MouseButtonDblClick, Qt::LeftButton, CellCentre(All(), 3, 0));
    EXPECT_EQ(Cell(Sel(), 1, 1), Cell(All(), 3, 1));
    // A second row is added, so removing row 1 by mouse leaves only row 4's name.
    Add({4});
    // A double-click in the selected list removes its current row.
    Mouse(Sel(), QEvent::MouseButtonPress, Qt::RightButton, CellCentre(Sel(), 1, 0));
    Mouse(Sel(), QEvent::MouseButtonDblClick, Qt::LeftButton, CellCentre(Sel(), 1, 0));
    EXPECT_EQ(Names(), (QStringList{Cell(All(), 4, 0)}));

    // The wheel moves the current row one per notch.
    All()->setCurrentCell(5, 0);
    // The wheel handlers are called directly on the available grid instead of through wheel
    // events. From row 5, one notch down gives 6, and two notches up from 6 give 4.
    SelParamStringGridMouseWheelDown(All());
    EXPECT_EQ(All()->currentRow(), 6);
    SelParamStringGridMouseWheelUp(All());
    SelParamStringGridMouseWheelUp(All());
    EXPECT_EQ(All()->currentRow(), 4);
    All()->setCurrentCell(1, 0);
    SelParamStringGridMouseWheelUp(All()); // never onto the heading
    EXPECT_EQ(All()->currentRow(), 1);
}

TEST_F(ParamsPageTest, ReadAreaOfAnyBytesIsShownSafely) {
    // Fills the parameter area with random bytes, about a third of them the 'D' record marker so
    // that markers and length bytes often line up. It checks that display step 11 never leaves the
    // selected grid below its heading and placeholder rows. The fixed seed makes all 200 rounds
    // repeat identically.
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        for (auto& b : Form().config.paramArea)
            b = random() % 3 == 0 ? 'D' : uint8_t(random());
        // Step 11 reads the parameter area into the selected grid, as the count label checks below
        // show.
        Form().Show(UiShowConfigStep, 11, TReplyCopy{});
        ASSERT_GE(Sel()->rowCount(), 2);
    }
    Form().config.paramArea.fill('D'); // 'D' 'D' then 68 bytes: one record
    Form().Show(UiShowConfigStep, 11, TReplyCopy{});
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (1):"));
    // A zero first byte is not a record marker, so nothing is read and the count falls to 0.
    Form().config.paramArea.fill(0);
    Form().Show(UiShowConfigStep, 11, TReplyCopy{});
    EXPECT_EQ(Page().SelParamCountLabel->text(), QStringLiteral(" (0):"));
}

TEST_F(ParamsPageTest, PopupOnlyForAParameterRow) {
    EXPECT_FALSE(Page().SelParamPopupMenuPopup()); // empty list
    Add({15});
    Sel()->setCurrentCell(1, 0);
    // With a parameter row current the menu may pop up, and its edit item is labelled Change.
    EXPECT_TRUE(Page().SelParamPopupMenuPopup());
    EXPECT_EQ(Page().EditParamMenuItem->text(), QStringLiteral("Change"));
}

TEST_F(ParamsPageTest, ChangeEditsTheRowThroughTheDialog) {
    Add({15});
    Sel()->setCurrentCell(1, 0);
    QString shownName, shownHint;
    int function = -1;
    // The dialog is modal, so the answerer's callback plays the user. It records what the dialog
    // showed for catalogue row 15, types new arguments and presses OK.
    ModalAnswerer answerer([&](QWidget* widget) {
        auto* dialog = qobject_cast<TParamDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        shownName = dialog->DescrEdit->text();
        shownHint = dialog->ParamEdit->toolTip();
        function = dialog->FuncUpDown->value();
        // The dialog normalises the loose spacing and trailing comma, so the row text below comes
        // out as 'F=4, P=1, 0, 0, 0'.
        dialog->ParamEdit->setText(QStringLiteral(" 1, 0,0, 0, "));
        dialog->OKBtn->click();
    });
    Page().EditParamMenuItemClick();
    // Exactly one modal dialog was shown.
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(function, 4);
    EXPECT_EQ(shownName, QStringLiteral("Accumulated readings at the beginning of the day"));
    EXPECT_EQ(shownHint, QString::fromUtf8("Parameter: P=42, O=-1…-64, T=0, U=0"));
    // The new arguments turn the row into P=1. The name column is looked up again for that text,
    // which gives a different catalogue name.
    EXPECT_EQ(Cell(Sel(), 1, 1), QStringLiteral("F=4, P=1, 0, 0, 0"));
    EXPECT_EQ(Cell(Sel(), 1, 0), QStringLiteral("Total accumulated readings"));
}

TEST(ParamDialog, NormalisesOrRefusesArguments) {
    // Each case gives the typed text, whether NormaliseArguments accepts it, and the output when
    // it does. Items are trimmed and rejoined with ', '; a trailing empty item is dropped, a
    // leading plus sign is removed, and empty input stays empty. An empty item between others, a
    // non-number, and values such as 256 or -128 are refused.
    struct Case {
        const char* text;
        bool ok;
        const char* normalised;
    } cases[] = {
        {"42, -1, 0, 0", true, "42, -1, 0, 0"},
        {" 1,2 ,3,", true, "1, 2, 3"},
        {"", true, ""},
        {"1, 256", false, ""},
        {"1, -128", false, ""},
        {"1, x, 2", false, ""},
        {"1,,2", false, ""},
        {"+5", true, "5"},
    };
    // The output is compared only for accepted texts; after a refusal its content is not checked.
    for (const Case& c : cases) {
        QString out;
        EXPECT_EQ(TParamDialog::NormaliseArguments(QString::fromUtf8(c.text), out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, QString::fromUtf8(c.normalised)) << c.text;
        }
    }
}

TEST(ParamDialog, InvalidArgumentKeepsTheDialogOpen) {
    // The dialog takes a lookup from a parameter text to a description. This one always returns
    // row -3, a name and a hint text, and the negative row marks a partial match.
    TParamDialog dialog(
        [](const QString&) {
            return TParamDescription{-3, QStringLiteral("Name"), QStringLiteral("F=4, P=15")};
        },
        nullptr);
    dialog.FuncUpDown->setValue(5);
    EXPECT_EQ(dialog.DescrEdit->text(), QStringLiteral("???")); // function 5 is never looked up
    // For function 4 the lookup runs. Its negative row makes the name show as '? Name', and the
    // hint 'F=4, P=15' comes back in the tooltip as 'Parameter: P=15'.
    dialog.FuncUpDown->setValue(4);
    EXPECT_EQ(dialog.DescrEdit->text(), QStringLiteral("? Name"));
    EXPECT_EQ(dialog.ParamEdit->toolTip(), QStringLiteral("Parameter: P=15"));

    // 300 is outside the accepted argument range, so OK must warn and refuse.
    dialog.ParamEdit->setText(QStringLiteral("300"));
    bool shown = false;
    // The warning is itself modal. The answerer looks for its label text and closes it so that
    // OKBtnClick can return.
    ModalAnswerer answerer([&](QWidget* box) {
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Invalid parameter value!")) shown = true;
        box->close();
    });
    dialog.OKBtnClick();
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog.result(), 0); // still open
    EXPECT_EQ(dialog.ParamEdit->text(), QStringLiteral("300"));
    // A trailing comma is acceptable, so this time OK accepts and writes the normalised text back
    // into the edit.
    dialog.ParamEdit->setText(QStringLiteral("-1, 2,"));
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.ParamEdit->text(), QStringLiteral("-1, 2"));
}

TEST_F(ParamsPageTest, ColumnsFillThePanelAtEachScaleAndStayResizable) {
    TMainForm& f = Form();
    f.show();
    f.PageControl->setCurrentWidget(f.ConfigTabSheet);
    f.ParamsButton->click();
    // At scales 100 and 60 both grids share column widths. The function column is 15000 / scale
    // pixels, 150 at 100 and 250 at 60. The name column takes the panel width left after the
    // up/down panel, the function column and 30 pixels.
    for (const int scale : {100, 60}) {
        f.SetScale(scale);
        f.resize(1000 + scale, 700);
        // processEvents lets the resize and layout run before the widths are read.
        QApplication::processEvents();
        const int function = 15000 / scale;
        const int name = Page().ParamsPanel->width() - Page().AllUpDnPanel->width() - function - 30;
        // The window is wide enough that the name column must come out above 100 pixels.
        ASSERT_GT(name, 100);
        for (QTableWidget* grid : {Sel(), All()}) {
            EXPECT_EQ(grid->columnWidth(1), function) << scale;
            EXPECT_EQ(grid->columnWidth(0), name) << scale;
        }
    }
    // The header carries the headings and lets the user widen a column by its edge.
    QHeaderView* header = Sel()->horizontalHeader();
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(Sel()->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
    // The header view shows the headings, and grid row 0, which also holds them, is hidden.
    EXPECT_TRUE(Sel()->isRowHidden(0));
    f.hide();
}
