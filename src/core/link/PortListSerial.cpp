// The ports Qt Serial Port finds (the system's serial devices, USB adapters with their
// product names).

#include "core/link/PortList.h"

#include <QSerialPortInfo>
#include <algorithm>

QList<TPortEntry> AvailablePorts() {
    QList<TPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.description()});
    std::sort(ports.begin(), ports.end(),
              [](const TPortEntry& x, const TPortEntry& y) { return NaturalLess(x.name, y.name); });
    return ports;
}
