#pragma once
// Shared pieces of the report tests: sample grids, the independent readers run as processes,
// and a small RFC 4180 reader for their CSV output.

#include "ReportTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace report_test {

inline const QString kPython = QStringLiteral("/usr/bin/python3");
inline const QString kSsconvert = QStringLiteral("/usr/bin/ssconvert");

// A daily accumulation grid with one record.
inline TReportTable DailyTable() {
    TReportTable t;
    t.title = QStringLiteral("Accumulations - Daily ([v] With pulse weight)");
    t.headers = {"Order", "Counter 1", "Counter 2", "Difference", "Time"};
    t.rows = {{"1", "123.456", "120.001", "3.455", "01-02-2024 00:00:00"}};
    return t;
}

// The event summary: 9 columns, a row per event kind, Cyrillic names and headers.
inline TReportTable EventSummaryTable() {
    TReportTable t;
    t.title = QStringLiteral("События - Состояние");
    t.headers = {"Событие",      "Состояние", "Счётчик",    "Первое",    "Последнее",
                 "Длительность", "Всего",     "Значение 1", "Значение 2"};
    for (int kind = 1; kind <= 28; ++kind) {
        QStringList row{QStringLiteral("Событие №%1").arg(kind)};
        if (kind % 3 == 0) {
            for (int c = 1; c < 9; ++c)
                row << QString();
        } else {
            row << "true" << QString::number(kind * 7) << "01-01-2024 10:00:00"
                << "02-03-2024 11:22:33" << QString::number(kind * 60) << "0001"
                << QString::number(kind) << QStringLiteral("%1,5").arg(kind);
        }
        t.rows << row;
    }
    return t;
}

// An accumulation grid just reset: the header and one empty row.
inline TReportTable ResetTable() {
    TReportTable t;
    t.title = QStringLiteral("Accumulations - Monthly ([ ] With pulse weight)");
    t.headers = {"Order", "Counter 1", "Counter 2", "Difference", "Time"};
    t.rows = {{"", "", "", "", ""}};
    return t;
}

inline bool ToolPresent(const QString& path) {
    return QFile::exists(path);
}

// Runs a program to completion; its standard output in *out.
inline bool RunTool(const QString& program, const QStringList& args, QByteArray* out,
                    QString* err) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(180000)) {
        *err = QStringLiteral("did not finish: ") + p.errorString();
        return false;
    }
    *out = p.readAllStandardOutput();
    *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// What one of the Python readers under tools/ makes of a workbook.
inline QJsonObject ReadWorkbook(const QString& script, const QString& file,
                                const QStringList& extra = {}) {
    QByteArray out;
    QString err;
    const QString tool = QStringLiteral(KVT_FILES_TOOLS_DIR "/") + script;
    if (!RunTool(kPython, QStringList{tool, file} + extra, &out, &err)) {
        ADD_FAILURE() << script.toStdString() << " failed: " << err.toStdString();
        return {};
    }
    return QJsonDocument::fromJson(out).object();
}

// Records of an RFC 4180 text, each with its fields.
inline QList<QStringList> ParseCsv(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = any = true;
        } else if (ch == ',') {
            record << field;
            field.clear();
            any = true;
        } else if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
            record << field;
            records << record;
            record.clear();
            field.clear();
            any = false;
        } else {
            field += ch;
            any = true;
        }
    }
    if (any || !field.isEmpty()) records << (record << field);
    return records;
}

// A record with its trailing empty fields removed, so readers that pad rows compare equal.
inline QStringList Trimmed(QStringList record) {
    while (!record.isEmpty() && record.last().isEmpty())
        record.removeLast();
    return record;
}

// The table's rows as the report writers take them: the header, then the data rows.
inline QList<QStringList> TableRows(const TReportTable& t) {
    QList<QStringList> rows{{}};
    for (int c = 0; c < t.ColumnCount(); ++c)
        rows[0] << t.Header(c);
    for (int r = 0; r < t.rows.size(); ++r) {
        QStringList row;
        for (int c = 0; c < t.ColumnCount(); ++c)
            row << t.Cell(r, c);
        rows << row;
    }
    return rows;
}

// The rows a report's sheet shows: title, empty row, header, data rows.
inline QList<QStringList> SheetRows(const TReportTable& t) {
    return QList<QStringList>{{t.title}, {}} + TableRows(t);
}

// What ssconvert makes of a workbook: the rows of its first sheet.
// The cell texts a reader script reported, row by row, trimmed.
// A date cell's text as its format shows it: the serial counts days from 30-12-1899, the
// fraction the time of day.
inline QString DateCellText(const QString& serial, const QString& format) {
    const double value = serial.toDouble();
    const qint64 days = qint64(std::floor(value));
    const qint64 seconds = qint64(std::llround((value - double(days)) * 86400.0));
    const QDateTime at(QDate(1899, 12, 30).addDays(days), QTime(0, 0).addSecs(int(seconds)));
    return format.contains(QLatin1String("hh")) ? at.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"))
                                                : at.toString(QStringLiteral("dd-MM-yyyy"));
}

// The cells' texts; a number cell in a date format as the date it shows.
inline QList<QStringList> CellRows(const QJsonObject& book) {
    QList<QStringList> rows;
    const QJsonArray styles = book["styles"].toArray();
    const QJsonArray cells = book["cells"].toArray();
    for (int r = 0; r < cells.size(); ++r) {
        QStringList texts;
        const QJsonArray row = cells[r].toArray();
        for (int c = 0; c < row.size(); ++c) {
            // A book read without its styles ("--no-styles") has no formats to look at.
            const QString format = r < styles.size() && c < styles[r].toArray().size()
                                       ? styles[r].toArray()[c].toObject()["format"].toString()
                                       : QString();
            texts << (format.startsWith(QLatin1String("dd-mm-yyyy"))
                          ? DateCellText(row[c].toString(), format)
                          : row[c].toString());
        }
        rows << Trimmed(texts);
    }
    return rows;
}

inline QList<QStringList> TrimmedSheetRows(const TReportTable& t) {
    QList<QStringList> rows;
    for (const QStringList& r : SheetRows(t))
        rows << Trimmed(r);
    return rows;
}

inline QJsonObject StyleAt(const QJsonObject& book, int row, int col) {
    return book["styles"].toArray()[row].toArray()[col].toObject();
}

inline QList<QStringList> SsconvertRows(const QString& workbook, const QString& csvPath,
                                        const QStringList& options = {}) {
    QByteArray out;
    QString err;
    if (!RunTool(kSsconvert, options + QStringList{workbook, csvPath}, &out, &err)) {
        ADD_FAILURE() << "ssconvert failed: " << err.toStdString();
        return {};
    }
    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no CSV from ssconvert";
        return {};
    }
    QList<QStringList> rows;
    for (const QStringList& record : ParseCsv(QString::fromUtf8(csv.readAll())))
        rows << Trimmed(record);
    return rows;
}

// The rows as a spreadsheet shows them: each number through its cell's number format (a minus
// sign shown as "-").
inline QList<QStringList> SsconvertShownRows(const QString& workbook, const QString& csvPath) {
    QList<QStringList> rows =
        SsconvertRows(workbook, csvPath,
                      {QStringLiteral("-T"), QStringLiteral("Gnumeric_stf:stf_assistant"),
                       QStringLiteral("-O"), QStringLiteral("format=preserve separator=,")});
    for (QStringList& row : rows)
        row.replaceInStrings(QString(QChar(0x2212)), QStringLiteral("-"));
    return rows;
}

inline QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace report_test
