#pragma once
// The command line: one command run on a module session of its own, with the command line as
// the operations' host. It goes through the same session, operation bodies, encoders, display
// steps and files as the window, so the two cannot drift apart; no widget is built.

#include "core/files/ReportResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TArchiveRecords;
struct TPortEntry;

// Exit statuses.
enum CliExit : int { CliSuccess = 0, CliFailed = 1, CliUsageError = 2 };

// Keeps Qt's own notices (platform plug-in, runtime folder) off standard error, which carries
// the command's result; critical and fatal messages still pass. Called before the application
// is created.
void QuietQtMessages();

// Writes accumulation archive `kind`'s chart as a .png or .svg file. The command line itself
// draws nothing: the chart module passes its writer when it runs a chart export.
using TChartFileWriter = TReportResult (*)(const TArchiveRecords& records, int kind,
                                           const QString& path);

// Runs the command line given by the program's arguments (the program name first) in the
// QCoreApplication that already exists. defaultSettingsPath is the window's settings file, used
// without --settings. The settings file is read (created when missing) but never saved. Without
// a chart writer a chart export ends with "File not saved".
int RunCli(const QStringList& arguments, const QString& defaultSettingsPath,
           TChartFileWriter chartWriter = nullptr);

// The port a command takes when none is given and none saved: the only USB adapter of `ports`;
// none when there is no USB adapter or more than one, with `refusal` saying so and naming them.
std::optional<QString> OnlyUsbPort(const QList<TPortEntry>& ports, QString& refusal);
