// ParseServerAddress and the numeric edit rules on any text.

#include "FuzzSupport.h"
#include "views/config/NumberRules.h"
#include "views/config/ProtocolPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::Utf8(data, size);
    std::array<uint8_t, 4> address{1, 2, 3, 4};
    if (ParseServerAddress(text, address)) {
        // An accepted address reads back the same from its dotted form.
        const QString dotted = QStringLiteral("%1.%2.%3.%4")
                                   .arg(address[0])
                                   .arg(address[1])
                                   .arg(address[2])
                                   .arg(address[3]);
        std::array<uint8_t, 4> again{};
        FUZZ_CHECK(ParseServerAddress(dotted, again) && again == address);
    } else {
        FUZZ_CHECK((address == std::array<uint8_t, 4>{}));
    }
    (void)ParseDecimal(text);
    (void)NumberField32(text, 7);
    (void)NumberField16(text, 7);
    (void)NumberField8(text, 7);
    (void)NumberFieldSigned8(text, 7);
    return 0;
}
