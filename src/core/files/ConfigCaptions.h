#pragma once
// A configuration as a table of fields and values for people to read (the journal's record of a
// read or a write): each key under its page's and field's captions in the current language, in
// document order; the access code and the cipher key never appear.

#include "core/files/ReportTable.h"

#include <QByteArray>
#include <QString>

// "Protocol / Server port" for "Setting/Server/Port"; the key itself for a key the program does
// not know.
QString ConfigKeyCaption(const QString& key);

// The configuration document's fields and values: headers "Field" and "Value", one row per key.
// An empty table when the text is not a configuration document.
TReportTable ConfigFieldTable(const QByteArray& configurationText);
