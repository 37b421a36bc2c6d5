// The settings string of TComPort: "com" followed by key=value tokens.

#include "core/link/ComPort.h"

#include <cstdint>
#include <limits>

using enum TPortResult;

namespace {

// Decimal integer with an optional sign, from the signed 32-bit minimum to the unsigned 32-bit
// maximum (the bit pattern is kept): GetSettings writes unsigned fields as unsigned decimals,
// and its string must apply again. An empty value is 0.
bool ParseNumber(std::string_view text, int32_t* number) {
    *number = 0;
    if (text.empty()) return true;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    // A lone sign is rejected, with *number already 0.
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checked on each digit, so value stays below 2^32 before every multiply and the int64
        // cannot overflow.
        if (value > int64_t{std::numeric_limits<uint32_t>::max()}) return false;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min()) return false;
    *number = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

// Stores the number (cut to the field's width) when it differs; true when it did.
template <class T> bool Take(T& field, int32_t number) {
    // Only the low bits are kept: with dataBits 8, the number 264 becomes 8 again and counts as no
    // change.
    const T value = static_cast<T>(number);
    if (value == field) return false;
    field = value;
    return true;
}

// Used for atomic fields such as the break timeout, which the receive thread loads for every chunk
// while the port runs.
bool Take(std::atomic<uint32_t>& field, int32_t number) {
    const auto value = static_cast<uint32_t>(number);
    if (value == field.load(std::memory_order_relaxed)) return false;
    field.store(value, std::memory_order_relaxed);
    return true;
}

} // namespace

// Each value is stored as soon as its token is read, and a repeated key keeps the later value:
// "com baud=9600 baud=19200" leaves 19200. Unknown keys and the empty tokens that doubled blanks
// make are skipped.
TPortResult TComPort::SetSettings(std::string_view settings) {
    // Every byte up to 32 is trimmed from the ends; inside the text only the blank separates
    // tokens.
    while (!settings.empty() && static_cast<unsigned char>(settings.front()) <= 32)
        settings.remove_prefix(1);
    while (!settings.empty() && static_cast<unsigned char>(settings.back()) <= 32)
        settings.remove_suffix(1);

    // Change flags: which parts of an open port must be rebuilt or reapplied once all tokens are
    // read.
    bool rxChanged = false;
    bool txChanged = false;
    bool lineChanged = false;
    bool timeoutsChanged = false;
    bool first = true;
    size_t start = 0;
    // The trimmed text plus one blank: every blank ends a token, so the last one ends too.
    while (start <= settings.size()) {
        size_t end = settings.find(' ', start);
        if (end == std::string_view::npos) end = settings.size();
        const std::string_view token = settings.substr(start, end - start);
        start = end + 1;

        const size_t eq = token.find('=');
        const std::string_view key = token.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : token.substr(eq + 1);
        if (first) {
            // Anything but exactly "com" as the first token, "com=1" included, rejects the string
            // before any field changes.
            if (token != "com") return PortNotOpen;
            first = false;
            continue;
        }
        int32_t n = 0;
        const bool numeric = ParseNumber(value, &n);
        if (key == "name") {
            // The name is taken only when it is not a number, differs from the current one and the
            // port is closed. "name=" parses as 0, so it is skipped, and so is "name=5".
            if (!numeric && value != name && !IsOpen()) name = std::string(value);
            continue;
        }
        // Other keys ignore non-numeric values. Buffer sizes, line settings and driver timeouts
        // raise a change flag for the reapply below; wtime, rtime and btime raise none.
        if (!numeric) continue;
        if (key == "rbsz")
            rxChanged |= Take(rxBufferSize, n);
        else if (key == "wbsz")
            txChanged |= Take(txBufferSize, n);
        else if (key == "data")
            lineChanged |= Take(dataBits, n);
        else if (key == "parity")
            lineChanged |= Take(parity, n);
        else if (key == "stop")
            lineChanged |= Take(stopBits, n);
        else if (key == "baud")
            lineChanged |= Take(baud, n);
        else if (key == "dtrc")
            lineChanged |= Take(dtrControl, n);
        else if (key == "rtsc")
            lineChanged |= Take(rtsControl, n);
        else if (key == "dsrf")
            lineChanged |= Take(dsrFlow, n);
        else if (key == "ctsf")
            lineChanged |= Take(ctsFlow, n);
        else if (key == "ritime")
            timeoutsChanged |= Take(readIntervalTimeout, n);
        else if (key == "rtimem")
            timeoutsChanged |= Take(readTotalMultiplier, n);
        else if (key == "rtimec")
            timeoutsChanged |= Take(readTotalConstant, n);
        else if (key == "wtimem")
            timeoutsChanged |= Take(writeTotalMultiplier, n);
        else if (key == "wtimec")
            timeoutsChanged |= Take(writeTotalConstant, n);
        else if (key == "wtime")
            Take(writeTimeout, n);
        else if (key == "rtime")
            Take(readTimeout, n);
        else if (key == "btime")
            Take(breakTimeout, n);
    }
    if (first) return PortNotOpen; // cannot happen: the trimmed text always gives one token
    // A closed port only records the values.
    if (!IsOpen()) return PortOk;

    if (rxChanged || txChanged) {
        // The threads use the buffers: stop them while the buffers are replaced.
        StopThreads();
        // When the receive buffer cannot be made, the transmit one is not tried. Only a failed
        // thread restart closes the port; a failed buffer alone returns PortCreateFailed with the
        // port still open.
        const bool created =
            (!rxChanged || CreateReceiveBuffer()) && (!txChanged || CreateTransmitBuffer());
        if (!StartThreads()) {
            Close();
            return PortCreateFailed;
        }
        if (!created) return PortCreateFailed;
    }
    if (lineChanged) {
        // The first failure returns at once, so the driver timeouts are then left unapplied,
        // although their fields already hold the new values.
        const TPortResult r = ApplyLineSettings();
        if (r != PortOk) return r;
    }
    if (timeoutsChanged) {
        const TPortResult r = ApplyDriverTimeouts();
        if (r != PortOk) return r;
    }
    return PortOk;
}

TPortResult TComPort::GetSettings(std::string* out) const {
    // The string has the form SetSettings reads, so it can be applied again; a null out gives
    // PortNotOpen.
    if (out == nullptr) return PortNotOpen;
    auto add = [out](const char* key, auto value) {
        *out += key;
        *out += std::to_string(value);
    };
    *out = "com name=" + name;
    // Widened so the one-byte fields print as numbers.
    add(" data=", unsigned{dataBits});
    add(" parity=", unsigned{parity});
    add(" stop=", unsigned{stopBits});
    add(" baud=", baud);
    add(" rbsz=", rxBufferSize);
    add(" wbsz=", txBufferSize);
    add(" dtrc=", dtrControl);
    add(" rtsc=", rtsControl);
    add(" dsrf=", dsrFlow);
    add(" ctsf=", ctsFlow);
    add(" ritime=", readIntervalTimeout);
    add(" rtimem=", readTotalMultiplier);
    add(" rtimec=", readTotalConstant);
    add(" wtimem=", writeTotalMultiplier);
    add(" wtimec=", writeTotalConstant);
    add(" wtime=", writeTimeout.load(std::memory_order_relaxed));
    add(" rtime=", readTimeout.load(std::memory_order_relaxed));
    add(" btime=", breakTimeout.load(std::memory_order_relaxed));
    return PortOk;
}
