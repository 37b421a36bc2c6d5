#pragma once
// What the journal keeps of an operation's caption, its line settings and its result: codes, which
// every view shows in its own language, so that a record written from an English window reads in
// Russian in a Russian one. A stored text that is no code (a record made before the codes, or
// words no code covers, such as a refused value) is shown as it was stored.

#include "core/journal/JournalRecord.h"
#include "core/link/PortSettings.h"

#include <QString>

// "op:14:3": operation 14 with archive selector 3.
QString OperationNameCode(int operation, int selector);
// "line:8E1,2400:4000:40:3:1": the port caption without the port, the read and break timeouts,
// the attempts and the frame end.
QString LineSettingsCode(const TPortSettings& settings);
// "res:0:-128": the result message of operation 0 and result -128, when `text` is that message in
// the current language (a status view adds ":polls=N"); "ver:12:1:KEY,KEY": a read-back that
// compared 12 values and found 1 that differs. Any other text is kept as it is.
QString ResultTextCode(int operation, int result, const QString& port, const QString& text,
                       int polls = 0);

// The three as the current language shows them.
QString ShownOperationName(const TJournalRecord& record);
QString ShownLineSettings(const TJournalRecord& record);
QString ShownResultText(const TJournalRecord& record);

struct TVerification;
// "ver:12:1:Setting/Operator/APN": what a read-back's record keeps of its outcome.
QString VerificationCode(const TVerification& verification);
