#pragma once
// A configuration write checked by reading the configuration back: each value the write sent,
// under its file key, against what the module holds now.

#include "core/files/ConfigCompare.h"

#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

class TModuleSession;
class TOperationHost;

// The whole configuration's write and the page writes.
bool IsConfigWrite(int operation);

// The groups of items (`TReadBackItems`) whose read gives back the values under `keys`;
// ReadBackWhole when a key is not one of theirs.
uint32_t ReadBackItemsFor(const QSet<QString>& keys);

struct TVerification {
    int result = 0;   // 0, VerificationFailed, or the result of a read-back that failed
    int compared = 0; // values compared; 0 when the write sent nothing a read can check
    QList<TConfigDifference> differences; // expected: written, actual: read back
};

// Called after configuration write `operation` has succeeded: reads back the items that hold what
// the write sent (`OpReadConfig` to `host`, with the display steps of those items; see
// ReadBackItemsFor) and compares what the write sent with
// what the module holds now. `readBack` sees the outcome while the session still holds what was
// read, so that the read-back's journal record keeps it; afterwards the pages and the image are
// again as the write left them (the written values stay on the pages). A write that sent nothing
// a read can check is not read back.
TVerification VerifyWrite(TModuleSession& session, TOperationHost& host, int operation,
                          const std::function<void(const TVerification&)>& readBack);

// The information line's words after a read-back that ended: "Writing complete and verified: N
// values read back as written" or "Verification failed: N values differ".
QString VerificationText(const TVerification& verification);
// What the journal keeps of it: the same words, and the keys that differ.
QString VerificationRecordText(const TVerification& verification);

// A value as a difference line shows it: in quotes, secrets masked.
QString QuotedConfigValue(const QString& key, const QString& value);
// "Setting/Operator/APN: written "internet", read "nbiot"" — the two sides' words given.
QString DifferenceLine(const TConfigDifference& difference, const QString& expectedWord,
                       const QString& actualWord);

// "2 values differ", or "No value differs".
QString DifferenceCountText(int count);
