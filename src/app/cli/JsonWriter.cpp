/*
 * Builds JSON text into a byte buffer as calls arrive, with no tree kept. Each value call first
 * runs BeforeValue, which adds the comma and line end that separate members unless a Key has just
 * written the member's name. Open pushes a level whose empty flag says whether a comma is due;
 * Close pops it. Calls must nest: each Begin needs its End, and Key belongs only inside objects.
 */
#include "app/cli/JsonWriter.h"

#include <QRegularExpression>

bool IsJsonNumber(const QString& text) {
    // Static, so the pattern is compiled once; anchored at both ends, it rejects "+3", "01", "1."
    // and "NaN".
    static const QRegularExpression number(
        QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

// Indents by the depth at the time of the call, so "\n  " at one open level, and a closing
// bracket, written after the pop, lines up with its opening line.
void TJsonWriter::NewLine() {
    if (layout == TLayout::OneLine) return;
    text += '\n';
    text += QByteArray(qsizetype(levels.size()) * 2, ' ');
}

void TJsonWriter::BeforeValue() {
    // A value that follows a key stays on the key's line, with no comma before it.
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (levels.empty()) return;
    if (!levels.back().empty) text += ',';
    levels.back().empty = false;
    NewLine();
}

void TJsonWriter::Open(char bracket) {
    BeforeValue();
    text += bracket;
    levels.push_back({});
}

void TJsonWriter::Close(char bracket) {
    // Read before the pop: an empty level closes as "{}" or "[]" without a line break.
    const bool empty = levels.back().empty;
    levels.pop_back();
    if (!empty) NewLine();
    text += bracket;
    // Only the outermost close ends the document with a line end.
    if (levels.empty()) text += '\n';
}

void TJsonWriter::BeginObject() {
    Open('{');
}

void TJsonWriter::EndObject() {
    Close('}');
}

void TJsonWriter::BeginArray() {
    Open('[');
}

void TJsonWriter::EndArray() {
    Close(']');
}

void TJsonWriter::Key(const QString& name) {
    // The name goes through String so it gets the comma, line break and escapes; afterKey then
    // keeps BeforeValue from adding them again before the value.
    String(name);
    text += layout == TLayout::OneLine ? ":" : ": ";
    afterKey = true;
}

void TJsonWriter::String(const QString& value) {
    BeforeValue();
    text += '"';
    for (const char c : value.toUtf8()) {
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                text += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0')).toLatin1();
            else
                text += c;
        }
    }
    text += '"';
}

void TJsonWriter::Integer(qint64 value) {
    BeforeValue();
    text += QByteArray::number(value);
}

void TJsonWriter::Bool(bool value) {
    BeforeValue();
    text += value ? "true" : "false";
}

void TJsonWriter::Null() {
    BeforeValue();
    text += "null";
}

void TJsonWriter::Number(const QString& value) {
    // Text that is not a JSON number is written as null rather than as invalid JSON.
    if (!IsJsonNumber(value)) {
        Null();
        return;
    }
    BeforeValue();
    text += value.toLatin1();
}

QByteArray TJsonWriter::Text() const {
    return text;
}
