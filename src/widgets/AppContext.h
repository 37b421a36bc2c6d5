#pragma once
// What every dialog needs from the main window: the current language, the owner window and the
// scale step. The main window sets them once it has built them and clears them before it frees
// them; until then texts are the English defaults, dialogs have no owner and the scale is 100.
// SetAppLanguage also installs the language as the lookup behind Tr (TextDef.h).
// User-interface thread only.

class QWidget;
class TLanguage;

TLanguage* AppLanguage();
void SetAppLanguage(TLanguage* language);

QWidget* AppMainWindow();
void SetAppMainWindow(QWidget* window);

// Scale step of the main window (100, 90, 80, 70 or 60): dialogs are scaled by 100 / step.
int AppScale();
void SetAppScale(int scale);
