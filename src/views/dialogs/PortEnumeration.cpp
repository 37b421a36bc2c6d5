/*
 * Fills an editable port box and reads the port it names, and tells whether a named port's device
 * file exists. Items show a description but carry the bare name as item data. Names are compared
 * through serial::DevicePath, so two spellings of one device select the same item. A name that
 * matches no item stays in the edit alone.
 */
#include "views/dialogs/PortEnumeration.h"

#include "core/link/SerialDevice.h"

#include <QComboBox>
#include <QFileInfo>

namespace {

QString DeviceOf(const QString& name) {
    return QString::fromStdString(serial::DevicePath(name.toStdString()));
}

} // namespace

void FillPortList(QComboBox* list, const QList<TPortEntry>& ports, const QString& currentName) {
    list->clear();
    int current = -1;
    for (const TPortEntry& port : ports) {
        list->addItem(PortItemText(port), port.name);
        if (!port.description.isEmpty())
            list->setItemData(list->count() - 1, port.description, Qt::ToolTipRole);
        // Only the first matching item is selected. Names match directly or through the device
        // path both resolve to.
        if (current < 0 && !currentName.isEmpty() &&
            (port.name == currentName || DeviceOf(port.name) == DeviceOf(currentName)))
            current = list->count() - 1;
    }
    list->setCurrentIndex(current);
    // With a selected item, the edit gets the item's bare name rather than its descriptive text.
    list->setEditText(current < 0 ? currentName : list->itemData(current).toString());
}

QString SelectedPortName(const QComboBox* list) {
    const QString text = list->currentText().trimmed();
    // An item the box put into its edit whole, description and all.
    const int item = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return item >= 0 ? list->itemData(item).toString() : text;
}

bool PortMissing(const QString& name) {
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    return false; // a COM name has no file to look for
#else
    // An empty name is never missing. Any other name is missing when its device path has no file.
    return !name.isEmpty() && !QFileInfo::exists(DeviceOf(name));
#endif
}
