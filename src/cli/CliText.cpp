/*
 * Turns the window's displays into text lines. StatusLines walks the status dialog's grid row by
 * row, taking the caption from column 0 and the shown values from the nested layout in column 1.
 * ArchiveLines prints the report table of the grid in front. When no such grid is in front, it
 * prints the event mask list if the Events page is in front, and nothing otherwise.
 */
#include "CliText.h"

#include "ArchiveTabs.h"
#include "MainForm.h"
#include "PageControl.h"
#include "Report.h"
#include "StateDialog.h"
#include "TextReport.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The text a widget of a dialog row shows: a label's or button's caption, an edit's value.
QString ShownText(const QWidget* widget) {
    // Hidden widgets, and widgets that are neither labels nor line edits (check boxes among them),
    // give empty text and are left out.
    if (!widget || widget->isHidden()) return QString();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    return QString();
}

} // namespace

QStringList StatusLines(const TStateDialog& dialog) {
    QStringList lines;
    const auto* grid = qobject_cast<const QGridLayout*>(dialog.layout());
    if (!grid) return lines;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem* caption = grid->itemAtPosition(row, 0);
        QLayoutItem* fields = grid->itemAtPosition(row, 1);
        // Rows without a nested layout of fields in column 1 are skipped.
        if (!fields || !fields->layout()) continue;
        // A check box in the caption column is a command, not a caption.
        QStringList parts;
        if (caption && caption->widget()) {
            const QString text = ShownText(caption->widget());
            if (!text.isEmpty()) parts << text;
        }
        QLayout* line = fields->layout();
        for (int i = 0; i < line->count(); ++i) {
            const QString text = ShownText(line->itemAt(i)->widget());
            if (!text.isEmpty()) parts << text;
        }
        // The parts are joined by single spaces, as in "Caption 12 34"; a row where nothing is
        // shown gives no line.
        if (!parts.isEmpty()) lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

QStringList ArchiveLines(const TMainForm& form) {
    TReportTable table;
    // A report table in front wins; otherwise only the Events page falls through to the mask list.
    if (ReportTableInFront(form, &table)) return BuildTextReportLines(table);
    QStringList lines;
    if (form.PageControl->currentWidget() != form.EventsTabSheet) return lines;
    const QListWidget* list = form.eventsTab->lbEventMask;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        lines << (item->checkState() == Qt::Checked ? QStringLiteral("[x] ")
                                                    : QStringLiteral("[ ] ")) +
                     item->text();
    }
    return lines;
}
