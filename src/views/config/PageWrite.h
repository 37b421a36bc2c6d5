#pragma once
// What a page's Write button checks before it sends anything.

#include "core/session/FieldRules.h"

#include <QString>

class TPageHost;

// True, with the refusal shown by the host, when a value the page would write is one its
// module item cannot hold.
bool RefusedOnPage(TPageHost& host, TPage page);

// The notice of a Write with nothing ticked to write: "Nothing written: tick "Set device
// settings" to write this page".
QString NothingToWriteText(const QString& boxCaption);
