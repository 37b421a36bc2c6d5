/*
 * Checks whether each visible widget of a window can show its text whole. TextsThatDoNotFit visits
 * every descendant that belongs to the window. CheckOne picks a measurement by widget type and
 * then asks CutByParent whether an ancestor clips the widget. Each measurement compares the pixels
 * a text needs, taken from the widget's font metrics or from its style's sub-element and
 * sub-control rectangles, with the pixels it has. Add records a TTextMisfit only when the need is
 * larger. The widgets themselves are only read, never changed.
 */
#pragma once
// Finds every visible text of a window that its widget or grid cell cannot show whole: the
// text's width in the widget's own font against the room the style gives it, and a widget cut
// off by a parent that cannot scroll.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWidget>

struct TTextMisfit {
    QString widget; // object name (or class) and the parents' names up to the window
    QString text;
    // For a widget cut by a parent, this holds the widget's full width and room holds the width
    // still shown.
    int needed = 0; // pixels the text needs
    int room = 0;   // pixels it has
};

namespace textfit {

// Joins, with slashes, the non-empty names from the widget up to the window, leaving out the
// window itself and Qt's internal qt_ names. When the widget has no usable name of its own, its
// class name goes last. Example: an unnamed QLabel in box "settings" on page "main" gives
// "main/settings/QLabel".
inline QString WidgetPath(const QWidget* widget, const QWidget* window) {
    QStringList names;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names.prepend(w->objectName());
    const QString own =
        widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_"))
            ? QString::fromLatin1(widget->metaObject()->className())
            : QString();
    if (!own.isEmpty()) names.append(own);
    return names.join(u'/');
}

// Mnemonic ampersands are drawn as underlines rather than characters, so "&Read" is measured as
// "Read".
inline int TextWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).size(Qt::TextShowMnemonic, text).width();
}

// True when an ancestor below the window clips the widget and cannot scroll to show the rest.
inline bool CutByParent(const QWidget* widget, const QWidget* window, QRect* shown) {
    // Starts in the widget's own coordinates. At each ancestor the rectangle is moved into the
    // parent's coordinates and cut to the parent's rectangle, so what is left is what the window
    // shows of the widget.
    QRect rect = widget->rect();
    for (const QWidget* w = widget; w != window && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // Inside a scroll area's viewport the rest can be scrolled into view, so no cut is
        // reported and shown stays untouched; CheckOne reads shown only when the result is true.
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            return false; // inside scrollable contents
        // Example: a widget 100 wide at x = 50 in a parent 120 wide becomes x 50 to 149, cut to 50
        // to 119, leaving 70 pixels shown.
        rect = rect.translated(w->pos()).intersected(parent->rect());
        // Once nothing is left nothing more can be clipped, and the empty rectangle is reported as
        // a cut.
        if (rect.isEmpty()) break;
    }
    *shown = rect;
    // Either dimension counts. In the example above, 70 < 100 returns true.
    return rect.width() < widget->width() || rect.height() < widget->height();
}

inline void Add(QList<TTextMisfit>& out, const QWidget* widget, const QWidget* window,
                const QString& text, int needed, int room) {
    // Only a strictly larger need is recorded, so a text exactly as wide as its room fits.
    if (needed > room) out.append({WidgetPath(widget, window), text, needed, room});
}

inline void CheckButton(QList<TTextMisfit>& out, QAbstractButton* button, const QWidget* window) {
    const QString text = button->text();
    // This return leaves only CheckButton; CheckOne still runs the parent cut check afterwards.
    if (text.isEmpty()) return;
    const int width = TextWidth(button->font(), text);
    // The room the style gives a button's text.
    const auto contents = [&](QStyle::SubElement element) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        return button->style()->subElementRect(element, &option, button).width();
    };
    if (qobject_cast<QCheckBox*>(button)) {
        Add(out, button, window, text, width, contents(QStyle::SE_CheckBoxContents));
    } else if (qobject_cast<QRadioButton*>(button)) {
        Add(out, button, window, text, width, contents(QStyle::SE_RadioButtonContents));
    } else if (qobject_cast<QPushButton*>(button)) {
        // The icon shares the contents rectangle with the text, so its width plus a 4-pixel gap is
        // added to the need. Example: a 16-pixel icon with 60 pixels of text needs 80.
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        Add(out, button, window, text, width + icon, contents(QStyle::SE_PushButtonContents));
    } else {
        // Other buttons, such as tool buttons, use their own size hint as the need and their
        // current width as the room.
        Add(out, button, window, text, button->sizeHint().width(), button->width());
    }
    // Every button, whatever its kind, must also be at least one line of its font tall.
    Add(out, button, window, text, QFontMetrics(button->font()).height(), button->height());
}

