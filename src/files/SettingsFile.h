#pragma once
// The groups of the settings file that the main window reads at start and writes at close:
// the window ("MainForm/"), the port ("Com/") and access ("Access/"). Values outside their
// accepted range fall back as the settings table of the program says.

#include "ModuleText.h"
#include "PortSettings.h"

#include <QString>
#include <array>

class TMyXmlFile;

// The settings file used without --settings: the executable's path with ".xml" when that folder
// is writable, else the same file name in the per-user configuration folder. On Windows the
// file beside the executable only when it exists already. Needs the application object.
QString DefaultSettingsPath();

inline constexpr char kSettingsAppTag[] = "kvt-nbiot";
inline constexpr char kSettingsDocId[] = "setting";
// The settings keep the default password: a new settings file is made its owner's alone before
// anything is written to it (a save keeps a file's rights).
void MakeSettingsPrivate(const QString& path);

constexpr std::array<int, 5> kScaleSteps = {100, 90, 80, 70, 60};
// A value that is not a scale step counts as 100.
int ValidScaleStep(int value);

struct TWindowSettings {
    int scale = 100;
    int state = 1; // 1 normal, 2 minimized, 3 maximized
    int left = 8;
    int top = 8;
    int width = 640;
    int height = 480;
    QString fileFolder; // where a file was last chosen in a file dialog; empty: none yet
};

TWindowSettings ReadWindowSettings(const TMyXmlFile& store);
// True once the window's size has been saved (the program has been closed at least once).
bool HasWindowGeometry(const TMyXmlFile& store);
void WriteWindowSettings(TMyXmlFile& store, const TWindowSettings& window);

TPortSettings ReadPortSettings(const TMyXmlFile& store);
void WritePortSettings(TMyXmlFile& store, const TPortSettings& port);

// The password a login tries before it prompts: a setting, the factory password by default.
QString ReadDefaultPassword(const TMyXmlFile& store);
void WriteDefaultPassword(TMyXmlFile& store, const QString& password);

// The code page of the texts the module keeps ("Texts/CodePage"); another name than the two
// accepted ones counts as the default.
TCodePage ReadCodePage(const TMyXmlFile& store);
void WriteCodePage(TMyXmlFile& store, TCodePage page);

// Whether each configuration write is read back and compared ("Config/Verify"); off by default.
bool ReadVerifyAfterWriting(const TMyXmlFile& store);
void WriteVerifyAfterWriting(TMyXmlFile& store, bool verify);
