#pragma once
// The Device page as plain data: the module's identity as read (ID, software version, type)
// and its manufacture date, serial number, network address and user ID as texts, with the
// page's two check boxes.

#include "core/session/ConfigImage.h"

#include <QString>
#include <optional>

struct TDeviceData {
    QString id, softwareVersion, type;
    QString manufactureDate, serialNumber, netAddress, userId;
    bool setDevice = false;          // write the device items
    bool setManufactureDate = false; // write today's date as the manufacture date

    bool operator==(const TDeviceData&) const = default;
};

// The network address a serial number gives: one ending in two digits gives those (00 gives
// 100); nothing for any other.
std::optional<QString> DerivedNetAddress(const QString& serialNumber);

// A new serial number: one ending in two digits gives the network address (00 gives 100). An
// unchanged text changes nothing, as a typed one would not.
void SetDeviceSerialNumber(TDeviceData& data, const QString& serialNumber);

// Encodes the data into the device items of the image: the manufacture date (today's with its
// box ticked) and the network address kept back normalised, the texts in the module's code
// page. False, with the device write flag untouched, when the code page cannot hold a character
// of the serial number or the user ID. Otherwise the write flag follows the box.
bool EncodeDevice(TDeviceData& data, TConfigImage& image);
