#pragma once
// The serial ports present on this computer, for the port list of the dialog and the command
// line.

#include <QList>
#include <QString>

struct TPortEntry {
    QString name;        // what the port is opened by, e.g. "ttyUSB0"
    QString description; // what it is, e.g. the adapter's manufacturer and product
    bool usb = false;    // a USB serial adapter
};

// True when a sorts before b: case-sensitive, with runs of digits compared by their value, so
// that ttyS2 comes before ttyS10.
bool NaturalLess(const QString& a, const QString& b);

// The order of the port lists: USB adapters first (the probes are USB adapters), each group in
// natural ascending order of the names.
void SortPorts(QList<TPortEntry>& ports);

// The port a first start proposes: the first USB adapter of the sorted list; empty when none.
QString FirstUsbPort(const QList<TPortEntry>& ports);

// A list item: the name, then what the port is, e.g. "ttyUSB0 — FTDI FT232R".
QString PortItemText(const TPortEntry& port);

// What a port is from the adapter's manufacturer and product; a product that already names its
// manufacturer keeps it once. Underscores of the device's own strings become spaces.
QString PortDescription(const QString& manufacturer, const QString& product);

// The ports the system reports, sorted by SortPorts.
QList<TPortEntry> AvailablePorts();
