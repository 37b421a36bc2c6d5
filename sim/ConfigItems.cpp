/*
 * Fills a TModuleModel with the configuration items a new module holds and installs write handlers
 * that check and store them. The software version text becomes a number through
 * SoftwareVersionNumber. That number, captured by the handlers, decides which items exist and
 * which writes are refused. Writes are checked per P and O and stored as whole items. A function
 * 16 request for a P not handled here goes to the handler that was installed before
 * InstallConfigItems ran.
 */
#include "sim/ConfigItems.h"

#include "sim/AnswerBytes.h"

#include "core/link/IdentityGuard.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sim {

namespace {

using Bytes = std::vector<uint8_t>;

// Zero-pads up to padTo but never cuts: "nbiot" with padTo 0 stays 5 bytes.
Bytes Text(std::string_view text, size_t padTo = 0) {
    Bytes bytes(text.begin(), text.end());
    if (bytes.size() < padTo) bytes.resize(padTo, 0);
    return bytes;
}

// Little-endian words: 375 becomes 0x77, 0x01.
Bytes Words16(std::initializer_list<uint16_t> words) {
    Bytes bytes;
    for (const uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

Bytes Words32(std::initializer_list<uint32_t> words) {
    Bytes bytes;
    for (const uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return bytes;
}

// A 2-byte count in front of the content, of which only the low byte is set:
// Counted({'O','R','B'}) gives 3, 0, 'O', 'R', 'B'.
Bytes Counted(std::initializer_list<uint8_t> content) {
    Bytes bytes(content.size() + 2, 0);
    bytes[0] = static_cast<uint8_t>(content.size());
    std::copy(content.begin(), content.end(), bytes.begin() + 2);
    return bytes;
}

// Little-endian read of four bytes; the caller must make sure offset + 4 does not exceed the data
// size.
uint32_t Word32(std::span<const uint8_t> data, size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | data[offset + i];
    return value;
}

// Sensor timing items k of R(24, 0, 0, k) with the values of a new module.
constexpr std::pair<uint8_t, uint16_t> kSensorDefaults[] = {
    {1, 375}, {2, 5}, {3, 5}, {4, 10}, {5, 3}, {6, 300}, {7, 10}, {8, 30}, {10, 1000}, {11, 5}};

// Fixed data lengths of the writable items of group 69 (0: a counted text, checked apart).
int Group69Length(uint8_t o) {
    switch (o) {
    case 71:
        return 16;
    case 72:
        return 32;
    case 80:
        return 8;
    case 11:
        return 6;
    default:
        return 0;
    }
}

// Maximum count of the counted items of group 69; -1 for an item that is not counted.
int CountedMaximum(uint8_t o) {
    switch (o) {
    case 75:
        return 4;
    case 76:
        return 2;
    case 77:
        return 10;
    case 78:
        return 2;
    case 79:
        return 16;
    case 73:
        return 2;
    case 74:
        return 32;
    default:
        return -1;
    }
}

// Checks run in a fixed order: the version gate for O 11 comes first, then a fixed length, then
// the count rules, then an upper bound for O 70, 81 and 82. Any other O is refused as an unknown
// parameter. The data is stored whole, including any count header.
TAnswer WriteGroup69(TModuleModel& model, uint8_t o, std::span<const uint8_t> data, int version) {
    const int size = static_cast<int>(data.size());
    if (o == 11 && version < 104) return Status(TModuleModel::kParameterNotAvailable);
    if (const int fixed = Group69Length(o); fixed != 0) {
        if (size != fixed) return Status(TModuleModel::kArgumentNotAvailable);
    } else if (const int maximum = CountedMaximum(o); maximum >= 0) {
        if (size < 2) return Status(TModuleModel::kArgumentNotAvailable);
        // The count is little-endian: O 75 sent as 05 00 followed by 5 bytes fails because 5
        // exceeds the maximum of 4.
        const int count = data[0] | (data[1] << 8);
        if (count > maximum || size != count + 2)
            return Status(TModuleModel::kArgumentNotAvailable);
    } else if (o == 81 || o == 82 || o == 70) {
        // Only an upper bound applies here, so an empty write is accepted.
        const int maximum = o == 81 ? 8 : o == 82 ? 100 : 128;
        if (size > maximum) return Status(TModuleModel::kArgumentNotAvailable);
    } else {
        return Status(TModuleModel::kParameterNotAvailable);
    }
    model.SetItem(69, o, 0, 0, Bytes(data.begin(), data.end()));
    return Status(TModuleModel::kStatusOk);
}

// Function 16: 00 10 P O data...
TAnswer WriteItem(TModuleModel& model, std::span<const uint8_t> request, int version,
                  const TModuleModel::THandler& next) {
    // A request this short is refused before P is read, so it never reaches the earlier handler.
    if (request.size() < 4) return Status(TModuleModel::kArgumentNotAvailable);
    const uint8_t p = request[2];
    const uint8_t o = request[3];
    const auto data = request.subspan(4);
    const size_t size = data.size();
    auto store = [&](uint8_t sp, uint8_t so, uint8_t st, uint8_t su, Bytes bytes) {
        model.SetItem(sp, so, st, su, std::move(bytes));
        return Status(TModuleModel::kStatusOk);
    };
    auto bad = [] { return Status(TModuleModel::kArgumentNotAvailable); };

    switch (p) {
    case 69:
        return WriteGroup69(model, o, data, version);
    case 1: // counters: counter 1, counter 2; read back with their difference in front
        if (o != 3 || size != 8) return bad();
        // Written at O 3 but kept at O 0, U 7 as difference, counter 1, counter 2. For example, 10
        // and 3 are stored as 7, 10, 3.
        return store(
            1, 0, 0, 7,
            Words32({Word32(data, 0) - Word32(data, 4), Word32(data, 0), Word32(data, 4)}));
    case 24: {
        if ((o == 12 || o == 13) && version < 103)
            return Status(TModuleModel::kParameterNotAvailable);
        // O 0 and 12 take 8 bytes, O 9 and 13 take 4, and the rest take 2, matching the one-word
        // sensor defaults. O 12 and 13 are refused before 1.03 even when their length is right.
        const size_t expected = (o == 0 || o == 12) ? 8 : (o == 9 || o == 13) ? 4 : 2;
        if (o > 13 || size != expected) return bad();
        return store(24, 0, 0, o, Bytes(data.begin(), data.end()));
    }
    case 18:
    case 22: // texts of at most 16 characters, kept in a 16-byte area
        if (p == 18 && version >= 104) return Status(IllegalAccess);
        if (o != 0 || size > 16) return bad();
        // Padding to 16 means a shorter text replaces the whole old one rather than only its
        // start.
        return store(p, 0, 0, 0,
                     Text(std::string_view(reinterpret_cast<const char*>(data.data()), size), 16));
    case 19: // from 1.04 on the identity items take only the guarded command
        // Before 1.04, P 19 is checked like P 27, 28 and 32.
        if (version >= 104) return Status(IllegalAccess);
        [[fallthrough]];
    case 27:
    case 28:
    case 32:
        if (o != 0 || size != 6) return bad();
        // The checked item is stored by the shared line after the switch; O is 0 there.
        break;
    case 21:
        if (o != 0 || size != 1) return bad();
        break;
    case 33:
        if (o != 0 || size != 24) return bad();
        break;
    default: // not a configuration item: the handler installed before answers it
        return next ? next(model, request) : Status(TModuleModel::kFunctionNotAvailable);
    }
    return store(p, o, 0, 0, Bytes(data.begin(), data.end()));
}

} // namespace

// Only digits in the first four characters count, and other characters are skipped: "1.04" gives
// 104, "1.03b" gives 103, and "12.34" gives 123.
int SoftwareVersionNumber(std::string_view text) {
    int number = 0;
    for (size_t i = 0; i < std::min<size_t>(text.size(), 4); ++i)
        if (text[i] >= '0' && text[i] <= '9') number = number * 10 + (text[i] - '0');
    return number;
}

void InstallConfigItems(TModuleModel& model, std::string_view softwareVersion) {
    const int version = SoftwareVersionNumber(softwareVersion);

    // The version text is kept unpadded, unlike the 16-byte texts.
    model.SetItem(20, 0, 0, 0, Text(softwareVersion));
    model.SetItem(17, 0, 0, 0, Text("KVT NB-IoT", 16));
    model.SetItem(18, 0, 0, 0, Text("00000001", 16));
    model.SetItem(19, 0, 0, 0, {0, 0, 12, 15, 1, 24});
    model.SetItem(21, 0, 0, 0, {1});
    model.SetItem(22, 0, 0, 0, Text("", 16));
    model.SetItem(32, 0, 0, 0, {0, 30, 10, 1, 6, 24});
    model.SetItem(32, 0, 0, 255, Words32({3600}));
    model.SetItem(27, 0, 0, 0, Bytes(6, 0));
    model.SetItem(28, 0, 0, 0, Bytes(6, 0));
    model.SetItem(1, 0, 0, 7, Words32({0, 0, 0}));
    model.SetItem(24, 0, 0, 0, Words32({1, 1}));
    model.SetItem(24, 0, 0, 9, Words32({99999999}));
    // These two items exist only from 1.03, matching the write gate for O 12 and 13.
    if (version >= 103) {
        model.SetItem(24, 0, 0, 12, Words32({1, 1}));
        model.SetItem(24, 0, 0, 13, Words32({99999999}));
    }
    for (const auto& [k, value] : kSensorDefaults)
        model.SetItem(24, 0, 0, k, Words16({value}));
    model.SetItem(33, 0, 0, 0, Words32({2400000, 2400000, 0, 19000000, 19000000, 0}));

    // Channel flags: SCRAMBLING and AVOID on; packet contents: manufacturer, device, serial.
    Bytes flags(16, 0);
    flags[0] = 0x03;
    flags[1] = 0x0E;
    flags[11] = 3;
    flags[14] = 3;
    flags[15] = 3;
    model.SetItem(69, 71, 0, 0, flags);
    model.SetItem(
        69, 72, 0, 0,
        Words16({18, 60, 5000, 20, 3000, 120, 3000, 20, 1000, 4000, 500, 3000, 10000, 0, 0, 0}));
    model.SetItem(69, 75, 0, 0, Counted({'O', 'R', 'B'}));
    model.SetItem(69, 76, 0, 0, Counted({5, 5}));
    model.SetItem(69, 77, 0, 0, Counted({'0', '0', '0', '0', '0', '0', '0', '1'}));
    model.SetItem(69, 78, 0, 0, {1, 0, 0});
    model.SetItem(69, 73, 0, 0, {1, 0, 0});
    model.SetItem(69, 81, 0, 0, Text("25701"));
    model.SetItem(69, 82, 0, 0, Text("nbiot"));
    model.SetItem(69, 80, 0, 0, {127, 0, 0, 1, 0x0F, 0x27, 0xB3, 0x15});
    // Total readings and the current date-time, then the terminator.
    Bytes params{'D', 5, 4, 1, 0, 0, 0, 'D', 5, 4, 32, 0, 0, 0};
    // Padded to 128 bytes, the largest write WriteGroup69 accepts for O 70.
    params.resize(128, 0);
    model.SetItem(69, 70, 0, 0, params);
    // O 11 exists only from 1.04, the same gate the write applies.
    if (version >= 104) model.SetItem(69, 11, 0, 0, {1, 3, 30, 0, 0x58, 0x02});

    // The handler captures the version and the function 16 handler in place now, and falls back to
    // that handler.
    model.SetHandler(
        16, [version, next = model.Handler(16)](TModuleModel& m, std::span<const uint8_t> request) {
            return WriteItem(m, request, version, next);
        });

    if (version < 104) {
        // Before 1.04, an empty handler replaces any identity write handler already installed.
        model.SetHandler(CmdIdentityWrite, {});
        return;
    }
    // 00 68 item guard data...: the guard must match the serial number held now.
    model.SetHandler(CmdIdentityWrite, [](TModuleModel& m, std::span<const uint8_t> request) {
        if (request.size() < 4) return Status(TModuleModel::kArgumentNotAvailable);
        const uint8_t item = request[2];
        const auto data = request.subspan(4);
        // The guard is computed from the serial number held now, so after a serial change the old
        // guard no longer matches. A missing serial item counts as empty.
        const Bytes serial = m.Item(18, 0, 0, 0).value_or(Bytes{});
        if (request[3] != IdentityGuard(serial.data(), static_cast<int>(serial.size())))
            return Status(IllegalAccess);
        if (item == kIdentityItemManufactureDate && data.size() == 6) {
            m.SetItem(19, 0, 0, 0, Bytes(data.begin(), data.end()));
        } else if (item == kIdentityItemSerialNumber && data.size() <= 16) {
            Bytes text(data.begin(), data.end());
            text.resize(16, 0);
            m.SetItem(18, 0, 0, 0, std::move(text));
        } else {
            // Any other item, or a wrong length, is refused after the guard has already matched.
            return Status(TModuleModel::kArgumentNotAvailable);
        }
        return Status(TModuleModel::kStatusOk);
    });
}

} // namespace sim
