#pragma once
// What each value of the configuration pages may hold, as the module's item keeps it: a number
// of the item's width (or the narrower range its use allows), a real date and time, a dotted
// IPv4 address, or a text of at most so many characters of the module's code page. The pages'
// edits accept only such values while typing; a value that reaches a write anyway (from a
// configuration file, the settings or the command line) stops the write before any frame goes
// out, naming the page, the field and what it may hold.

#include "core/session/ConfigFields.h"
#include "core/session/PageData.h"
#include "core/text/TextDef.h"

#include <QString>
#include <cstdint>
#include <optional>

// The rule of a field (ConfigFields.cpp); a box, a list or a value the module only reports is
// `TFieldKind::Free`.
const TFieldRule& FieldRule(TField field);

// True when `text` is a value the rule allows. An empty number keeps the field's default, as
// it always has; the module's unset date (all zeros, or nothing typed) is a date it holds.
bool FieldAllows(const TFieldRule& rule, const QString& text);

// Why the rule refuses `text`, in the current language, where a character is the cause: ""О"
// is a Cyrillic letter: switch the keyboard layout to Latin"; empty otherwise.
QString CharacterProblem(const TFieldRule& rule, const QString& text);

// What the rule allows, in the current language: "1–65535", "at most 16 characters", ...
QString AllowedText(const TFieldRule& rule);
// The page's caption and the field's, in the current language ("Protocol", "Server port").
QString PageCaption(TPage page);
QString FieldCaption(const TFieldRule& rule);

struct TFieldRefusal {
    TField field;
    QString value;
};

// The first field of the page whose value would be written and which the module cannot hold as
// it stands; none when every written value fits. Values the page would not write (a box left
// unticked) are not looked at.
std::optional<TFieldRefusal> CheckPage(const TPageData& pages, TPage page);
// The same over every page, in the pages' order (a whole-configuration write).
std::optional<TFieldRefusal> CheckAllPages(const TPageData& pages);

// "Nothing written: Protocol / Server port = "99999" cannot be held by the module (allowed:
// 1–65535)", followed by the character at fault where there is one. A secret's value shows as "**":
// the text goes to the screen, standard error and the journal.
QString RefusalText(const TFieldRefusal& refusal);

// The first text the pages would write that holds a character the module's code page does not
// have (what an encoder refuses as TextNotInCodePage), and the words naming its field:
// "Device / User ID: the code page windows-1251 has no "ü"".
std::optional<TFieldRefusal> FirstTextNotInCodePage(const TPageData& pages);
QString CodePageRefusalText(const TFieldRefusal& refusal);
