/*
 * Turns a module list's bytes into a header of configuration keys and rows of values, or refuses
 * at the first fault with its line and column. The bytes lose a UTF-8 byte order mark and are
 * decoded. SeparatorOf then picks the separator from the first line, and SplitRecords cuts the
 * text into records, each with its starting line. ParseModuleList checks the header against
 * TListRules and each row against the header and the match column. ConfigListRules gives the rules
 * of this program's configuration, and ListErrorText turns a refusal into one line of text.
 */
#include "core/commission/ModuleList.h"

#include "core/commission/CommissionTexts.h"
#include "core/commission/RoundValues.h"
#include "core/files/ConfigCompare.h"
#include "core/files/ConfigFile.h"
#include "core/session/ModuleSession.h"
#include "core/session/SessionRequests.h"

#include <QHash>
#include <QStringDecoder>

namespace {

// One record of the text: the line it starts on and its fields. quoted runs parallel to fields and
// tells whether each field began with a quote, so a quoted empty value is never taken for a
// trailing separator or a blank line.
struct TRecord {
    int line = 0;
    QStringList fields;
    QList<bool> quoted;
};

// A failed parse: ok stays false and the list stays empty.
TListParse Refuse(int line, int column, const QString& text) {
    TListParse parse;
    parse.error = {line, column, text};
    return parse;
}

// The separator the header uses: the one it holds more of outside quotes; a comma when it holds
// neither (a one-column list).
QChar SeparatorOf(const QString& text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // Only the first line counts, and a newline inside quotes does not end it. For "a;b",c the
        // count is one comma and no semicolon.
        if (c == QLatin1Char('\n') && !quoted) break;
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (quoted) continue;
        if (c == QLatin1Char(',')) ++commas;
        if (c == QLatin1Char(';')) ++semicolons;
    }
    // A tie goes to the comma, so "a;b,c" splits on commas.
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

// Splits the text into records; false with the line of an unclosed quote.
bool SplitRecords(const QString& text, QChar separator, QList<TRecord>& records, int& badLine) {
    TRecord record;
    QString field;
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the field began with a quote
    bool afterQuote = false; // the closing quote has been seen
    int line = 1;
    int quoteLine = 0;
    record.line = 1;
    // Quoted fields keep their blanks and unquoted ones are trimmed, so " a " gives "a" and " \" a
    // \"" gives " a ".
    auto endField = [&] {
        record.fields << (wasQuoted ? field : field.trimmed());
        record.quoted << wasQuoted;
        field.clear();
        wasQuoted = afterQuote = false;
    };
    auto endRecord = [&] {
        endField();
        // A line with nothing on it is skipped. A line holding only "" stays as a record with one
        // quoted empty field.
        const bool blank =
            record.fields.size() == 1 && !record.quoted.first() && record.fields.first().isEmpty();
        if (!blank) records << record;
        record = TRecord();
        // The next record starts on the following line, because the newline branch raises line
        // only after this call.
        record.line = line + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes gives one quote and skips the second, so "a""b"
                // reads as a"b.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // Newlines inside quotes still count, so the records after them keep their true
                // lines. CR is dropped, so CR LF inside a field becomes LF.
                if (c == QLatin1Char('\n')) ++line;
                if (c != QLatin1Char('\r')) field += c;
            }
            continue;
        }
        // A quote opens only a field that holds nothing yet but blanks, and those blanks are
        // dropped. In ab"c the quote is plain text.
        if (c == QLatin1Char('"') && !afterQuote && field.trimmed().isEmpty()) {
            quoted = wasQuoted = true;
            quoteLine = line;
            field.clear();
        } else if (c == separator) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            endRecord();
            ++line;
        } else if (c != QLatin1Char('\r')) {
            // Blanks after a closing quote are dropped; anything else joins the text.
            if (!(afterQuote && c.isSpace())) field += c;
        }
    }
    // Text ending inside quotes is refused at the line where that quote opened.
    if (quoted) {
        badLine = quoteLine;
        return false;
    }
    // Ends the last record when the text has no final newline. After a final newline this is an
    // empty record, which is skipped as blank.
    endRecord();
    return true;
}

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence.
qsizetype FirstNonUtf8(const QByteArray& data) {
    qsizetype i = 0;
    while (i < data.size()) {
        const auto lead = static_cast<unsigned char>(data.at(i));
        // The lead byte gives the sequence length: below 0x80 gives 1, 110xxxxx gives 2, 1110xxxx
        // gives 3 and 11110xxx gives 4. A continuation byte or anything higher gives 0 and is
        // reported at once.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A sequence cut off by the end of the data is reported at its lead byte.
        if (length == 0 || i + length > data.size()) return i;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(data.at(i + k)) & 0xC0) != 0x80) return i;
        i += length;
    }
    return data.size();
}

} // namespace

