#pragma once
// The serial ports present on this computer, for the port list of the dialog and the command
// line.

#include <QList>
#include <QString>

struct TPortEntry {
    QString name;        // what the port is opened by, e.g. "ttyUSB0"
    QString description; // shown as the item's tooltip
};

// True when a sorts before b: case-sensitive, with runs of digits compared by their value, so
// that ttyS2 comes before ttyS10.
bool NaturalLess(const QString& a, const QString& b);

// The ports the system reports, in natural ascending order of their names.
QList<TPortEntry> AvailablePorts();
