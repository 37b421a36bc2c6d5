#pragma once
// A journal record's details below the journal's list: every field, the configuration it keeps
// as a table of fields and values, and the records of an archive read, with the two commands on
// its configuration.

#include "core/journal/JournalRecord.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TReportTableModel;

class TJournalDetails : public QWidget {
    Q_OBJECT
public:
    explicit TJournalDetails(QWidget* parent);

    // The whole record, or none (nothing selected, or the record could not be read: `note`
    // says why).
    void ShowRecord(const std::optional<TJournalRecord>& record, const QString& note = QString());
    const std::optional<TJournalRecord>& Record() const { return record; }
    void ApplyTexts();

    QTabWidget* Tabs = nullptr;
    QLabel* NoteLabel = nullptr; // what stands in place of a record
    QWidget* FieldsPanel = nullptr;
    QTableView* ConfigGrid = nullptr;
    QLabel* NoConfigLabel = nullptr; // in the grid's place when the record keeps none
    QTableView* ArchiveGrid = nullptr;
    QPushButton* LoadPagesBtn = nullptr;
    QPushButton* SaveConfigBtn = nullptr;

    static constexpr int kFieldCount = 16;

private:
    void ShowFields();
    void ShowConfiguration();

    std::optional<TJournalRecord> record;
    QString note;
    std::array<QLabel*, kFieldCount> captions{};
    std::array<QLabel*, kFieldCount> values{};
    QWidget* recordTab = nullptr;
    QWidget* configTab = nullptr;
    QWidget* archiveTab = nullptr;
    TReportTableModel* archiveModel = nullptr;
    TReportTableModel* configModel = nullptr;
};
