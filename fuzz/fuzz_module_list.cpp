// ParseModuleList on any bytes, under the rules of this program's configuration, with and
// without a match key (the first byte chooses). An accepted list holds what the parser
// promises; written out again with every field quoted, it reads back to the same keys and values.
// A refusal names a line of the text and says what is wrong.

#include "FuzzCore.h"
#include "core/commission/ModuleList.h"

#include <QSet>

namespace {

// CSV quoting: each quote mark is doubled and the whole value wrapped, so a"b becomes "a""b".
QByteArray Quoted(const QString& value) {
    QString text = value;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

// Rewrites a parsed list with its own separator: the keys line first, then one line per row, every
// field quoted, each line ending in CRLF. The separator is ',' or ';' (checked before this is
// called), so it fits in one char.
QByteArray Written(const TModuleList& list) {
    QByteArray out;
    const char separator = char(list.separator.unicode());
    const auto line = [&](const QStringList& fields) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i) out += separator;
            out += Quoted(fields.at(i));
        }
        out += "\r\n";
    };
    line(list.keys);
    for (const TListRow& row : list.rows)
        line(row.values);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CoreApp();
    static const QString matchKeys[] = {QString(), QStringLiteral("Device/Setting/SerialNumber"),
                                        QStringLiteral("Device/Setting/UserId")};
    static const TListRules rules[] = {ConfigListRules(matchKeys[0]), ConfigListRules(matchKeys[1]),
                                       ConfigListRules(matchKeys[2])};
    if (size == 0) return 0;
    // The first byte picks the rules: no match key, the serial number, or the user id; the
    // remaining bytes are the list text.
    const TListRules& rule = rules[data[0] % 3];
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const TListParse parse = ParseModuleList(bytes, rule);
    // One more than the count of '\n', so text with no newline has one line; an error's line may
    // run from 0 up to this count.
    const int lines = 1 + int(bytes.count('\n'));

    if (!parse.ok) {
        FUZZ_CHECK(!parse.error.text.isEmpty());
        FUZZ_CHECK(parse.error.line >= 0 && parse.error.line <= lines);
        FUZZ_CHECK(parse.error.column >= 0);
        FUZZ_CHECK(!ListErrorText(parse.error).isEmpty());
        return 0;
    }
    const TModuleList& list = parse.list;
    FUZZ_CHECK(!list.keys.isEmpty() && !list.rows.isEmpty());
    FUZZ_CHECK(list.separator == QLatin1Char(',') || list.separator == QLatin1Char(';'));
    // No key appears twice: the set is exactly as large as the list.
    FUZZ_CHECK(QSet<QString>(list.keys.begin(), list.keys.end()).size() == list.keys.size());
    for (const QString& key : list.keys) {
        FUZZ_CHECK(rule.known.contains(key));
        // Each key must be known, and writable unless it is the match key.
        FUZZ_CHECK(rule.writable.contains(key) || key == rule.matchKey);
    }
    // keys.value gives an empty string for a column out of range, so a bad matchColumn fails
    // whenever a match key is set.
    FUZZ_CHECK(rule.matchKey.isEmpty() ? list.matchColumn == -1
                                       : list.keys.value(list.matchColumn) == rule.matchKey);
    QSet<QString> matches;
    int lastLine = 0;
    for (const TListRow& row : list.rows) {
        FUZZ_CHECK(row.values.size() == list.keys.size());
        // Row lines rise strictly, so no two rows share a line and none lies past the text's last
        // line.
        FUZZ_CHECK(row.line > lastLine && row.line <= lines);
        lastLine = row.line;
        if (list.matchColumn >= 0) {
            const QString& value = row.values.at(list.matchColumn);
            // With a match column, each row's match value is present and differs from every
            // earlier row's.
            FUZZ_CHECK(!value.isEmpty() && !matches.contains(value));
            matches.insert(value);
        }
    }

    // Row line numbers are not compared: the rewritten text puts every row on a line of its own,
    // so only keys, match column and values must come back the same.
    const TListParse again = ParseModuleList(Written(list), rule);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(again.list.keys == list.keys);
    FUZZ_CHECK(again.list.matchColumn == list.matchColumn);
    FUZZ_CHECK(again.list.rows.size() == list.rows.size());
    for (qsizetype i = 0; i < list.rows.size(); ++i)
        FUZZ_CHECK(again.list.rows.at(i).values == list.rows.at(i).values);
    return 0;
}
