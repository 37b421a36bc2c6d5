#pragma once
// Texts that hold a count: the language file gives each of the language's forms, separated by
// "|", and the count picks one. Two forms are "one" and "other" (English); three are Russian's
// "one" (1, 21, 101 …), "few" (2–4, 22–24 …) and "many" (0, 5–20, 25 …). A text of one form
// serves every count.
//
//   <DifferencesText text="%1 value differs|%1 values differ" />

#include "core/text/TextDef.h"

#include <cstdint>

// The form of the text for `count`; a count that is not known (negative) takes the last form.
QString TrPlural(const TextDef& def, int64_t count);
// The form for `count` with the count put in for %1.
QString TrCount(const TextDef& def, int64_t count);
