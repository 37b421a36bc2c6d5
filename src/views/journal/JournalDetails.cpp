/*
 * Shows one journal record in a panel. When no record is shown there is a note. When a record is
 * shown there are tabs for its fields, its configuration and its archive. ShowRecord stores the
 * record and the note, then fills every part and enables the configuration buttons. ApplyTexts
 * sets every caption and refills the fields and the configuration from the stored record, so a
 * language change needs no new call to ShowRecord. ShowFields and ShowConfiguration read only the
 * stored record.
 */
#include "views/journal/JournalDetails.h"

#include "core/files/ConfigCaptions.h"
#include "core/journal/JournalEntry.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalTexts.h"
#include "views/journal/JournalViewTexts.h"
#include "widgets/ReportTableModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The fields in the order they are shown: what was done and how it went, then where and on
// which module.
using F = TJournalField;
// Position i in this array is field i in captions and values, and also decides its place in the
// grid.
constexpr std::array<F, TJournalDetails::kFieldCount> kFields = {
    F::Operation, F::Started, F::Ended,      F::Duration, F::Result, F::Code,
    F::Frames,    F::Repeats, F::Origin,     F::Port,     F::Line,   F::DeviceId,
    F::Firmware,  F::Serial,  F::NetAddress, F::UserId};

} // namespace

// The constructor builds the note, the three tabs and the two buttons. It ends with no record
// shown.
TJournalDetails::TJournalDetails(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JournalDetails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("DetailsNoteLabel"));
    NoteLabel->setWordWrap(true);
    NoteLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(NoteLabel, 1);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("DetailsTabs"));
    layout->addWidget(Tabs, 1);

    // The fields scroll where the pane is too low for all of them.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("FieldsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    FieldsPanel = new QWidget;
    FieldsPanel->setObjectName(QStringLiteral("FieldsPanel"));
    // Two columns of fields: the times and the outcome, then the line and the module.
    auto* form = new QGridLayout(FieldsPanel);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    form->setHorizontalSpacing(12);
    for (int i = 0; i < kFieldCount; ++i) {
        captions[i] = new QLabel(FieldsPanel);
        values[i] = new QLabel(FieldsPanel);
        values[i]->setObjectName(QStringLiteral("FieldValue%1").arg(i));
        // Long values (line settings, a result) wrap rather than widen the window; all can be
        // selected and copied.
        values[i]->setWordWrap(true);
        values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Fields below half fill columns 0 and 1, and the rest fill columns 2 and 3, with row i %
        // half. An odd count would put the last field in columns 4 and 5.
        const int half = kFieldCount / 2;
        form->addWidget(captions[i], i % half, 2 * (i / half), Qt::AlignTop);
        form->addWidget(values[i], i % half, 2 * (i / half) + 1, Qt::AlignTop);
    }
    scroll->setWidget(FieldsPanel);
    // The record tab is the scroll area, not the panel, so tab lookups use recordTab.
    recordTab = scroll;

    // The configuration as fields and values under the viewer's captions, not its document.
    configTab = new QWidget;
    auto* configColumn = new QVBoxLayout(configTab);
    configColumn->setContentsMargins(0, 0, 0, 0);
    ConfigGrid = new QTableView(configTab);
    ConfigGrid->setObjectName(QStringLiteral("ConfigGrid"));
    // Each model is parented to its view, which owns and deletes it.
    configModel = new TReportTableModel(ConfigGrid);
    ConfigGrid->setModel(configModel);
    ConfigGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ConfigGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ConfigGrid->verticalHeader()->hide();
    ConfigGrid->horizontalHeader()->setStretchLastSection(true);
    NoConfigLabel = new QLabel(configTab);
    NoConfigLabel->setObjectName(QStringLiteral("NoConfigLabel"));
    NoConfigLabel->setAlignment(Qt::AlignCenter);
    NoConfigLabel->setWordWrap(true);
    configColumn->addWidget(ConfigGrid, 1);
    // The grid and the note share the column. ShowConfiguration keeps exactly one of them visible.
    configColumn->addWidget(NoConfigLabel, 1);

    ArchiveGrid = new QTableView;
    ArchiveGrid->setObjectName(QStringLiteral("ArchiveGrid"));
    archiveModel = new TReportTableModel(ArchiveGrid);
    ArchiveGrid->setModel(archiveModel);
    ArchiveGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ArchiveGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ArchiveGrid->verticalHeader()->hide();
    // The archive tab is the grid itself, with no surrounding widget.
    archiveTab = ArchiveGrid;

    Tabs->addTab(recordTab, QString());
    Tabs->addTab(configTab, QString());
    Tabs->addTab(archiveTab, QString());

    auto* buttons = new QHBoxLayout;
    LoadPagesBtn = new QPushButton(this);
    LoadPagesBtn->setObjectName(QStringLiteral("LoadPagesBtn"));
    SaveConfigBtn = new QPushButton(this);
    SaveConfigBtn->setObjectName(QStringLiteral("SaveConfigBtn"));
    buttons->addWidget(LoadPagesBtn);
    buttons->addWidget(SaveConfigBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    ApplyTexts();
    // Starts with the note visible, the tabs hidden and both buttons disabled.
    ShowRecord(std::nullopt);
}

