#pragma once
// A program's help as a table: the one source of its --help text and of its manual page, so the
// two always name the same commands and options.

#include <QString>
#include <QStringList>
#include <vector>

struct THelpItem {
    // 2 for a command or option; 15 for a further form of the command above it.
    int indent = 2;
    // The synopsis as --help shows it: lines separated by '\n'.
    const char* term = "";
    // The description as --help wraps it: lines separated by '\n'.
    const char* text = "";
};

struct THelpSection {
    const char* title = ""; // "Commands"; the manual page takes the words before any '('
    std::vector<THelpItem> items;
    bool manualOnly = false; // the manual page shows it, --help does not
};

// A section of the manual page only (FILES, ENVIRONMENT, EXAMPLES ...): items laid out as the
// help's, or prose.
struct TManualSection {
    const char* title = "";
    std::vector<THelpItem> items;
    // Paragraphs separated by "\n\n"; a paragraph whose lines start with two spaces is an
    // example, shown as written.
    const char* text = "";
};

struct THelpTable {
    const char* program = ""; // "kvt-nbiot-config"
    const char* purpose = ""; // the manual's NAME line after the dash
    const char* usage = "";   // the synopsis after "Usage: ", lines separated by '\n'
    const char* summary = ""; // one paragraph
    std::vector<THelpSection> sections;
    const char* closing = "";           // paragraphs after the sections, "\n\n" between
    std::vector<TManualSection> manual; // after the options on the manual page
    // Further synopsis lines of the manual page only; a line starting with "[" goes on with the
    // line above.
    const char* manualUsage = "";
};

// The table as --help prints it: the synopsis at column 2 (15 for a further form), the
// description at column 30, beside the synopsis when it fits and under it when not.
QString HelpText(const THelpTable& table);

// The table as a manual page (roff, man macros) of section 1 for the given version.
QString ManualPage(const THelpTable& table, const QString& version);

// Every option ("--port") the synopses of the --help sections name, in order of first mention,
// and the first word of every command's synopsis (items of a section whose synopses do not
// start with "--").
QStringList HelpOptionWords(const THelpTable& table);
QStringList HelpCommandWords(const THelpTable& table);
