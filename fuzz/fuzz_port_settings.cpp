// The port settings string on a closed port: any text is applied or refused, and what is kept
// is reported back as a settings string that applies without change.

#include "FuzzSupport.h"
#include "core/link/ComPort.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TComPort port;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TPortResult r = port.SetSettings(text);
    FUZZ_CHECK(r == TPortResult::PortOk || r == TPortResult::PortNotOpen);
    FUZZ_CHECK(!port.IsOpen());
    std::string settings;
    FUZZ_CHECK(port.GetSettings(&settings) == TPortResult::PortOk);
    FUZZ_CHECK(settings.rfind("com name=", 0) == 0);

    TComPort copy;
    FUZZ_CHECK(copy.SetSettings(settings) == TPortResult::PortOk);
    std::string again;
    copy.GetSettings(&again);
    // A name that reads as a number cannot be set; every other value travels whole.
    if (again != settings) {
        const auto nameEnd = settings.find(' ', 9);
        FUZZ_CHECK(settings.substr(nameEnd) == again.substr(again.find(' ', 9)));
    }
    return 0;
}
