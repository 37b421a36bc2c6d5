#pragma once
// A JSON text written as it goes, keys in the order given: the command line's documents for
// scripts. Strings are UTF-8 with the escapes RFC 8259 requires; numbers are written exactly as
// their decimal text, so a value keeps the digits the module's texts show.

#include <QByteArray>
#include <QString>
#include <vector>

class TJsonWriter {
public:
    // Indented by two blanks per level, or all on one line (one JSON Lines record).
    enum class TLayout { Indented, OneLine };
    explicit TJsonWriter(TLayout layout = TLayout::Indented) : layout(layout) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The next member's name, inside an object.
    void Key(const QString& name);

    void String(const QString& text);
    void Integer(qint64 value);
    void Bool(bool value);
    void Null();
    // A decimal text as a number when it is one as JSON writes numbers ("-3", "420.468",
    // "1.5e+20"), else null.
    void Number(const QString& text);

    // The text so far; a finished document ends with a line end.
    QByteArray Text() const;

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    void NewLine();

    struct TLevel {
        bool empty = true;
    };
    TLayout layout;
    QByteArray text;
    std::vector<TLevel> levels;
    bool afterKey = false;
};

// True when `text` is a number as JSON writes it.
bool IsJsonNumber(const QString& text);
