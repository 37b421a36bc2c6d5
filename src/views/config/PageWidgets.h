#pragma once
// Building blocks shared by the configuration pages: read-only grey edits, digits-only edits,
// the Write button bar and the texts of the module's 8-bit fields.

#include "core/session/TextFields.h"
#include "core/text/TextDef.h"

#include <QString>
#include <cstddef>
#include <cstdint>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// A named line edit; `readOnly` edits get the button-face background.
QLineEdit* MakeEdit(QWidget* parent, const char* name, bool readOnly = false);
// Accepts typed digits only, at most `maxLength` of them (0: no limit). The limits hold for
// typing only: a value the program shows (a read, a normalised number) is never cut.
void SetDigitsOnly(QLineEdit* edit, int maxLength = 0);
// Accepts at most `maxLength` typed characters of any kind.
void LimitTyping(QLineEdit* edit, int maxLength);

// Adds the bar with the page's Write button (bold caption) at the bottom of `layout`.
QPushButton* AddWriteBar(QBoxLayout* layout, QWidget* page, QWidget*& bar, const char* buttonName);
