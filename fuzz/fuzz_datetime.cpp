// DateTimeFromText on any text, and the text of any six date-time bytes.

#include "FuzzSupport.h"
#include "core/session/DateTimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::Utf8(data, size);
    const TDateTimeBytes parsed = DateTimeFromText(text);
    const QString shown = DateTimeToText(parsed);
    FUZZ_CHECK(shown.size() == 19);

    uint8_t raw[6] = {};
    std::memcpy(raw, data, std::min<size_t>(size, sizeof raw));
    const QString rawText = DateTimeToText(raw);
    FUZZ_CHECK(rawText.size() == 19);
    // A shown date-time with a real day and month reads back as the same text (parsing stops
    // at the first part it cannot read, so a shown "00" day or month ends it).
    if (raw[3] >= 1 && raw[3] <= 31 && raw[4] >= 1 && raw[4] <= 12)
        FUZZ_CHECK(DateTimeToText(DateTimeFromText(rawText)) == rawText);
    return 0;
}
