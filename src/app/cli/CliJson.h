#pragma once
// The command line's data as JSON for scripts (docs/json.md describes every document): numbers
// as numbers, times in ISO 8601 with their offset from UTC, configuration values under the
// configuration file's keys, and never a secret (access code, cipher key, password).

#include "core/files/ConfigCompare.h"
#include "core/files/ConfigFile.h"
#include "core/journal/JournalRecord.h"
#include "core/link/PortList.h"
#include "core/session/ArchiveRecords.h"
#include "core/session/StatusState.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TJsonWriter;
struct TModuleList;
struct TRowStatus;

// A module date-time as its texts show it ("29-02-2024 13:45:07"), taken as this computer's
// local time as the module's clock is set from it: "2024-02-29T13:45:07+03:00". Empty for a text
// that is no valid date-time ("00-00-2000 00:00:00", "???").
QString JsonTimeOfModuleText(const QString& text);
// A journal time (UTC milliseconds) in local time with its offset.
QString JsonTimeOfUtcMs(qint64 utcMs);

// One configuration value under its key, typed by the key (docs/json/config.schema.json): check
// boxes as true or false, whole numbers and the numeric fields as numbers (a text that is no
// number stays a string), the clock and the daylight saving dates as times (null when no date),
// the manufacture date as an ISO date, every other text as it is. Nothing for a secret's key.
void WriteConfigValue(TJsonWriter& json, const QString& key, const QString& value);
// The values as an object, secrets left out.
void WriteConfigValues(TJsonWriter& json, const QList<TConfigValue>& values);

QByteArray PortsJson(const QList<TPortEntry>& ports);
QByteArray ConfigJson(const QList<TConfigValue>& values);
// `expected` and `actual` name the two sides: "file" and "module", or the two files.
QByteArray DifferencesJson(const QList<TConfigDifference>& differences, const QString& expected,
                           const QString& actual);
QByteArray StatusJson(const QList<TStatusSnapshot>& polls);
// The archive `kind` (daily, monthly, yearly, event-status, event-archive, event-mask) as read.
QByteArray ArchiveRecordsJson(const TArchiveRecords& records, const QString& kind);
QByteArray JournalJson(const QList<TJournalRecord>& records);
// One module of a commissioning round as it ended: one line of JSON Lines. `row` counts from 0.
QByteArray CommissionModuleJson(const TModuleList& list, int row, const TRowStatus& status);
