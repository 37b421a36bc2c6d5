/*
 * Holds the language, main window and scale step in file-local variables with plain getters and
 * setters; setting a language routes Tr through its GetText, and setting null removes that lookup.
 */
#include "widgets/AppContext.h"

#include "core/text/Language.h"
#include "core/text/TextDef.h"

namespace {

TLanguage* currentLanguage = nullptr;
QWidget* mainWindow = nullptr;
int scaleStep = 100;

} // namespace

TLanguage* AppLanguage() {
    return currentLanguage;
}

void SetAppLanguage(TLanguage* language) {
    currentLanguage = language;
    if (language)
        SetTextLookup([language](const QString& key, const QString& def) {
            return language->GetText(key, def);
        });
    else
        SetTextLookup(nullptr);
}

QWidget* AppMainWindow() {
    return mainWindow;
}
void SetAppMainWindow(QWidget* window) {
    mainWindow = window;
}

int AppScale() {
    return scaleStep;
}
void SetAppScale(int scale) {
    scaleStep = scale;
}
