#pragma once
// Where the program's language files lie: the folder the settings name ("Texts/LanguageFolder",
// relative to the settings file's folder), else "lang" beside the program (the build), else the
// program's data folder (installed). Never the working folder: a file someone leaves there must
// neither stop the program nor change its messages.

#include <QString>

class TMyXmlFile;

// The language folder for these settings; `programFolder` is the running program's folder
// (QCoreApplication::applicationDirPath()). Empty when neither the settings nor the program's
// folder give one: then no language is read.
QString LanguageFolder(const TMyXmlFile& settings, const QString& programFolder);
