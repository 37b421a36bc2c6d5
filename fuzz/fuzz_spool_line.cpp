// The spool's line reader on any bytes, line by line as a drain reads the file. A line that
// gives a record gives one that is written as one line again and reads back the same: a record
// taken from the spool and put back (its store failed once more) is not changed or lost.

#include "FuzzCore.h"
#include "core/journal/JournalSpool.h"

namespace {

bool WellFormed(const TJournalRecord& r) {
    for (const QString* text :
         {&r.uid, &r.operationName, &r.port, &r.lineSettings, &r.deviceId, &r.firmwareVersion,
          &r.serialNumber, &r.netAddress, &r.userId, &r.resultText})
        if (!text->isValidUtf16()) return false;
    return true;
}

void Check(const QByteArray& line) {
    const TJournalRecord record = RecordOfJsonLine(line);
    FUZZ_CHECK(record.id == 0);
    if (record.uid.isEmpty()) return; // not a record: a drain skips it
    const QByteArray written = RecordJsonLine(record);
    FUZZ_CHECK(written.endsWith('\n') && written.count('\n') == 1);
    const TJournalRecord again = RecordOfJsonLine(written.trimmed());
    // A text no record of this program holds (half a surrogate pair) may be mended on the way;
    // from then on the record stays as it is.
    if (WellFormed(record)) {
        FUZZ_CHECK(again == record);
    } else {
        FUZZ_CHECK(!again.uid.isEmpty());
        FUZZ_CHECK(RecordOfJsonLine(RecordJsonLine(again).trimmed()) == again);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Check(bytes);
    if (bytes.contains('\n'))
        for (const QByteArray& line : bytes.split('\n'))
            if (!line.trimmed().isEmpty()) Check(line.trimmed());
    return 0;
}
