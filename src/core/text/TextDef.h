#pragma once
// A localised text: its key and its English default side by side. Every user-visible text of
// the program is one such named constant, looked up through the current language.
//
//   inline constexpr TextDef kCommonErrorText{"Common/ErrorText", "Error"};
//   label->setText(Tr(kCommonErrorText));

#include <QString>
#include <functional>

struct TextDef {
    const char* key;
    const char* text; // UTF-8
};

// The lookup every text goes through: the selected language's text for the key, or the default.
using TextLookup = std::function<QString(const QString& key, const QString& defaultText)>;

// Installs the lookup of the current language (the main window does this once it has selected
// its language); without one, Tr returns the defaults.
void SetTextLookup(TextLookup lookup);

QString Tr(const TextDef& def);
// The same lookup by key, for a module that keeps its own copy of the texts' table.
QString TrKey(const QString& key, const QString& defaultText);
// The text with the ":" that labels carry on screen (language files hold it without).
QString TrColon(const TextDef& def);
