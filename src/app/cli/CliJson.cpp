/*
 * Turns the command line's results into JSON through TJsonWriter: the port list, a configuration,
 * verification differences, status polls, archive records, journal records and one line per
 * commissioned module. The module's own texts are retyped on the way: dd-MM-yyyy times become ISO
 * 8601 with the local UTC offset, integer texts become numbers, flags become booleans and
 * hexadecimal state codes become objects. Each public function builds its own writer and returns
 * its text. The helpers in the anonymous namespace only append to a writer they are given, so they
 * rely on the caller having opened the enclosing object or array.
 */
#include "app/cli/CliJson.h"

#include "app/cli/JsonWriter.h"
#include "core/commission/CommissionRound.h"
#include "core/commission/ModuleList.h"
#include "core/journal/JournalEntry.h"
#include "core/session/ModuleSession.h"
#include "core/session/NumberText.h"
#include "core/session/StatusDecode.h"
#include "core/text/CommonTexts.h"

#include <QDateTime>
#include <QSet>
#include <cstdlib>

namespace {

// Text keys whose fields hold numbers, times or the manufacture date; the others are texts.
bool IsNumericTextKey(const QString& key) {
    // Built once on first call. A key counts when it is one of these five or starts with one of
    // the two prefixes, so any Device/Timeout/ or Counters/ key is treated as numeric.
    static const QSet<QString> keys = {
        QStringLiteral("Setting/NetAddr/Text"),    QStringLiteral("Device/Setting/NetAdr"),
        QStringLiteral("Device/Time/WorkingTime"), QStringLiteral("Device/Time/LowerLimit"),
        QStringLiteral("Device/Time/UpperLimit"),
    };
    return keys.contains(key) || key.startsWith(QLatin1String("Device/Timeout/")) ||
           key.startsWith(QLatin1String("Counters/"));
}

// Only these three exact keys hold module times. ConfigMember tries this after the flag and number
// checks, so a key that is also numeric never gets here.
bool IsTimeKey(const QString& key) {
    return key == QLatin1String("Device/Time/CurrentTime") ||
           key == QLatin1String("Device/Time/SummerTime") ||
           key == QLatin1String("Device/Time/WinterTime");
}

// The manufacture date key, whose value ConfigMember parses as dd-MM-yyyy and writes as an ISO
// date.
const QString kDateKey = QStringLiteral("Device/Setting/AssemblyData");

// Formats a UTC offset in seconds as a sign and HH:MM. The sign is taken first and the magnitude
// split, so -12600 gives 210 minutes and the text -03:30, and 19800 gives +05:30; leftover seconds
// are dropped.
QString OffsetText(int seconds) {
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(sign)
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Local wall-clock time followed by its own offset, so a reader can recover UTC without knowing
// the machine's zone.
QString IsoText(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + OffsetText(time.offsetFromUtc());
}

// A time, or null for none.
void Time(TJsonWriter& json, const QString& iso) {
    if (iso.isEmpty())
        json.Null();
    else
        json.String(iso);
}

// A module time that does not parse comes back empty and so becomes null rather than a wrong
// string.
void ModuleTime(TJsonWriter& json, const QString& text) {
    Time(json, JsonTimeOfModuleText(text));
}

// A text the module's value shows as: a number, or null when missing ("???") or empty.
void NumberOfText(TJsonWriter& json, const QString& text) {
    bool ok = false;
    // Base 10 only: texts such as "0x10" or "1.5" fail here and are handed to Number unchanged.
    const qint64 value = text.toLongLong(&ok, 10);
    if (ok)
        json.Integer(value);
    else
        json.Number(text);
}

// A text typed by the user: a number when it is one, else the text itself.
void NumberOrText(TJsonWriter& json, const QString& text) {
    bool ok = false;
    // The integer test trims, so " 42 " becomes 42, but IsJsonNumber gets the text untrimmed.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (ok)
        json.Integer(value);
    else if (IsJsonNumber(text))
        json.Number(text);
    else
        json.String(text);
}

void StringOrNull(TJsonWriter& json, const QString& text) {
    // Both an empty text and the missing-value marker become null; anything else, even a lone
    // space, stays a string.
    if (text.isEmpty() || text == kMissingText)
        json.Null();
    else
        json.String(text);
}

// The status dialog's "55" of a state: the code as a number, with its description.
void State(TJsonWriter& json, const QString& code, const QString& text) {
    bool ok = false;
    // The code is read as hexadecimal: "55" gives 85 and "1A" gives 26. A code that is not
    // hexadecimal, an empty one included, writes null and drops the description.
    const int value = code.toInt(&ok, 16);
    if (!ok) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key(QStringLiteral("code"));
    json.Integer(value);
    json.Key(QStringLiteral("text"));
    json.String(text);
    json.EndObject();
}

// Writes name: {value, time}; it emits its own key, so the caller must already be inside an
// object.
void Counter(TJsonWriter& json, const QString& name, const QString& value, const QString& time) {
    json.Key(name);
    json.BeginObject();
    json.Key(QStringLiteral("value"));
    NumberOfText(json, value);
    json.Key(QStringLiteral("time"));
    ModuleTime(json, time);
    json.EndObject();
}

void StatusPoll(TJsonWriter& json, const TStatusSnapshot& snapshot) {
    // StatusView turns the raw snapshot into the dialog's texts, and every member below is retyped
    // from those texts; withWeight is the only one read straight from the snapshot.
    const TStatusView v = StatusView(snapshot);
    json.BeginObject();
    json.Key(QStringLiteral("time"));
    ModuleTime(json, v.curTime);
    json.Key(QStringLiteral("workingTime"));
    NumberOfText(json, v.totalTime);
    json.Key(QStringLiteral("nextTransmission"));
    ModuleTime(json, v.alarm);
    json.Key(QStringLiteral("activated"));
    // Silver gives null, lime gives true, and any other colour gives false.
    if (v.activatedColour == TFieldColour::Silver)
        json.Null();
    else
        json.Bool(v.activatedColour == TFieldColour::Lime);
    json.Key(QStringLiteral("state"));
    State(json, v.curState, v.curStateDescr);
    json.Key(QStringLiteral("previousError"));
    State(json, v.failState, v.failStateDescr);
    json.Key(QStringLiteral("successfulTransmissions"));
    NumberOfText(json, v.successCount);
    json.Key(QStringLiteral("lastSuccess"));
    ModuleTime(json, v.successHint);
    json.Key(QStringLiteral("failedTransmissions"));
    NumberOfText(json, v.failCount);
    json.Key(QStringLiteral("lastFailure"));
    ModuleTime(json, v.failHint);
    json.Key(QStringLiteral("csq"));
    NumberOfText(json, v.csq);
    json.Key(QStringLiteral("cgatt"));
    NumberOfText(json, v.cgatt);
    json.Key(QStringLiteral("withWeight"));
    json.Bool(snapshot.withWeight);
    Counter(json, QStringLiteral("counter1"), v.counter1, v.time1);
    Counter(json, QStringLiteral("counter2"), v.counter2, v.time2);
    Counter(json, QStringLiteral("difference"), v.difference, v.differenceTime);
    json.Key(QStringLiteral("batteries"));
    json.BeginArray();
    // One object per battery the view holds, in its order; no batteries gives an empty array.
    for (const TBatteryView& b : v.batteries) {
        json.BeginObject();
        json.Key(QStringLiteral("maximum"));
        NumberOfText(json, b.maximum);
        json.Key(QStringLiteral("charge"));
        NumberOfText(json, b.current);
        json.Key(QStringLiteral("hourlyDischarge"));
        NumberOfText(json, b.hour);
        json.Key(QStringLiteral("percent"));
        NumberOfText(json, b.percent);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// A short row yields an empty cell instead of reading past its end. NumberOfText hands that empty
// cell to Number, and ModuleTime turns it into null.
QString Cell(const QStringList& cells, int column) {
    return column < cells.size() ? cells.at(column) : QString();
}

void AccumulationRecords(TJsonWriter& json, const TArchiveRecords& records, int kind) {
    json.Key(QStringLiteral("withWeight"));
    // kind is 1 for daily, 2 for monthly and 3 for yearly, as ArchiveRecordsJson passes it; the
    // arrays are indexed from zero, hence kind - 1.
    json.Bool(records.accWithWeight[size_t(kind - 1)]);
    json.Key(QStringLiteral("records"));
    json.BeginArray();
    // Columns 0 to 4 of each grid row are the order, the two counters, their difference and the
    // time.
    for (const QStringList& cells : records.acc[size_t(kind - 1)]) {
        json.BeginObject();
        json.Key(QStringLiteral("order"));
        NumberOfText(json, Cell(cells, 0));
        json.Key(QStringLiteral("counter1"));
        NumberOfText(json, Cell(cells, 1));
        json.Key(QStringLiteral("counter2"));
        NumberOfText(json, Cell(cells, 2));
        json.Key(QStringLiteral("difference"));
        NumberOfText(json, Cell(cells, 3));
        json.Key(QStringLiteral("time"));
        ModuleTime(json, Cell(cells, 4));
        json.EndObject();
    }
    json.EndArray();
}

void EventSummary(TJsonWriter& json, const TArchiveRecords& records) {
    json.Key(QStringLiteral("kinds"));
    json.BeginArray();
    // Every kind from 1 to kEventKindCount is written whether or not it was read, and its code and
    // name are always present.
    for (int kind = 1; kind <= kEventKindCount; ++kind) {
        const QStringList& cells = records.eventSummary[size_t(kind - 1)];
        json.BeginObject();
        json.Key(QStringLiteral("code"));
        json.Integer(kind);
        json.Key(QStringLiteral("name"));
        json.String(EventKindName(kind));
        json.Key(QStringLiteral("state"));
        const QString state = Cell(cells, 0);
        // The state cell holds the translated true or false words, so it is compared against those
        // same translations; any other text, the missing marker included, gives null.
        if (state == Tr(kCommonTrueText))
            json.Bool(true);
        else if (state == Tr(kCommonFalseText))
            json.Bool(false);
        else
            json.Null();
        json.Key(QStringLiteral("count"));
        NumberOfText(json, Cell(cells, 1));
        json.Key(QStringLiteral("first"));
        ModuleTime(json, Cell(cells, 2));
        json.Key(QStringLiteral("last"));
        ModuleTime(json, Cell(cells, 3));
        json.Key(QStringLiteral("totalSeconds"));
        NumberOfText(json, Cell(cells, 4));
        json.Key(QStringLiteral("lastSeconds"));
        NumberOfText(json, Cell(cells, 5));
        json.Key(QStringLiteral("counter1"));
        NumberOfText(json, Cell(cells, 6));
        json.Key(QStringLiteral("counter2"));
        NumberOfText(json, Cell(cells, 7));
        json.EndObject();
    }
    json.EndArray();
}

void EventArchive(TJsonWriter& json, const TArchiveRecords& records) {
    json.Key(QStringLiteral("records"));
    json.BeginArray();
    for (const QStringList& cells : records.eventArchive) {
        json.BeginObject();
        json.Key(QStringLiteral("order"));
        NumberOfText(json, Cell(cells, 0));
        json.Key(QStringLiteral("time"));
        ModuleTime(json, Cell(cells, 1));
        // The grid's dot: the record's marker flag is clear.
        json.Key(QStringLiteral("marked"));
        // True only when the column holds something other than the missing marker; an empty cell
        // and the marker both give false.
        json.Bool(!Cell(cells, 2).isEmpty() && Cell(cells, 2) != kMissingText);
        json.Key(QStringLiteral("code"));
        NumberOfText(json, Cell(cells, 3));
        json.Key(QStringLiteral("event"));
        StringOrNull(json, Cell(cells, 4));
        json.EndObject();
    }
    json.EndArray();
}

void EventMask(TJsonWriter& json, const TArchiveRecords& records) {
    json.Key(QStringLiteral("kinds"));
    json.BeginArray();
    // Every kind is listed with the mask's flag for it.
    for (int kind = 1; kind <= kEventKindCount; ++kind) {
        json.BeginObject();
        json.Key(QStringLiteral("code"));
        json.Integer(kind);
        json.Key(QStringLiteral("name"));
        json.String(EventKindName(kind));
        json.Key(QStringLiteral("set"));
        json.Bool(records.eventMaskSet[size_t(kind - 1)]);
        json.EndObject();
    }
    json.EndArray();
}

// The member `name` with `key`'s value, typed by the key; nothing for a secret.
void ConfigMember(TJsonWriter& json, const QString& name, const QString& key,
                  const QString& value) {
    // The checks run in order and the first match decides. A secret writes neither key nor value.
    // A flag takes the boolean path only for exactly "1" or "0" and otherwise falls through to the
    // later checks. Numbers come next, then times, then the date, and plain text last.
    const TConfigKeyKind kind = ConfigKeyKind(key);
    if (kind == TConfigKeyKind::Secret) return;
    json.Key(name);
    if (kind == TConfigKeyKind::Flag &&
        (value == QLatin1String("1") || value == QLatin1String("0")))
        json.Bool(value == QLatin1String("1"));
    else if (kind == TConfigKeyKind::Number || IsNumericTextKey(key))
        NumberOrText(json, value);
    else if (IsTimeKey(key))
        ModuleTime(json, value);
    else if (key == kDateKey) {
        // An unparseable date gives null; a valid one is written as yyyy-MM-dd.
        const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("dd-MM-yyyy"));
        if (date.isValid())
            json.String(date.toString(Qt::ISODate));
        else
            json.Null();
    } else
        json.String(value);
}

// Each difference is an object holding its key. Expected and actual go through ConfigMember, so
// they are typed like the configuration itself.
void Differences(TJsonWriter& json, const QList<TConfigDifference>& differences) {
    json.BeginArray();
    for (const TConfigDifference& d : differences) {
        json.BeginObject();
        json.Key(QStringLiteral("key"));
        json.String(d.key);
        // That a secret differs may be told, never what it is.
        if (ConfigKeyKind(d.key) == TConfigKeyKind::Secret) {
            json.Key(QStringLiteral("secret"));
            json.Bool(true);
        } else {
            ConfigMember(json, QStringLiteral("expected"), d.key, d.expected);
            ConfigMember(json, QStringLiteral("actual"), d.key, d.actual);
        }
        json.EndObject();
    }
    json.EndArray();
}

} // namespace

// Parses the trimmed dd-MM-yyyy HH:mm:ss text as local time and returns it with the local offset.
// An empty result means no time, which Time turns into null.
QString JsonTimeOfModuleText(const QString& text) {
    const QDateTime time =
        QDateTime::fromString(text.trimmed(), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    if (!time.isValid()) return QString();
    return IsoText(time);
}

QString JsonTimeOfUtcMs(qint64 utcMs) {
    // The milliseconds are taken as UTC and shown in local time, so the printed offset is the
    // machine's offset for that instant.
    return IsoText(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toLocalTime());
}

void WriteConfigValue(TJsonWriter& json, const QString& key, const QString& value) {
    // The configuration key is also the JSON member name.
    ConfigMember(json, key, key, value);
}

// Values are written in the list's order. ConfigMember skips secrets, so the object may hold fewer
// members than the list.
void WriteConfigValues(TJsonWriter& json, const QList<TConfigValue>& values) {
    json.BeginObject();
    for (const TConfigValue& value : values)
        WriteConfigValue(json, value.key, value.value);
    json.EndObject();
}

// An object with a ports array of name and description pairs, in the order given.
QByteArray PortsJson(const QList<TPortEntry>& ports) {
    TJsonWriter json;
    json.BeginObject();
    json.Key(QStringLiteral("ports"));
    json.BeginArray();
    for (const TPortEntry& port : ports) {
        json.BeginObject();
        json.Key(QStringLiteral("name"));
        json.String(port.name);
        json.Key(QStringLiteral("description"));
        json.String(port.description);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}

// The whole configuration under a single config member.
QByteArray ConfigJson(const QList<TConfigValue>& values) {
    TJsonWriter json;
    json.BeginObject();
    json.Key(QStringLiteral("config"));
    WriteConfigValues(json, values);
    json.EndObject();
    return json.Text();
}

QByteArray DifferencesJson(const QList<TConfigDifference>& differences, const QString& expected,
                           const QString& actual) {
    TJsonWriter json;
    json.BeginObject();
    json.Key(QStringLiteral("expected"));
    json.String(expected);
    json.Key(QStringLiteral("actual"));
    json.String(actual);
    json.Key(QStringLiteral("differences"));
    Differences(json, differences);
    json.EndObject();
    return json.Text();
}

// One object per poll, in the order the polls are given.
QByteArray StatusJson(const QList<TStatusSnapshot>& polls) {
    TJsonWriter json;
    json.BeginObject();
    json.Key(QStringLiteral("polls"));
    json.BeginArray();
    for (const TStatusSnapshot& poll : polls)
        StatusPoll(json, poll);
    json.EndArray();
    json.EndObject();
    return json.Text();
}

QByteArray ArchiveRecordsJson(const TArchiveRecords& records, const QString& kind) {
    TJsonWriter json;
    json.BeginObject();
    json.Key(QStringLiteral("archive"));
    json.String(kind);
    // The kind text picks the section: daily, monthly and yearly map to accumulation kinds 1, 2
    // and 3. Any kind not named here writes the event mask.
    if (kind == QLatin1String("daily"))
        AccumulationRecords(json, records, 1);
    else if (kind == QLatin1String("monthly"))
        AccumulationRecords(json, records, 2);
    else if (kind == QLatin1String("yearly"))
        AccumulationRecords(json, records, 3);
    else if (kind == QLatin1String("event-status"))
        EventSummary(json, records);
    else if (kind == QLatin1String("event-archive"))
        EventArchive(json, records);
    else
        EventMask(json, records);
    json.EndObject();
    return json.Text();
}

QByteArray JournalJson(const QList<TJournalRecord>& records) {
    TJsonWriter json;
    json.BeginObject();
    json.Key(QStringLiteral("records"));
    json.BeginArray();
    for (const TJournalRecord& r : records) {
        json.BeginObject();
        json.Key(QStringLiteral("id"));
        json.Integer(r.id);
        json.Key(QStringLiteral("uid"));
        json.String(r.uid);
        json.Key(QStringLiteral("started"));
        // Start and end go out as local ISO times; durationMs comes from the record itself.
        Time(json, JsonTimeOfUtcMs(r.startedMs));
        json.Key(QStringLiteral("ended"));
        Time(json, JsonTimeOfUtcMs(r.endedMs));
        json.Key(QStringLiteral("durationMs"));
        json.Integer(r.DurationMs());
        json.Key(QStringLiteral("operation"));
        json.Integer(r.operation);
        json.Key(QStringLiteral("operationName"));
        json.String(r.operationName);
        json.Key(QStringLiteral("origin"));
        json.String(OriginName(r.origin));
        json.Key(QStringLiteral("port"));
        json.String(r.port);
        json.Key(QStringLiteral("lineSettings"));
        json.String(r.lineSettings);
        json.Key(QStringLiteral("deviceId"));
        json.String(r.deviceId);
        json.Key(QStringLiteral("firmwareVersion"));
        json.String(r.firmwareVersion);
        json.Key(QStringLiteral("serialNumber"));
        json.String(r.serialNumber);
        json.Key(QStringLiteral("netAddress"));
        json.String(r.netAddress);
        json.Key(QStringLiteral("userId"));
        json.String(r.userId);
        json.Key(QStringLiteral("resultCode"));
        json.Integer(r.resultCode);
        json.Key(QStringLiteral("resultText"));
        json.String(r.resultText);
        json.Key(QStringLiteral("framesSent"));
        json.Integer(r.framesSent);
        json.Key(QStringLiteral("repeatedAttempts"));
        json.Integer(r.repeatedAttempts);
        // The record's configuration never held the secrets; they are left out here again.
        json.Key(QStringLiteral("config"));
        // A fresh session for each record is the scratch space LoadConfigText fills, so one
        // record's values never carry into the next. An empty configuration, or one that fails to
        // load, gives null.
        TModuleSession session;
        if (!r.configuration.isEmpty() && LoadConfigText(session, r.configuration))
            WriteConfigValues(json, ConfigValues(session.pages, session.config));
        else
            json.Null();
        json.Key(QStringLiteral("archive"));
        if (r.archive.isEmpty()) {
            json.Null();
        } else {
            // The stored archive is rebuilt as its report table, and every header and cell is
            // written as a string with no retyping.
            const TReportTable table = ArchiveOfJson(r.archive);
            json.BeginObject();
            json.Key(QStringLiteral("title"));
            json.String(table.title);
            json.Key(QStringLiteral("headers"));
            json.BeginArray();
            for (const QString& header : table.headers)
                json.String(header);
            json.EndArray();
            json.Key(QStringLiteral("rows"));
            json.BeginArray();
            for (const QStringList& row : table.rows) {
                json.BeginArray();
                for (const QString& cell : row)
                    json.String(cell);
                json.EndArray();
            }
            json.EndArray();
            json.EndObject();
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}

QByteArray CommissionModuleJson(const TModuleList& list, int row, const TRowStatus& status) {
    // One-line layout, so each module's object takes exactly one line of output.
    TJsonWriter json(TJsonWriter::TLayout::OneLine);
    const TListRow& listRow = list.rows.at(row);
    json.BeginObject();
    json.Key(QStringLiteral("row"));
    // Rows are counted from 1 here, so index 0 is row 1. line is the list row's own line value.
    json.Integer(row + 1);
    json.Key(QStringLiteral("line"));
    json.Integer(listRow.line);
    json.Key(QStringLiteral("serial"));
    json.String(status.serial);
    json.Key(QStringLiteral("probe"));
    json.String(status.probe);
    json.Key(QStringLiteral("state"));
    switch (status.state) {
    case TRowState::Verified:
        json.String(QStringLiteral("verified"));
        break;
    case TRowState::Written:
        json.String(QStringLiteral("written"));
        break;
    // Any state other than verified or written, including states not named here, is reported as
    // failed.
    default:
        json.String(QStringLiteral("failed"));
        break;
    }
    json.Key(QStringLiteral("reason"));
    // Only a failed row has a reason; the others get null.
    if (status.state == TRowState::Failed)
        json.String(status.reason);
    else
        json.Null();
    json.Key(QStringLiteral("seconds"));
    // Seconds go out as a number with one decimal: 12.34 gives 12.3 and 7 gives 7.0.
    json.Number(QString::number(status.seconds, 'f', 1));
    // What the row gave the module; an empty field left the template's value.
    json.Key(QStringLiteral("values"));
    json.BeginObject();
    // Keys and values pair by index and stop at the shorter list, so extra cells in a row are
    // dropped and a short row leaves the later keys out.
    for (qsizetype i = 0; i < list.keys.size() && i < listRow.values.size(); ++i)
        if (!listRow.values.at(i).isEmpty())
            WriteConfigValue(json, list.keys.at(i), listRow.values.at(i));
    json.EndObject();
    json.Key(QStringLiteral("differences"));
    Differences(json, status.differences);
    json.EndObject();
    return json.Text();
}
