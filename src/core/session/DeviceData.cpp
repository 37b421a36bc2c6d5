/*
 * Turns the Device page's texts into the image's device items and keeps the page in step with what
 * was encoded. A serial number ending in two digits also sets the network address through
 * DerivedNetAddress. EncodeDevice writes the normalised date and address back into the page data,
 * and it refuses when the serial number or the user ID holds a character the code page lacks.
 */
#include "core/session/DeviceData.h"

#include "core/session/DateTimeText.h"
#include "core/session/NumberFields.h"
#include "core/session/TextFields.h"

#include <QDateTime>

std::optional<QString> DerivedNetAddress(const QString& serialNumber) {
    const int n = int(serialNumber.size());
    // "SN0512" gives "12", "A00" gives "100", and "7" or "SN05A" gives nothing.
    if (n < 2) return std::nullopt;
    const QChar tens = serialNumber[n - 2];
    const QChar ones = serialNumber[n - 1];
    if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9') return std::nullopt;
    const int value = (tens.unicode() - u'0') * 10 + (ones.unicode() - u'0');
    return QString::number(value == 0 ? 100 : value);
}

void SetDeviceSerialNumber(TDeviceData& data, const QString& serialNumber) {
    // Returning on an unchanged text keeps an address the user typed when the same serial number
    // is set again.
    if (serialNumber == data.serialNumber) return;
    data.serialNumber = serialNumber;
    if (const auto address = DerivedNetAddress(serialNumber)) data.netAddress = *address;
}

bool EncodeDevice(TDeviceData& data, TConfigImage& config) {
    // With the box ticked, the current local time is used; otherwise the page text is parsed, and
    // any part that cannot be read becomes 0.
    config.manufactureDate = data.setManufactureDate ? DateTimeBytesOf(QDateTime::currentDateTime())
                                                     : DateTimeFromText(data.manufactureDate);
    // left(10) keeps only DD-MM-YYYY, so "05-03-2024 10:20:00" shows as "05-03-2024".
    data.manufactureDate = DateTimeToText(config.manufactureDate).left(10);

    // Cleared first so that a refusal from an earlier encode does not outlive a text that is now
    // held.
    config.encoderErrors &= ~uint32_t(DeviceTextUnheld);
    // Both texts are stored, whichever the code page cannot hold.
    const bool serialHeld =
        TextToArea(data.serialNumber, config.serialNumber.data(), config.serialNumber.size());
    const bool userIdHeld = TextToArea(data.userId, config.userId.data(), config.userId.size());
    const bool held = serialHeld && userIdHeld;

    // The page text is replaced by the number actually stored, so the page shows what will be sent
    // even when the write is refused.
    config.netAddress = NumberField16(data.netAddress, 0);
    data.netAddress = UnsignedText(config.netAddress);
    if (!held) {
        // Never a "?" in the module: the write waits until the text is one it can hold.
        config.encoderErrors |= DeviceTextUnheld;
        return false;
    }
    // Reached only when both texts are held; the flag then follows the Device check box.
    config.deviceFlags = data.setDevice ? 1u : 0u;
    return true;
}
