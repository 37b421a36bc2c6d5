// The serial ports Windows knows: the values under HARDWARE\DEVICEMAP\SERIALCOMM, each a COMn
// name with the kernel device behind it.

#include "core/link/PortList.h"

#include <algorithm>
#include <windows.h>

QList<TPortEntry> AvailablePorts() {
    QList<TPortEntry> ports;
    HKEY key = nullptr;
    // Without the key the list is empty.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                        &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t device[256];
        DWORD deviceLength = 256;
        wchar_t port[64];
        // The data size is given in bytes, while deviceLength counts characters.
        DWORD portBytes = sizeof port;
        DWORD type = 0;
        const LONG r = ::RegEnumValueW(key, index, device, &deviceLength, nullptr, &type,
                                       reinterpret_cast<BYTE*>(port), &portBytes);
        if (r == ERROR_NO_MORE_ITEMS) break;
        // Values that fail to read, for instance longer than these buffers, or that are not
        // strings are skipped, and enumeration goes on with the next index.
        if (r != ERROR_SUCCESS || type != REG_SZ) continue;
        QString name = QString::fromWCharArray(port, int(portBytes / sizeof(wchar_t)));
        // The byte count may include the terminating null: "COM3" stored in 10 bytes gives 5
        // characters, cut back to 4.
        while (name.endsWith(QChar(0)))
            name.chop(1);
        if (name.isEmpty()) continue;
        ports.append({name, QString::fromWCharArray(device, int(deviceLength))});
    }
    ::RegCloseKey(key);
    // Registry order is replaced by NaturalLess on the port names.
    std::sort(ports.begin(), ports.end(),
              [](const TPortEntry& x, const TPortEntry& y) { return NaturalLess(x.name, y.name); });
    return ports;
}
