#pragma once
// The port settings dialog's list of the serial ports present on this computer.

#include "core/link/PortList.h"

class QComboBox;

// Fills the editable port box with the ports present, each shown with what it is
// ("ttyUSB0 — FTDI FT232R") and holding its name as item data, and puts the current name into
// its edit. The item of the same device is selected ("COM1" is ttyS0 on Linux); a name that is
// not in the list (a pseudo-terminal, /dev/serial/by-id/…, rfcomm0, a probe pulled out) stays in
// the edit only, so the list never offers a port that is not there.
void FillPortList(QComboBox* list, const QList<TPortEntry>& ports, const QString& currentName);

// The port the box names: what its edit holds, or the name of the item shown there whole;
// empty when nothing is named.
QString SelectedPortName(const QComboBox* list);

// True when the named port has no device on this computer (a name with no file to look for, a
// Windows COM name, never has).
bool PortMissing(const QString& name);