TListRules ConfigListRules(const QString& matchKey) {
    TListRules rules;
    for (const QString& key : ConfigKeyNames())
        rules.known.insert(key);
    // Sets the device, manufacture date and counter blocks in the page data, so that KeysWrittenBy
    // reports every key a whole configuration write sends.
    TPageData armed;
    armed.device.setDevice = true;
    armed.device.setManufactureDate = true;
    armed.counters.set = true;
    rules.writable = KeysWrittenBy(OpWriteConfig, armed, TConfigImage());
    rules.matchKey = matchKey;
    return rules;
}

TListParse ParseModuleList(const QByteArray& bytes, const TListRules& rules) {
    QByteArray data = bytes;
    // The byte order mark is removed before decoding, so it does not become part of the first key.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(data);
    if (decoder.hasError()) {
        const qsizetype bad = FirstNonUtf8(data);
        const int line = 1 + int(data.left(bad).count('\n'));
        return Refuse(line, 0, Tr(kCommissionListNotUtf8Text));
    }

    const QChar separator = SeparatorOf(text);
    QList<TRecord> records;
    int badLine = 0;
    if (!SplitRecords(text, separator, records, badLine))
        return Refuse(badLine, 0, Tr(kCommissionListQuoteText));
    // Text holding only blank lines gives no records at all.
    if (records.isEmpty()) return Refuse(1, 0, Tr(kCommissionListNoHeaderText));

    TListParse parse;
    TModuleList& list = parse.list;
    list.separator = separator;
    TRecord header = records.first();
    // A trailing separator on the header names nothing.
    while (header.fields.size() > 1 && header.fields.last().isEmpty() && !header.quoted.last()) {
        header.fields.removeLast();
        header.quoted.removeLast();
    }
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        const QString& key = header.fields.at(i);
        const int column = int(i) + 1;
        // The checks run in order (unknown, repeated, not writable), and the column is the 1-based
        // field index.
        if (!rules.known.contains(key))
            return Refuse(header.line, column, Tr(kCommissionListUnknownKeyText).arg(key));
        if (list.keys.contains(key))
            return Refuse(header.line, column, Tr(kCommissionListRepeatedKeyText).arg(key));
        if (!rules.writable.contains(key) && key != rules.matchKey)
            return Refuse(header.line, column, Tr(kCommissionListUnwritableKeyText).arg(key));
        list.keys << key;
    }
    if (!rules.matchKey.isEmpty()) {
        if (!rules.known.contains(rules.matchKey))
            return Refuse(0, 0, Tr(kCommissionListUnknownKeyText).arg(rules.matchKey));
        list.matchColumn = int(list.keys.indexOf(rules.matchKey));
        if (list.matchColumn < 0)
            return Refuse(header.line, 0, Tr(kCommissionListNoMatchColumnText).arg(rules.matchKey));
    }

    QHash<QString, int> matchLines;
    for (qsizetype r = 1; r < records.size(); ++r) {
        TRecord record = records.at(r);
        // The count is taken before trimming, so the refusal reports the row as it was written.
        const qsizetype count = record.fields.size();
        const qsizetype keys = list.keys.size();
        // A trailing separator (empty values past the last key) is harmless.
        while (record.fields.size() > keys && record.fields.last().isEmpty() &&
               !record.quoted.last()) {
            record.fields.removeLast();
            record.quoted.removeLast();
        }
        if (record.fields.size() < keys)
            return Refuse(record.line, int(record.fields.size()) + 1,
                          Tr(kCommissionListRowLengthText)
                              .arg(QString::number(count), QString::number(keys)));
        if (record.fields.size() > keys)
            return Refuse(record.line, int(keys) + 1,
                          Tr(kCommissionListRowLengthText)
                              .arg(QString::number(count), QString::number(keys)));
        if (list.matchColumn >= 0) {
            const QString& value = record.fields.at(list.matchColumn);
            if (value.isEmpty())
                return Refuse(record.line, list.matchColumn + 1,
                              Tr(kCommissionListEmptyMatchText).arg(rules.matchKey));
            // Duplicates are judged by RoundMatchForm and not by the raw text. The map keeps the
            // first line that held each form.
            const QString form = RoundMatchForm(value);
            if (const auto seen = matchLines.constFind(form); seen != matchLines.constEnd())
                return Refuse(record.line, list.matchColumn + 1,
                              Tr(kCommissionListRepeatedMatchText)
                                  .arg(value, rules.matchKey, QString::number(*seen)));
            matchLines.insert(form, record.line);
        }
        // Values stay as text here. Whether a key can hold its value is not checked in this
        // function.
        list.rows << TListRow{record.line, record.fields};
    }
    // A header with no rows after it is refused at the header's line.
    if (list.rows.isEmpty()) return Refuse(header.line, 0, Tr(kCommissionListNoRowsText));
    parse.ok = true;
    return parse;
}

QString ListErrorText(const TListError& error) {
    if (error.line <= 0) return error.text;
    if (error.column <= 0)
        return Tr(kCommissionListLineText).arg(QString::number(error.line), error.text);
    return Tr(kCommissionListLineColumnText)
        .arg(QString::number(error.line), QString::number(error.column), error.text);
}
