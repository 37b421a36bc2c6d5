/*
 * Turns one THelpTable into both the --help text and a roff manual page, and pulls the option and
 * command words out of its synopses. HelpText and ManualPage walk the same sections and items in
 * the same order, but HelpText skips sections marked manualOnly. Every table string is UTF-8 and
 * passes through Roff before it reaches the manual page, which is laid out with the man macros.
 */
#include "core/text/HelpTable.h"

#include <QRegularExpression>

namespace {

// Column where --help descriptions start; a synopsis line of 30 or more characters pushes its
// description to the next line.
constexpr int kTextColumn = 30;

QStringList Lines(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

QString Joined(const char* text) {
    return Lines(text).join(QLatin1Char(' ')).simplified();
}

// Text for roff: backslashes and hyphens escaped, no line starting with a control character.
QString Roff(QString text) {
    // Backslashes are escaped before hyphens; in the other order the backslash of each \- would
    // itself turn into \e.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    text.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A line starting with . or ' would be read as a roff request, so it gets the zero-width \& in
    // front.
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QStringLiteral("\\&"));
    return lines.join(QLatin1Char('\n'));
}

QString Heading(const char* title) {
    // Keeps only the words before any '(' and uppercases them: "Commands (one per call)" becomes
    // COMMANDS.
    return QString::fromUtf8(title).section(QLatin1Char('('), 0, 0).trimmed().toUpper();
}

void AddItems(QString& page, const std::vector<THelpItem>& items) {
    for (const THelpItem& item : items) {
        // Indent 2 makes a .TP tagged paragraph, the bold term above an indented description; any
        // other indent is a further form, set as .IP.
        if (item.indent == 2) {
            page += QStringLiteral(".TP\n\\fB%1\\fR\n").arg(Roff(Joined(item.term)));
            page += Roff(Joined(item.text)) + QLatin1Char('\n');
        } else {
            // A further form of the command above: a paragraph of its own under it.
            page += QStringLiteral(".IP\n\\fB%1\\fR %2\n")
                        .arg(Roff(Joined(item.term)), Roff(Joined(item.text)));
        }
    }
}

// Prose paragraphs; those whose lines start with two spaces are examples, kept as written.
void AddProse(QString& page, const char* text) {
    bool first = true;
    // Paragraphs are split at blank lines, and .PP goes between them but not before the first.
    for (const QString& paragraph : QString::fromUtf8(text).split(QStringLiteral("\n\n"))) {
        if (!first) page += QStringLiteral(".PP\n");
        first = false;
        if (paragraph.startsWith(QStringLiteral("  "))) {
            page += QStringLiteral(".RS 4\n.nf\n");
            for (const QString& line : paragraph.split(QLatin1Char('\n')))
                page += Roff(line.mid(2)) + QLatin1Char('\n');
            page += QStringLiteral(".fi\n.RE\n");
        } else {
            page += Roff(paragraph.simplified()) + QLatin1Char('\n');
        }
    }
}

} // namespace

QString HelpText(const THelpTable& table) {
    QString text = QStringLiteral("Usage: %1\n\n%2\n")
                       .arg(QString::fromUtf8(table.usage), QString::fromUtf8(table.summary));
    for (const THelpSection& section : table.sections) {
        if (section.manualOnly) continue;
        text += QStringLiteral("\n%1:\n").arg(QString::fromUtf8(section.title));
        for (const THelpItem& item : section.items) {
            const QStringList term = Lines(item.term);
            QStringList description = Lines(item.text);
            // Every synopsis line but the last stands alone at the item's indent; the last may
            // share its line with the description.
            for (qsizetype i = 0; i + 1 < term.size(); ++i)
                text += QString(item.indent, QLatin1Char(' ')) + term.at(i) + QLatin1Char('\n');
            const QString last = QString(item.indent, QLatin1Char(' ')) + term.last();
            // "  --port NAME" is 13 characters, so it is padded to 30 and the first description
            // line follows on the same line; the other description lines start at column 30 below.
            if (last.size() < kTextColumn)
                text +=
                    last.leftJustified(kTextColumn) + description.takeFirst() + QLatin1Char('\n');
            else
                text += last + QLatin1Char('\n');
            for (const QString& line : description)
                text += QString(kTextColumn, QLatin1Char(' ')) + line + QLatin1Char('\n');
        }
    }
    // The closing paragraphs follow the last section, after one blank line.
    if (*table.closing)
        text += QLatin1Char('\n') + QString::fromUtf8(table.closing) + QLatin1Char('\n');
    return text;
}

