#pragma once
// The journal view: the service journal's records, newest first, filtered by module, days,
// operation and result, with a record's details below the list. The journal is read on a
// thread of its own, a page at a time as the list is scrolled; the view shows the rows when
// they come. It knows nothing of the main
// window: what it needs of the window comes in its host.

#include "core/files/ReportResult.h"
#include "core/journal/JournalExport.h"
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
class TJournalListModel;
struct TJournalCounted;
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
    // Records read in one go: the first page, and each the list asks for as it is scrolled.
    static constexpr int kPageSize = 200;

    TJournalView(TJournalViewHost host, QWidget* owner);
    ~TJournalView() override;

    void ApplyTexts();
    // Reads the list anew with the filters as they are set.
    void Refresh();
    // The filters as the controls set them (days in local time, "to" inclusive).
    TJournalFilter Filter() const;
    // True from a change of the filters or a Refresh until the first page and the count (or
    // the failure) are shown, and while a further page is read.
    bool Reading() const;
    // The records listed so far, newest first, without configuration and archive.
    const QList<TJournalRecord>& Records() const;

    // Every record the list's filter takes, through the report writers (the extension picks
    // the format), page by page, whole or not at all; a failure says why. The progress is told
    // on the calling thread, which may be any: the export reads the journal on a connection of
    // its own.
    TReportResult ExportTo(const QString& path, const TJournalExportProgress& progress = {}) const;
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
    QLabel* NoteLabel = nullptr; // the count, or why the journal is not shown
    TJournalDetails* Details = nullptr;

private:
    void BuildFilters(class QVBoxLayout* layout);
    void FillOperations();
    void FillResults();
    void ShowFound(const TJournalFound& found);
    void ShowRecordRead(const TJournalRecordRead& read);
    void ShowCount(const TJournalCounted& counted);
    void FetchAfter(const TJournalKey& after);
    void SelectionChanged();
    void ShowNote(const QString& text, bool failure);

    TJournalViewHost host;
    TJournalQuery* query = nullptr; // null while the journal is off
    TJournalListModel* model = nullptr;
    QTimer* typing = nullptr; // the serial filter applies once typing pauses
    TJournalFilter listed;    // the filter the list was read with
    QString failure;          // why the last read failed; empty when it did not
    qint64 selectedId = 0;
};
