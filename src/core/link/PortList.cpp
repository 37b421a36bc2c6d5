/*
 * Orders, picks and labels serial port entries. NaturalLess compares names with digit runs taken
 * by value, and SortPorts uses it inside each group after putting USB adapters first; the text
 * helpers build a list item and a description from the adapter's strings.
 */
#include "core/link/PortList.h"

#include <algorithm>

namespace {

// Compares two runs of digits by value: the longer run without leading zeros is larger.
int CompareDigitRuns(QStringView a, QStringView b) {
    // Leading zeros are stripped but one digit is kept, so "007" becomes "7" and "000" stays "0";
    // runs of equal length then compare as text, which matches their numeric order.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

qsizetype DigitRunEnd(const QString& s, qsizetype from) {
    while (from < s.size() && s[from].isDigit())
        ++from;
    return from;
}

} // namespace

bool NaturalLess(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype endA = DigitRunEnd(a, i);
            const qsizetype endB = DigitRunEnd(b, j);
            const int order =
                CompareDigitRuns(QStringView(a).mid(i, endA - i), QStringView(b).mid(j, endB - j));
            if (order != 0) return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name ran out first, and the one with fewer characters left sorts first, so "ttyS" comes
    // before "ttyS1".
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b; // equal by value but spelled differently ("ttyS01" / "ttyS1"): keep an order
}

void SortPorts(QList<TPortEntry>& ports) {
    std::stable_sort(ports.begin(), ports.end(), [](const TPortEntry& x, const TPortEntry& y) {
        // A USB entry sorts before a non-USB one; stable_sort keeps entries with identical names
        // in the order the system reported them.
        if (x.usb != y.usb) return x.usb;
        return NaturalLess(x.name, y.name);
    });
}

QString FirstUsbPort(const QList<TPortEntry>& ports) {
    const auto usb =
        std::find_if(ports.cbegin(), ports.cend(), [](const TPortEntry& p) { return p.usb; });
    return usb == ports.cend() ? QString() : usb->name;
}

QString PortItemText(const TPortEntry& port) {
    if (port.description.isEmpty()) return port.name;
    return port.name + QStringLiteral(" \u2014 ") + port.description;
}

QString PortDescription(const QString& manufacturer, const QString& product) {
    QString maker = manufacturer.trimmed();
    QString model = product.trimmed();
    maker.replace(u'_', u' ');
    model.replace(u'_', u' ');
    if (maker.isEmpty()) return model;
    if (model.isEmpty()) return maker;
    // For manufacturer "FTDI" and product "FTDI FT232R" this returns the product alone instead of
    // naming the maker twice.
    if (model.startsWith(maker, Qt::CaseInsensitive)) return model;
    return maker + u' ' + model;
}
