#pragma once
// The module list of a commissioning round: CSV text whose header row names configuration-file
// keys and whose rows give each module its own values. Parsed and checked as bytes, before any
// module is touched; every refusal names its line and column (both from 1).

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct TListRow {
    int line = 0;       // the line the row starts on
    QStringList values; // one per key; empty: the template's value stays
};

struct TModuleList {
    QStringList keys;
    QList<TListRow> rows;
    int matchColumn = -1; // the --match key's column, -1 without one
    QChar separator = QLatin1Char(',');
};

struct TListError {
    int line = 0;
    int column = 0; // 0: the line as a whole
    QString text;
    bool operator==(const TListError&) const = default;
};

struct TListParse {
    bool ok = false;
    TModuleList list;
    TListError error;
};

// What the header may name: every configuration key is known, and a row may set only the keys
// that a whole write sends and a read gives back.
struct TListRules {
    QSet<QString> known;
    QSet<QString> writable;
    QString matchKey; // empty: each module takes the next row
};

// The rules of this program's configuration: ConfigKeyNames() known, the keys a whole write
// sends with every block armed writable.
TListRules ConfigListRules(const QString& matchKey);

// Comma or semicolon (whichever the header holds more of outside quotes), UTF-8 with or without
// a byte order mark, CR LF or LF, RFC 4180 quotes ("" inside a quoted field). Blank lines are
// skipped; unquoted fields are trimmed. Refused: no header, an unknown, repeated or unwritable
// key, a row with fewer or more values than the header has keys, text that is not UTF-8, an
// unclosed quote, a list without rows; with a match key, a list without its column and an empty
// or repeated match value.
TListParse ParseModuleList(const QByteArray& bytes, const TListRules& rules);

// "line 4, column 2: ..." (or "line 4: ..." for a whole line).
QString ListErrorText(const TListError& error);