inline void CheckGrid(QList<TTextMisfit>& out, QTableWidget* grid, const QWidget* window) {
    // The heading the header shows above the rows, in the header's own font.
    if (const QHeaderView* header = grid->horizontalHeader(); !header->isHidden()) {
        const QFontMetrics metrics(header->font());
        for (int column = 0; column < grid->columnCount(); ++column) {
            // A hidden or zero-width section is not measured at all.
            if (header->isSectionHidden(column) || header->sectionSize(column) == 0) continue;
            const QString text =
                grid->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            const QString where = QStringLiteral(" heading %1").arg(column);
            // For headings, the location is appended to the text of the misfit, while the widget
            // part names the header view.
            Add(out, header, window, text + where, metrics.horizontalAdvance(text) + 4,
                header->sectionSize(column));
            Add(out, header, window, text + where, metrics.height(), header->height());
        }
    }
    QFont bold = grid->font();
    bold.setBold(true);
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->isRowHidden(row)) continue;
        // Row 0 is measured in a bold copy of the grid's font, and every other row in the plain
        // font.
        const QFont& font = row == 0 ? bold : grid->font();
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (grid->isColumnHidden(column) || grid->columnWidth(column) == 0) continue;
            const QTableWidgetItem* item = grid->item(row, column);
            if (!item || item->text().isEmpty()) continue;
            // Cells are drawn 2 pixels in from their left edge, before a grid line.
            const QString where = QStringLiteral("cell %1,%2").arg(row).arg(column);
            const int width = QFontMetrics(font).horizontalAdvance(item->text()) + 4;
            // Example: a cell text 60 pixels wide needs 64 and is reported in a column 63 wide.
            // Unlike headings, a cell's location goes into the widget part.
            if (width > grid->columnWidth(column))
                out.append({WidgetPath(grid, window) + u' ' + where, item->text(), width,
                            grid->columnWidth(column)});
            const int height = QFontMetrics(font).height();
            if (height > grid->rowHeight(row))
                out.append({WidgetPath(grid, window) + u' ' + where + QStringLiteral(" height"),
                            item->text(), height, grid->rowHeight(row)});
        }
    }
}

inline void CheckList(QList<TTextMisfit>& out, QListWidget* list, const QWidget* window) {
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // The item's left edge in the viewport is added to the delegate's width, so an indented or
        // scrolled item needs that much more.
        const QRect rect = list->visualItemRect(item);
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.text = item->text();
        option.features = QStyleOptionViewItem::HasDisplay;
        // A checkable item's size hint then includes the check indicator, which shares the width
        // with the text.
        if (item->flags() & Qt::ItemIsUserCheckable)
            option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QSize hint = list->itemDelegate()->sizeHint(option, list->model()->index(row, 0));
        // The viewport excludes the list's frame and scroll bars, so the room is what the items
        // can actually use.
        Add(out, list, window, item->text(), rect.left() + hint.width(), list->viewport()->width());
    }
}

// Widgets of any other type return before the parent cut check, so only widgets with a measurement
// here can be reported as cut.
inline void CheckOne(QList<TTextMisfit>& out, QWidget* widget, const QWidget* window) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Both returns here also skip the parent cut check for this label.
        if (label->text().isEmpty() || label->wordWrap()) return;
        Add(out, label, window, label->text(), label->sizeHint().width(), label->width());
        Add(out, label, window, label->text(), label->sizeHint().height(), label->height());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        CheckButton(out, button, window);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (box->title().isEmpty()) return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        // The need is the title's left offset inside the box plus the title's width; the room is
        // the whole box width.
        Add(out, box, window, box->title(), label.left() + TextWidth(box->font(), box->title()),
            box->width());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Edits with a non-Normal echo mode, such as password fields, are skipped because they do
        // not draw the text itself.
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal) return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        // The frame width lets the style subtract the frame from the contents rectangle.
        option.lineWidth =
            edit->hasFrame()
                ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                : 0;
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // Margins set on the edit with setTextMargins also take room from the text.
        room = room.marginsRemoved(edit->textMargins());
        // QLineEdit keeps 2 pixels free on each side of its text.
        Add(out, edit, window, edit->text(),
            QFontMetrics(edit->font()).horizontalAdvance(edit->text()), room.width() - 4);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->currentText().isEmpty()) return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        // The edit field leaves out the drop-down arrow, and only the current text is measured.
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                          QStyle::SC_ComboBoxEditField, combo);
        Add(out, combo, window, combo->currentText(),
            QFontMetrics(combo->font()).horizontalAdvance(combo->currentText()), room.width());
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        // Half the style's tab space is added to each title. Example: with 12 pixels of space, a
        // 50-pixel title needs 56 in its tab.
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                Add(out, tabs, window, tabs->tabText(i),
                    TextWidth(tabs->font(), tabs->tabText(i)) + space / 2,
                    tabs->tabRect(i).width());
    } else if (auto* grid = qobject_cast<QTableWidget*>(widget)) {
        CheckGrid(out, grid, window);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        CheckList(out, list, window);
    } else {
        return;
    }
    QRect shown;
    // The cut is reported with an empty text, the widget's width as the need and the shown width
    // as the room.
    if (CutByParent(widget, window, &shown))
        out.append({WidgetPath(widget, window) + QStringLiteral(" (cut by a parent)"), QString(),
                    widget->width(), shown.width()});
}

} // namespace textfit

// Every text of `window` and its visible descendants that does not fit.
inline QList<TTextMisfit> TextsThatDoNotFit(QWidget* window) {
    QList<TTextMisfit> out;
    // findChildren searches the whole tree, so nested widgets are each visited once.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisible is false when the widget or any ancestor is hidden, such as pages behind tabs.
        // Widgets whose window is another top-level widget, such as a dialog parented here, are
        // left out.
        if (!widget->isVisible() || widget->window() != window) continue;
        textfit::CheckOne(out, widget, window);
    }
    return out;
}
