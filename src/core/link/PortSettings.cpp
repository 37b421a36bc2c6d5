/*
 * Holds the fixed tables the settings indexes select from, and turns a TPortSettings into the
 * port's settings string and the port button's caption. Both texts look their indexes up through
 * TableText: the settings string refuses an out-of-range index, while the caption shows "?" for
 * it.
 */
#include "core/link/PortSettings.h"

namespace {

QString TableText(const QStringList& table, int index) {
    // An empty result marks an index out of range; no table entry is empty, so callers can test
    // isEmpty.
    return index >= 0 && index < table.size() ? table.at(index) : QString();
}

} // namespace

const QStringList& DataBitsTexts() {
    static const QStringList texts{QStringLiteral("8")};
    return texts;
}

const QStringList& ParityNames() {
    static const QStringList texts{QStringLiteral("No"), QStringLiteral("Odd"),
                                   QStringLiteral("Even"), QStringLiteral("Mark"),
                                   QStringLiteral("Space")};
    return texts;
}

const QStringList& StopBitsTexts() {
    static const QStringList texts{QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")};
    return texts;
}

const QStringList& BaudRateTexts() {
    static const QStringList texts{
        QStringLiteral("110"),    QStringLiteral("300"),    QStringLiteral("600"),
        QStringLiteral("1200"),   QStringLiteral("2400"),   QStringLiteral("4800"),
        QStringLiteral("9600"),   QStringLiteral("14400"),  QStringLiteral("19200"),
        QStringLiteral("38400"),  QStringLiteral("56000"),  QStringLiteral("57600"),
        QStringLiteral("115200"), QStringLiteral("128000"), QStringLiteral("256000"),
        QStringLiteral("460800"), QStringLiteral("921600"), QStringLiteral("1843200"),
        QStringLiteral("3686400")};
    return texts;
}

QString PortDeviceName(const QString& portName) {
    // A saved name such as "ttyUSB0 — FTDI FT232R" keeps only "ttyUSB0"; a name without a blank is
    // returned whole.
    const int blank = portName.indexOf(QLatin1Char(' '));
    return blank < 0 ? portName : portName.left(blank);
}

bool BuildSettingsString(const TPortSettings& s, QString* out) {
    const QString dataBits = TableText(DataBitsTexts(), s.dataBitsIndex);
    const QString baud = TableText(BaudRateTexts(), s.baudIndex);
    // Parity and stop bits go into the string as their indexes rather than their texts, so only
    // their range is checked here.
    const bool parityOk = s.parityIndex >= 0 && s.parityIndex < ParityNames().size();
    const bool stopOk = s.stopBitsIndex >= 0 && s.stopBitsIndex < StopBitsTexts().size();
    // Any out-of-range index returns here before *out is written, so the caller's string keeps its
    // earlier value.
    if (dataBits.isEmpty() || baud.isEmpty() || !parityOk || !stopOk) return false;
    *out = QStringLiteral("com name=") + PortDeviceName(s.portName) +
           QStringLiteral(" rbsz=1024 wbsz=1024 data=") + dataBits + QStringLiteral(" parity=") +
           QString::number(s.parityIndex) + QStringLiteral(" stop=") +
           QString::number(s.stopBitsIndex) + QStringLiteral(" baud=") + baud +
           QStringLiteral(" rtime=") + QString::number(s.readTimeout) + QStringLiteral(" btime=") +
           QString::number(s.breakTimeout);
    return true;
}

QString BuildPortCaption(const TPortSettings& s) {
    const QString unknown = QStringLiteral("?");
    QString dataBits = TableText(DataBitsTexts(), s.dataBitsIndex);
    // Parity shows only its initial, so indexes 0, 2, 0 and 4 give the caption "COM1,8E1,2400".
    QString parity = TableText(ParityNames(), s.parityIndex).left(1);
    QString stopBits = TableText(StopBitsTexts(), s.stopBitsIndex);
    QString baud = TableText(BaudRateTexts(), s.baudIndex);
    if (dataBits.isEmpty()) dataBits = unknown;
    if (parity.isEmpty()) parity = unknown;
    if (stopBits.isEmpty()) stopBits = unknown;
    if (baud.isEmpty()) baud = unknown;
    // The port name is used whole here, description included, unlike in the settings string.
    return s.portName + QLatin1Char(',') + dataBits + parity + stopBits + QLatin1Char(',') + baud;
}
