#include "views/dialogs/PortEnumeration.h"

#include <QComboBox>
#include <algorithm>

void FillPortList(QComboBox* list, QList<TPortEntry> ports, const QString& currentName) {
    list->clear();
    const bool present = std::any_of(ports.cbegin(), ports.cend(), [&](const TPortEntry& port) {
        return port.name == currentName;
    });
    if (!present && !currentName.isEmpty()) ports.append({currentName, QString()});
    for (const TPortEntry& port : ports) {
        list->addItem(port.name);
        if (!port.description.isEmpty())
            list->setItemData(list->count() - 1, port.description, Qt::ToolTipRole);
    }
    list->setCurrentIndex(list->findText(currentName, Qt::MatchExactly | Qt::MatchCaseSensitive));
}
