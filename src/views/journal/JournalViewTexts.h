/*
 * Each TextDef pairs a key in the Journal section with the English text shown while no language is
 * set; Tr hands both to the lookup that SetAppLanguage installs, so a language supplies its own
 * text under the same key.
 */
#pragma once
// Texts of the journal view: its filters, its list and a record's details.

#include "core/text/TextDef.h"

// A language finds its text by key, so renaming a key leaves every translation of it unused until
// the language files follow.
inline constexpr TextDef kJournalSerialFilterText{"Journal/SerialFilterText",
                                                  "Serial number or device ID:"};
inline constexpr TextDef kJournalFromText{"Journal/FromText", "From"};
inline constexpr TextDef kJournalToText{"Journal/ToText", "To"};
inline constexpr TextDef kJournalOperationFilterText{"Journal/OperationFilterText", "Operation:"};
inline constexpr TextDef kJournalResultFilterText{"Journal/ResultFilterText", "Result:"};
inline constexpr TextDef kJournalAllOperationsText{"Journal/AllOperationsText", "All operations"};
inline constexpr TextDef kJournalAllResultsText{"Journal/AllResultsText", "All results"};
inline constexpr TextDef kJournalSucceededText{"Journal/SucceededText", "Succeeded"};
inline constexpr TextDef kJournalFailedText{"Journal/FailedText", "Failed"};
inline constexpr TextDef kJournalRefreshText{"Journal/RefreshText", "Refresh"};
// The trailing dots mark a command that asks for a file before it acts, as ExportBtnClick does.
inline constexpr TextDef kJournalExportText{"Journal/ExportText", "Export..."};
inline constexpr TextDef kJournalCloseText{"Journal/CloseText", "Close"};
inline constexpr TextDef kJournalReadingText{"Journal/ReadingText", "Reading the journal..."};
// The %1 marks where the count goes; a translation has to keep it.
inline constexpr TextDef kJournalCountText{"Journal/CountText", "Records: %1"};
inline constexpr TextDef kJournalExportingText{"Journal/ExportingText",
                                               "Exporting the journal records..."};
// The captions of the three tabs of a record's details: the record itself, its configuration and
// its archive records.
inline constexpr TextDef kJournalRecordTabText{"Journal/RecordTabText", "Record"};
inline constexpr TextDef kJournalConfigurationTabText{"Journal/ConfigurationTabText",
                                                      "Configuration"};
inline constexpr TextDef kJournalArchiveTabText{"Journal/ArchiveTabText", "Archive records"};
// Shown in the details in place of contents: this one while no record is selected, the next when
// the selected record has no configuration.
inline constexpr TextDef kJournalNoRecordText{"Journal/NoRecordText",
                                              "Select a record to see its details"};
inline constexpr TextDef kJournalNoConfigurationText{"Journal/NoConfigurationText",
                                                     "The record holds no configuration"};
inline constexpr TextDef kJournalLoadPagesText{"Journal/LoadPagesText", "Load into pages"};
inline constexpr TextDef kJournalSaveConfigText{"Journal/SaveConfigText",
                                                "Save as configuration file..."};
inline constexpr TextDef kJournalLoadedText{"Journal/LoadedText",
                                            "Configuration loaded from the journal"};
inline constexpr TextDef kJournalNotLoadedText{"Journal/NotLoadedText",
                                               "The record's configuration could not be loaded"};
inline constexpr TextDef kJournalBusyText{
    "Journal/BusyText", "An operation is running: load the configuration once it has ended"};
// Both %1 and %2 are filled in when the text is shown; a translation may move them but has to keep
// each.
inline constexpr TextDef kJournalValuesText{
    "Journal/ValuesText",
    "Values from the journal record of %1, module %2: read the module to see its own"};
