#pragma once
// The serial ports present on this computer, for the port settings dialog's list.

#include <QList>
#include <QString>

class QComboBox;

struct TPortEntry {
    QString name;        // what the port is opened by, e.g. "ttyUSB0"
    QString description; // shown as the item's tooltip
};

// True when a sorts before b: case-sensitive, with runs of digits compared by their value, so
// that ttyS2 comes before ttyS10.
bool NaturalLess(const QString& a, const QString& b);

// The ports the system reports, in natural ascending order of their names.
QList<TPortEntry> AvailablePorts();

// Fills the list with the ports and selects the first item equal to the current name. Ports the
// system does not report (pseudo-terminals, a probe pulled out since it was chosen) would
// otherwise be lost on OK, so a non-empty current name that is not among them is appended as
// the last item.
void FillPortList(QComboBox* list, QList<TPortEntry> ports, const QString& currentName);