QString ManualPage(const THelpTable& table, const QString& version) {
    const QString program = QString::fromUtf8(table.program);
    QString page = QStringLiteral(".TH %1 1 \"\" \"%2 %3\" \"User Commands\"\n")
                       .arg(Roff(program.toUpper()), Roff(program), Roff(version));
    // Options and file names are never hyphenated.
    page += QStringLiteral(".nh\n");
    page += QStringLiteral(".SH NAME\n%1 \\- %2\n")
                .arg(Roff(program), Roff(QString::fromUtf8(table.purpose)));
    page += QStringLiteral(".SH SYNOPSIS\n");
    bool first = true;
    QStringList usage = Lines(table.usage);
    // Manual-only synopsis lines follow the --help ones.
    if (*table.manualUsage) usage += Lines(table.manualUsage);
    for (const QString& line : usage) {
        // A line that goes on the line above starts with "[".
        if (!first && !line.startsWith(QLatin1Char('['))) page += QStringLiteral(".br\n");
        first = false;
        page += Roff(line) + QLatin1Char('\n');
    }
    page += QStringLiteral(".SH DESCRIPTION\n") + Roff(Joined(table.summary)) + QLatin1Char('\n');
    for (const THelpSection& section : table.sections) {
        page += QStringLiteral(".SH %1\n").arg(Roff(Heading(section.title)));
        // A parenthesised part of the title becomes a sentence under the heading: "Commands (one
        // per call)" adds "one per call." after chopped(1) drops the ')'.
        if (const QString title = QString::fromUtf8(section.title);
            title.contains(QLatin1Char('(')))
            page += Roff(title.section(QLatin1Char('('), 1).chopped(1).trimmed()) +
                    QStringLiteral(".\n");
        AddItems(page, section.items);
    }
    if (*table.closing) {
        page += QStringLiteral(".SH NOTES\n");
        AddProse(page, table.closing);
    }
    // Manual-only sections come after NOTES; prose goes before items.
    for (const TManualSection& section : table.manual) {
        page += QStringLiteral(".SH %1\n").arg(Roff(Heading(section.title)));
        if (*section.text) AddProse(page, section.text);
        AddItems(page, section.items);
    }
    return page;
}

QStringList HelpOptionWords(const THelpTable& table) {
    // Matches lowercase long options such as --port or --log-file. contains() keeps only the first
    // mention, so the order is the order of first appearance.
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z0-9-]*"));
    QStringList words;
    for (const THelpSection& section : table.sections) {
        if (section.manualOnly) continue;
        for (const THelpItem& item : section.items)
            for (const auto& match : option.globalMatch(QString::fromUtf8(item.term)))
                if (!words.contains(match.captured())) words << match.captured();
    }
    return words;
}

QStringList HelpCommandWords(const THelpTable& table) {
    QStringList words;
    for (const THelpSection& section : table.sections) {
        if (section.manualOnly) continue;
        for (const THelpItem& item : section.items) {
            const QString term = QString::fromUtf8(item.term);
            // Only indent-2 items whose synopses do not start with -- count as commands; the first
            // space-separated word names the command.
            if (item.indent != 2 || term.startsWith(QLatin1String("--"))) continue;
            const QString command = term.section(QLatin1Char(' '), 0, 0);
            if (!words.contains(command)) words << command;
        }
    }
    return words;
}
