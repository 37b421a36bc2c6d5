#pragma once
// The port settings dialog's list of the serial ports present on this computer.

#include "core/link/PortList.h"

class QComboBox;

// Fills the list with the ports and selects the first item equal to the current name. Ports the
// system does not report (pseudo-terminals, a probe pulled out since it was chosen) would
// otherwise be lost on OK, so a non-empty current name that is not among them is appended as
// the last item.
void FillPortList(QComboBox* list, QList<TPortEntry> ports, const QString& currentName);
