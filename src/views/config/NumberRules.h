#pragma once
// Numeric edits of the configuration pages, read by the rules of NumberFields.h and shown back.

#include "core/session/NumberFields.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QLineEdit;

// Read an edit by the rules of NumberFields.h and show the stored value back in it.
uint32_t NormaliseEdit32(QLineEdit& edit, uint32_t fallback);
uint16_t NormaliseEdit16(QLineEdit& edit, uint16_t fallback);
uint8_t NormaliseEdit8(QLineEdit& edit, uint8_t fallback);
uint32_t NormaliseCombo32(QComboBox& combo, uint32_t fallback);
