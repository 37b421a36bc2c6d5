/*
 * Parses a control's text into 8, 16 or 32 bits, falling back to a given value. It then writes the
 * result back as text, so the control shows exactly the value that is used, and returns that
 * value.
 */
#include "views/config/NumberRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

uint32_t NormaliseEdit32(QLineEdit& edit, uint32_t fallback) {
    // When NumberField32 returns the fallback, the edit then shows the fallback instead of what
    // was typed.
    const uint32_t value = NumberField32(edit.text(), fallback);
    edit.setText(UnsignedText(value));
    return value;
}

uint16_t NormaliseEdit16(QLineEdit& edit, uint16_t fallback) {
    const uint16_t value = NumberField16(edit.text(), fallback);
    edit.setText(UnsignedText(value));
    return value;
}

uint8_t NormaliseEdit8(QLineEdit& edit, uint8_t fallback) {
    const uint8_t value = NumberField8(edit.text(), fallback);
    edit.setText(UnsignedText(value));
    return value;
}

uint32_t NormaliseCombo32(QComboBox& combo, uint32_t fallback) {
    // The combo is handled like the edits: its current text is replaced by the parsed value.
    const uint32_t value = NumberField32(combo.currentText(), fallback);
    combo.setCurrentText(UnsignedText(value));
    return value;
}
