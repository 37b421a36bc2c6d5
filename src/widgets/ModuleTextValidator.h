#pragma once
// Typing rule of every edit whose text goes to the module: at most a given number of
// characters, each one the module's code page can hold. A refused character pops up the edit's
// hint saying why, so that a key that does nothing is never a mystery.

#include "core/text/TextDef.h"

#include <QValidator>

class QLineEdit;

inline constexpr TextDef kCommonCodePageHint{
    "Common/CodePageHint", "The module keeps texts in the code page %1: this character cannot be "
                           "sent to it"};

class TModuleTextValidator : public QValidator {
public:
    // maxLength 0: no limit.
    TModuleTextValidator(QLineEdit* edit, int maxLength);
    State validate(QString& input, int& pos) const override;

private:
    QLineEdit* edit;
    int maxLength;
};

// The reason shown when a character is refused, in the current language and code page.
QString CodePageHintText();

// Installs the rule on the edit.
void LimitToModuleText(QLineEdit* edit, int maxLength = 0);
