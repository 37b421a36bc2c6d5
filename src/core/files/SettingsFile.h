#pragma once
// The groups of the settings file that the main window reads at start and writes at close:
// the window ("MainForm/"), the port ("Com/") and access ("Access/"). Values outside their
// accepted range fall back as the settings table of the program says.

#include "core/link/ModuleText.h"
#include "core/link/PortSettings.h"

#include <QString>
#include <array>

class TMyXmlFile;

// The settings file of program `programPath` (its base name with ".xml"): the one beside the
// program when it already exists there (a portable install), else that name in `configFolder`.
QString SettingsPathFor(const QString& programPath, const QString& configFolder);
// The settings file used without --settings: SettingsPathFor the running program and the
// per-user configuration folder (~/.config/kvt-nbiot-config/), which it creates. Needs the
// application object and its name.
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
// True once a port has been saved (not on a first start).
bool HasPortName(const TMyXmlFile& store);

// The password a login tries before it prompts: a setting, the factory password by default.
QString ReadDefaultPassword(const TMyXmlFile& store);
void WriteDefaultPassword(TMyXmlFile& store, const QString& password);

// The code page of the texts the module keeps ("Texts/CodePage"); another name than the two
// accepted ones counts as the default.
TCodePage ReadCodePage(const TMyXmlFile& store);
void WriteCodePage(TMyXmlFile& store, TCodePage page);

// The .csv separator the user chose ("Reports/CsvSeparator": ",", ";" or "tab"); null when
// none or another text is set, and the language's is taken.
QChar ReadCsvSeparator(const TMyXmlFile& store);

// Whether each configuration write is read back and compared ("Config/Verify"); off by default.
bool ReadVerifyAfterWriting(const TMyXmlFile& store);
void WriteVerifyAfterWriting(TMyXmlFile& store, bool verify);
