/*
 * Refuses edit text that is longer than the limit or that the module's code page cannot hold. Only
 * the code-page case pops up the hint explaining why.
 */
#include "widgets/ModuleTextValidator.h"

#include "core/link/ModuleText.h"

#include <QLineEdit>
#include <QToolTip>

TModuleTextValidator::TModuleTextValidator(QLineEdit* edit, int maxLength)
    : QValidator(edit), edit(edit), maxLength(maxLength) {}

QValidator::State TModuleTextValidator::validate(QString& input, int&) const {
    if (maxLength > 0 && input.size() > maxLength) return Invalid;
    if (ModuleCanHold(input)) return Acceptable;
    // A hidden edit gets no tooltip. Otherwise the hint is placed just below the edit's
    // bottom-left corner.
    if (edit->isVisible())
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), CodePageHintText(), edit);
    return Invalid;
}

QString CodePageHintText() {
    return Tr(kCommonCodePageHint).arg(CodePageName(ModuleCodePage()));
}

void LimitToModuleText(QLineEdit* edit, int maxLength) {
    edit->setValidator(new TModuleTextValidator(edit, maxLength));
}
