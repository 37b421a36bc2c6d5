#include "views/dialogs/PortEnumeration.h"

#include "core/link/SerialDevice.h"

#include <QComboBox>
#include <QFileInfo>
#include <algorithm>

void FillPortList(QComboBox* list, QList<TPortEntry> ports, const QString& currentName,
                  const QString& missingText) {
    list->clear();
    const bool present = std::any_of(ports.cbegin(), ports.cend(), [&](const TPortEntry& port) {
        return port.name == currentName;
    });
    if (!present && !currentName.isEmpty()) {
#ifdef Q_OS_WIN
        const bool exists = true; // a COM name has no file to look for
#else
        const bool exists = QFileInfo::exists(
            QString::fromStdString(serial::DevicePath(currentName.toStdString())));
#endif
        ports.append({currentName, exists ? QString() : missingText});
    }
    for (const TPortEntry& port : ports) {
        list->addItem(PortItemText(port), port.name);
        if (!port.description.isEmpty())
            list->setItemData(list->count() - 1, port.description, Qt::ToolTipRole);
    }
    list->setCurrentIndex(
        list->findData(currentName, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString SelectedPortName(const QComboBox* list) {
    return list->currentIndex() < 0 ? QString() : list->currentData().toString();
}
