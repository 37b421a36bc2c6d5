#pragma once
// The main window's serial port settings, the tables their indexes select from, and the two
// texts made from them: the port's settings string and the port button's caption.

#include <QString>
#include <QStringList>
#include <cstdint>

struct TPortSettings {
    QString portName = QStringLiteral("COM1"); // may carry a description after a blank
    int32_t dataBitsIndex = 0;
    int32_t parityIndex = 2;
    int32_t stopBitsIndex = 0;
    int32_t baudIndex = 4;
    uint16_t readTimeout = 4000;
    uint16_t breakTimeout = 40;
    uint8_t repeatCount = 3;
    bool frameEnd = true; // a reply ends at its checksum, not only after the break timeout
};

const QStringList& DataBitsTexts();
const QStringList& ParityNames();
const QStringList& StopBitsTexts();
const QStringList& BaudRateTexts();

// The device part of a saved port name: everything before its first blank.
QString PortDeviceName(const QString& portName);

// The settings string the runner opens its port with; false (and nothing built) when an index
// lies outside its table.
bool BuildSettingsString(const TPortSettings& settings, QString* out);

// "COM1,8E1,2400"; a part whose index lies outside its table shows "?".
QString BuildPortCaption(const TPortSettings& settings);
