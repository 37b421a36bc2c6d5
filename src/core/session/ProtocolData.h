#pragma once
// The Protocol page as plain data: what the module puts into its data packets, how it reaches
// the NB-IoT server, and the transfer schedule, retries and modem timeouts. Check boxes are
// flags, edits their texts, drop-down lists their item index (-1: no item).

#include "core/session/ConfigFields.h"
#include "core/session/ConfigImage.h"

#include <QString>
#include <array>
#include <cstdint>

// Entries of the transfer schedule list; the index is the schedule code.
constexpr int kPeriodCount = 19;
constexpr int kPeriodDefault = 18;
// Entries of the other lists.
constexpr int kDeviceCodeCount = 1;
constexpr int kCipherCount = 1;
constexpr int kServerTypeCount = 1;
constexpr int kBooleanListCount = 2;

// Each value starts as the field table gives it (ConfigFields.cpp).
struct TProtocolData {
    bool manufacturer = FieldStartFlag(TField::ProtocolManufacturerOn);
    QString manufacturerText = FieldStartText(TField::ProtocolManufacturer);
    bool device = FieldStartFlag(TField::ProtocolDeviceOn);
    int deviceCode = FieldStartIndex(TField::ProtocolDeviceCode);
    bool serialNumber = FieldStartFlag(TField::ProtocolSerialNumberOn);
    bool useSerialNumber = FieldStartFlag(TField::ProtocolUseSerialNumber);
    QString serialNumberText = FieldStartText(TField::ProtocolSerialNumber);
    bool netAddr = FieldStartFlag(TField::ProtocolNetAddressOn);
    bool useNetAddr = FieldStartFlag(TField::ProtocolUseNetAddress);
    QString netAddrText = FieldStartText(TField::ProtocolNetAddress);
    bool password = FieldStartFlag(TField::ProtocolAccessCodeOn);
    QString accessCode = FieldStartText(TField::ProtocolAccessCode);
    bool cipher = FieldStartFlag(TField::ProtocolCipherOn);
    int cipherType = FieldStartIndex(TField::ProtocolCipherType);
    QString cipherKey = FieldStartText(TField::ProtocolCipherKey);
    bool fullDataSend = FieldStartFlag(TField::ProtocolFullDataSend);
    int scrambling = FieldStartIndex(TField::ProtocolScrambling);
    int avoid = FieldStartIndex(TField::ProtocolAvoid);
    QString operatorCode = FieldStartText(TField::ProtocolOperatorCode);
    QString apn = FieldStartText(TField::ProtocolApn);
    int serverType = FieldStartIndex(TField::ProtocolServerType);
    QString clientPort = FieldStartText(TField::ProtocolClientPort);
    QString serverAddress = FieldStartText(TField::ProtocolServerAddress);
    QString serverPort = FieldStartText(TField::ProtocolServerPort);

    int period = FieldStartIndex(TField::ProtocolPeriod);
    QString plusHour = FieldStartText(TField::ProtocolPlusHour);
    QString plusMin = FieldStartText(TField::ProtocolPlusMin);
    QString randomTimeout = FieldStartText(TField::ProtocolRandomTimeout);
    QString errorTimeout = FieldStartText(TField::ProtocolErrorTimeout);
    QString errorNumber = FieldStartText(TField::ProtocolErrorNumber);
    bool waitCommand = FieldStartFlag(TField::ProtocolWaitCommand);
    QString waitCommandTimeout = FieldStartText(TField::ProtocolWaitCommandTimeout);
    bool repeatSend = FieldStartFlag(TField::ProtocolRepeatSend);
    QString repeatCount = FieldStartText(TField::ProtocolRepeatCount);
    QString repeatTimeout = FieldStartText(TField::ProtocolRepeatTimeout);
    QString moduleRxTimeout = FieldStartText(TField::ProtocolModuleRxTimeout);
    QString moduleAnswerTimeout = FieldStartText(TField::ProtocolModuleAnswerTimeout);
    QString repeatAt = FieldStartText(TField::ProtocolRepeatAt);
    QString networkTimeout = FieldStartText(TField::ProtocolNetworkTimeout);
    QString sendTimeout = FieldStartText(TField::ProtocolSendTimeout);

    bool operator==(const TProtocolData&) const = default;
};

// True when the text (blanks around ignored) is empty, giving 0.0.0.0, or a dotted IPv4
// address of four decimal octets; the octets go to `address`, first octet first. On failure
// the address is all zero.
bool ParseServerAddress(const QString& text, std::array<uint8_t, 4>& address);

// Display steps 0 to 10 and 12 to 14 of a configuration read: the protocol items of the image
// put into the data.
void ShowProtocolStep(TProtocolData& data, const TConfigImage& image, int step);

// Encodes the data into the protocol items of the image, keeping the stored texts and numbers
// back normalised, and sets the protocol write flag. False, with the write flag untouched, when
// a text holds a character the module's code page cannot hold (the texts then stay as they
// are).
bool EncodeProtocol(TProtocolData& data, TConfigImage& image);
