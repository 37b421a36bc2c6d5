#pragma once
// The command line: one command of the main window run without showing it, on Qt's offscreen
// platform. It goes through the same window, runner, operation bodies, encoders and display
// steps as the user does, so the two cannot drift apart.

#include <QString>
#include <QStringList>

// Exit statuses.
enum CliExit : int { CliSuccess = 0, CliFailed = 1, CliUsageError = 2 };

// Keeps Qt's own notices (platform plug-in, runtime folder) off standard error, which carries
// the command's result; critical and fatal messages still pass. Called before the application
// is created.
void QuietQtMessages();

// Runs the command line given by the program's arguments (the program name first) in the
// application that already exists. defaultSettingsPath is the window's settings file, used
// without --settings. The settings file is read (created when missing) but never saved.
int RunCli(const QStringList& arguments, const QString& defaultSettingsPath);
