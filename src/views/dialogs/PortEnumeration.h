#pragma once
// The port settings dialog's list of the serial ports present on this computer.

#include "core/link/PortList.h"

class QComboBox;

// Fills the list with the ports, each shown with what it is ("ttyUSB0 — FTDI FT232R") and
// holding its name as item data, and selects the item of the current name. Ports the system
// does not report (pseudo-terminals, a probe pulled out since it was chosen) would otherwise be
// lost on OK, so a non-empty current name that is not among them is appended as the last item;
// `missingText` describes it when its device does not exist.
void FillPortList(QComboBox* list, QList<TPortEntry> ports, const QString& currentName,
                  const QString& missingText = QString());

// The name of the list's current port; empty when none is selected.
QString SelectedPortName(const QComboBox* list);