void TJournalDetails::ApplyTexts() {
    for (int i = 0; i < kFieldCount; ++i)
        captions[i]->setText(Tr(JournalFieldCaption(kFields[i])) + QLatin1Char(':'));
    Tabs->setTabText(Tabs->indexOf(recordTab), Tr(kJournalRecordTabText));
    Tabs->setTabText(Tabs->indexOf(configTab), Tr(kJournalConfigurationTabText));
    Tabs->setTabText(Tabs->indexOf(archiveTab), Tr(kJournalArchiveTabText));
    LoadPagesBtn->setText(Tr(kJournalLoadPagesText));
    SaveConfigBtn->setText(Tr(kJournalSaveConfigText));
    // Field texts such as the origin are in the language too, and so are the captions of the
    // configuration's fields.
    ShowFields();
    ShowConfiguration();
}

void TJournalDetails::ShowRecord(const std::optional<TJournalRecord>& shown,
                                 const QString& noteText) {
    // The note is kept with the record so that ApplyTexts can show it again.
    record = shown;
    note = noteText;
    ShowFields();
    const bool hasConfiguration = record && !record->configuration.isEmpty();
    ShowConfiguration();
    // An empty archive text gives an empty table rather than a parse.
    archiveModel->SetTable(record && !record->archive.isEmpty() ? ArchiveOfJson(record->archive)
                                                                : TReportTable());
    ArchiveGrid->resizeColumnsToContents();
    // The archive tab is hidden unless the record has an archive. The configuration tab always
    // stays.
    Tabs->setTabVisible(Tabs->indexOf(archiveTab), record && !record->archive.isEmpty());
    // Both buttons need a record with a configuration.
    LoadPagesBtn->setEnabled(hasConfiguration);
    SaveConfigBtn->setEnabled(hasConfiguration);
}

void TJournalDetails::ShowFields() {
    // Exactly one of the tabs and the note is visible at a time.
    Tabs->setVisible(record.has_value());
    NoteLabel->setVisible(!record.has_value());
    // An empty note shows the default no-record text.
    NoteLabel->setText(note.isEmpty() ? Tr(kJournalNoRecordText) : note);
    for (int i = 0; i < kFieldCount; ++i)
        values[i]->setText(record ? JournalFieldText(*record, kFields[i]) : QString());
}

void TJournalDetails::ShowConfiguration() {
    // A missing record or an empty configuration gives an empty table, so the grid hides and the
    // note shows.
    const TReportTable table = record && !record->configuration.isEmpty()
                                   ? ConfigFieldTable(record->configuration)
                                   : TReportTable();
    configModel->SetTable(table);
    // Only the key column is fitted. The last column stretches to the grid's width.
    ConfigGrid->resizeColumnToContents(0);
    ConfigGrid->setVisible(!table.rows.isEmpty());
    NoConfigLabel->setVisible(table.rows.isEmpty());
    // The note's text is set on every call, so a language change reaches it.
    NoConfigLabel->setText(Tr(kJournalNoConfigurationText));
}
