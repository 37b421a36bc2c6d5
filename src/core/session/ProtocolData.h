#pragma once
// The Protocol page as plain data: what the module puts into its data packets, how it reaches
// the NB-IoT server, and the transfer schedule, retries and modem timeouts. Check boxes are
// flags, edits their texts, drop-down lists their item index (-1: no item).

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

struct TProtocolData {
    bool manufacturer = true;
    QString manufacturerText = QStringLiteral("ORB");
    bool device = true;
    int deviceCode = 0;
    bool serialNumber = true;
    bool useSerialNumber = false;
    QString serialNumberText = QStringLiteral("00000000");
    bool netAddr = false;
    bool useNetAddr = false;
    QString netAddrText = QStringLiteral("0");
    bool password = false;
    QString accessCode;
    bool cipher = false;
    int cipherType = 0;
    QString cipherKey;
    bool fullDataSend = false;
    int scrambling = 1;
    int avoid = 1;
    QString operatorCode = QStringLiteral("25701");
    QString apn = QStringLiteral("nbiot");
    int serverType = 0;
    QString clientPort = QStringLiteral("5555");
    QString serverAddress = QStringLiteral("127.0.0.1");
    QString serverPort = QStringLiteral("9999");

    int period = kPeriodDefault;
    QString plusHour = QStringLiteral("0");
    QString plusMin = QStringLiteral("0");
    QString randomTimeout = QStringLiteral("0");
    QString errorTimeout = QStringLiteral("60");
    QString errorNumber = QStringLiteral("3");
    bool waitCommand = false;
    QString waitCommandTimeout = QStringLiteral("5000");
    bool repeatSend = false;
    QString repeatCount = QStringLiteral("3");
    QString repeatTimeout = QStringLiteral("3000");
    QString moduleRxTimeout = QStringLiteral("20");
    QString moduleAnswerTimeout = QStringLiteral("3000");
    QString repeatAt = QStringLiteral("3");
    QString networkTimeout = QStringLiteral("120");
    QString sendTimeout = QStringLiteral("3000");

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
