#pragma once
// The commission command: a round of modules on the probe, one line each on standard output,
// the differences a verification finds and the round's summary on standard error. Ctrl+C and
// SIGTERM end the round after the current module; they stay taken until the journal's writer
// has finished, so that the round's records are kept or told lost.

#include <QString>
#include <optional>

class TModuleSession;
class TJournalWriter;
struct TCliOptions;
struct TPortSettings;

// The port options given on the command line, over the settings' values.
void ApplyPortOptions(const TCliOptions& options, TPortSettings& port);

// 0 when every row of the list is done, 1 when not, 2 for a bad template, list or key.
int RunCommission(TModuleSession& session, const TCliOptions& options,
                  const std::optional<QString>& password, TJournalWriter* journal);
