// The ports Qt Serial Port finds (the system's serial devices; USB adapters with the
// manufacturer and product that udev or sysfs give).

#include "core/link/PortList.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace {

// A device whose sysfs node hangs below a USB interface is a USB adapter (ttyUSB, ttyACM);
// on-board and PCI ports are not.
bool IsUsbDevice(const QSerialPortInfo& info) {
    const QString node =
        QFileInfo(QStringLiteral("/sys/class/tty/") + info.portName() + QStringLiteral("/device"))
            .canonicalFilePath();
    if (!node.isEmpty()) return node.contains(QStringLiteral("/usb"));
    return info.hasVendorIdentifier() && info.hasProductIdentifier();
}

} // namespace

QList<TPortEntry> AvailablePorts() {
    QList<TPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), PortDescription(info.manufacturer(), info.description()),
                      IsUsbDevice(info)});
    SortPorts(ports);
    return ports;
}
