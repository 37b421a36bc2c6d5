#pragma once
// The journal view: the service journal's records, newest first, filtered by module, days,
// operation and result, with a record's details below the list. The journal is read on a
// thread of its own; the view shows the rows when they come. It knows nothing of the main
// window: what it needs of the window comes in its host.

#include "core/files/ReportResult.h"
#include "core/journal/JournalLocation.h"
#include "core/journal/JournalRecord.h"
#include "core/journal/JournalStore.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TJournalDetails;
class TJournalQuery;
class TReportTableModel;
struct TJournalFound;
struct TJournalRecordRead;

struct TJournalViewHost {
    TJournalLocation location; // off: the view says so and reads nothing
    // Puts a record's configuration into the pages; false when it did not (the host has said
    // why).
    std::function<bool(const TJournalRecord& record)> loadConfiguration;
    // A file written: the window's information line; a file not written: the error box.
    std::function<void(const QString& text)> showInfo;
    std::function<void(const QString& text)> showError;
};

class TJournalView : public QDialog {
    Q_OBJECT
public:
    // The list holds the newest this many records; a note says when more match.
    static constexpr int kListLimit = 5000;

    TJournalView(TJournalViewHost host, QWidget* owner);
    ~TJournalView() override;

    void ApplyTexts();
    // Reads the list anew with the filters as they are set.
    void Refresh();
    // The filters as the controls set them (days in local time, "to" inclusive).
    TJournalFilter Filter() const;
    // True from a change of the filters or a Refresh until the rows (or the failure) are shown.
    bool Reading() const;
    // The records listed, newest first, without configuration and archive.
    const QList<TJournalRecord>& Records() const { return records; }

    // The list through the report writers (the extension picks the format), whole or not at
    // all; a failure says why.
    TReportResult ExportTo(const QString& path) const;
    // The selected record's configuration as a configuration file; a failure when there is none
    // or the file could not be written.
    TReportResult SaveConfigurationTo(const QString& path) const;

    // The buttons' commands: each asks for a file, writes it and says how it went.
    void ExportBtnClick();
    void SaveConfigBtnClick();
    void LoadPagesBtnClick();

    QLineEdit* SerialEdit = nullptr;
    QCheckBox* FromCheck = nullptr;
    QDateEdit* FromEdit = nullptr;
    QCheckBox* ToCheck = nullptr;
    QDateEdit* ToEdit = nullptr;
    QComboBox* OperationCombo = nullptr;
    QComboBox* ResultCombo = nullptr;
    QPushButton* RefreshBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QTableView* Grid = nullptr;
    QLabel* NoteLabel = nullptr; // the count, the limit's note, or why the journal is not shown
    TJournalDetails* Details = nullptr;

private:
    void BuildFilters(class QVBoxLayout* layout);
    void FillOperations();
    void FillResults();
    void ShowFound(const TJournalFound& found);
    void ShowRecordRead(const TJournalRecordRead& read);
    void SelectionChanged();
    void ShowNote(const QString& text, bool failure);

    TJournalViewHost host;
    TJournalQuery* query = nullptr; // null while the journal is off
    TReportTableModel* model = nullptr;
    QTimer* typing = nullptr; // the serial filter applies once typing pauses
    QList<TJournalRecord> records;
    bool more = false; // more records match than the list holds
    QString failure;   // why the last read failed; empty when it did not
    qint64 selectedId = 0;
};
