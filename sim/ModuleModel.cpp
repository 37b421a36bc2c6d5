/*
 * Serves request frames for a simulated module from a table of 256 handlers indexed by the
 * function byte, with built-in handlers for item reads and writes, archive clears, login and
 * logout. Answer strips the CRC and runs the optional front hook and Serve under the recursive
 * lock, then frames the reply after releasing it. Serve first consumes a pending keep-old-value
 * entry for a write, otherwise calls the handler. Handlers change items, passwords, access and the
 * clear log directly, while the public setters and getters take the same lock, so a test can
 * change the model while the serving thread uses it.
 */
#include "sim/ModuleModel.h"

#include "sim/AnswerBytes.h"

#include "core/link/PacketLink.h"

#include <algorithm>

namespace sim {

namespace {

// Blank-fills, then copies at most 8 bytes: "abc" becomes "abc" and five blanks, and "123456789"
// loses its 9.
std::array<uint8_t, 8> PadPassword(std::string_view text) {
    std::array<uint8_t, 8> out;
    out.fill(' ');
    const size_t n = std::min<size_t>(text.size(), out.size());
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(text[i]);
    return out;
}

// All 8 bytes, padding included: after SetMainPassword("abc"), MainPassword() returns "abc"
// followed by five blanks.
std::string PasswordText(const std::array<uint8_t, 8>& password) {
    return std::string(password.begin(), password.end());
}

} // namespace

TModuleModel::TModuleModel() {
    // Adapts a member function pointer to THandler, calling it on whichever model the handler is
    // given.
    auto member = [](TAnswer (TModuleModel::*fn)(std::span<const uint8_t>)) {
        return [fn](TModuleModel& model, std::span<const uint8_t> request) {
            return (model.*fn)(request);
        };
    };
    // Both read functions share one handler; ReadItem keys on the function byte, so function 3 and
    // function 4 items stay separate.
    handlers[3] = member(&TModuleModel::ReadItem);
    handlers[4] = member(&TModuleModel::ReadItem);
    handlers[16] = member(&TModuleModel::WriteItem);
    handlers[CmdClearArchive] = member(&TModuleModel::ClearArchive);
    handlers[CmdLogin] = member(&TModuleModel::Login);
    handlers[CmdLogout] = member(&TModuleModel::Logout);

    // These setters take the lock as well; the constructor finishes before any other thread can
    // reach the model.
    SetDeviceCode(5, 5);
    SetExpansionCode(5);
    mainPassword = PadPassword(kFactoryPassword);
    altPassword = PadPassword(kFactoryPassword);
}

std::vector<uint8_t> TModuleModel::Answer(std::span<const uint8_t> frame) {
    // Shorter than address, function and two CRC bytes: no answer.
    if (frame.size() < 4) return {};
    const auto request = frame.first(frame.size() - 2);
    const uint8_t function = frame[1];
    TAnswer answer;
    {
        std::lock_guard lock(mutex);
        const auto serve = [&] { return Serve(function, request); };
        // The front receives serve rather than its result, so it can skip the model, change its
        // answer, or call it more than once.
        answer = front ? front(function, request, serve) : serve();
    }
    if (answer.silent) return {};
    // Byte 2 is echoed as received, even when it is the CRC of a frame without arguments.
    return Frame(function, frame[2], answer.status, answer.data);
}

// A write that is to keep the old value is acknowledged without reaching its handler.
TAnswer TModuleModel::Serve(uint8_t function, std::span<const uint8_t> request) {
    // Only writes of at least 4 bytes are matched; shorter ones reach the handler, which refuses
    // them. For function 16 the pair is (P, O), for the identity write (P, 0).
    if ((function == 16 || function == CmdIdentityWrite) && request.size() >= 4) {
        const std::pair<uint8_t, uint8_t> item(request[2], function == 16 ? request[3] : 0);
        const auto kept = std::find(keepOldOnce.begin(), keepOldOnce.end(), item);
        if (kept != keepOldOnce.end()) {
            // Only the first matching entry is removed, so a pair added twice keeps two successive
            // writes.
            keepOldOnce.erase(kept);
            return Status(kStatusOk);
        }
    }
    // A uint8_t function always indexes inside the 256-entry table; an empty entry answers
    // function not available.
    const THandler& handler = handlers[function];
    return handler ? handler(*this, request) : Status(kFunctionNotAvailable);
}

void TModuleModel::KeepOldValueOnce(uint8_t p, uint8_t o) {
    std::lock_guard lock(mutex);
    keepOldOnce.emplace_back(p, o);
}

void TModuleModel::ForgetKeptValues() {
    std::lock_guard lock(mutex);
    keepOldOnce.clear();
}

void TModuleModel::SetFront(TFront newFront) {
    std::lock_guard lock(mutex);
    front = std::move(newFront);
}

void TModuleModel::SetHandler(uint8_t function, THandler handler) {
    std::lock_guard lock(mutex);
    handlers[function] = std::move(handler);
}

std::map<TItemKey, std::vector<uint8_t>> TModuleModel::Items() const {
    std::lock_guard lock(mutex);
    return items;
}

void TModuleModel::ReplaceItems(std::map<TItemKey, std::vector<uint8_t>> all) {
    std::lock_guard lock(mutex);
    items = std::move(all);
}

TModuleModel::THandler TModuleModel::Handler(uint8_t function) const {
    std::lock_guard lock(mutex);
    // Returns a copy, so a wrapper installed with SetHandler can still call the handler it
    // replaced.
    return handlers[function];
}

void TModuleModel::SetItem(uint8_t p, uint8_t o, uint8_t t, uint8_t u, std::vector<uint8_t> bytes,
                           uint8_t function) {
    std::lock_guard lock(mutex);
    // Replaces any earlier bytes at that key.
    items[TItemKey{function, p, o, t, u}] = std::move(bytes);
}

std::optional<std::vector<uint8_t>> TModuleModel::Item(uint8_t p, uint8_t o, uint8_t t, uint8_t u,
                                                       uint8_t function) const {
    std::lock_guard lock(mutex);
    const auto it = items.find(TItemKey{function, p, o, t, u});
    if (it == items.end()) return std::nullopt;
    return it->second;
}

void TModuleModel::RemoveItem(uint8_t p, uint8_t o, uint8_t t, uint8_t u, uint8_t function) {
    std::lock_guard lock(mutex);
    items.erase(TItemKey{function, p, o, t, u});
}

void TModuleModel::SetDeviceCode(uint8_t first, uint8_t second) {
    SetItem(kIdentityItem, 0, 0, 0, {first, second});
}

void TModuleModel::SetExpansionCode(uint8_t code) {
    std::vector<uint8_t> block(14, 0);
    block[12] = code;
    SetItem(kExpansionItem, 0, 0, 0, std::move(block));
}

void TModuleModel::SetMainPassword(std::string_view password) {
    std::lock_guard lock(mutex);
    mainPassword = PadPassword(password);
}

void TModuleModel::SetAltPassword(std::string_view password) {
    std::lock_guard lock(mutex);
    altPassword = PadPassword(password);
}

std::string TModuleModel::MainPassword() const {
    std::lock_guard lock(mutex);
    return PasswordText(mainPassword);
}

std::string TModuleModel::AltPassword() const {
    std::lock_guard lock(mutex);
    return PasswordText(altPassword);
}

TAccess TModuleModel::Access() const {
    std::lock_guard lock(mutex);
    return access;
}

std::vector<uint8_t> TModuleModel::ClearedArchives() const {
    std::lock_guard lock(mutex);
    return clearedArchives;
}

std::vector<uint8_t> TModuleModel::Frame(uint8_t function, uint8_t echo, uint8_t status,
                                         std::span<const uint8_t> data) {
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + 6);
    frame.push_back(0);
    frame.push_back(function);
    frame.push_back(echo);
    frame.push_back(status);
    frame.insert(frame.end(), data.begin(), data.end());
    // The CRC covers address through the last data byte and is appended in the order Crc16 returns
    // it.
    const auto crc = Crc16(frame.data(), static_cast<int>(frame.size()));
    frame.insert(frame.end(), crc.begin(), crc.end());
    return frame;
}

// Functions 3 and 4: 00 F P O T U.
TAnswer TModuleModel::ReadItem(std::span<const uint8_t> request) {
    // Exactly address, function, P, O, T and U; any other length is an argument error.
    if (request.size() != 6) return Status(kArgumentNotAvailable);
    const auto it =
        items.find(TItemKey{request[1], request[2], request[3], request[4], request[5]});
    if (it == items.end()) return Status(kParameterNotAvailable);
    TAnswer answer;
    // The status keeps its default of 0, which is kStatusOk.
    answer.data = it->second;
    return answer;
}

constexpr uint8_t kPasswordItem = 37;
constexpr uint8_t kDebugBlock = 127;

// Function 16: 00 10 P O data...
TAnswer TModuleModel::WriteItem(std::span<const uint8_t> request) {
    if (request.size() < 4) return Status(kArgumentNotAvailable);
    // P = 127 is the debug block: a write is the RES command and stores nothing.
    if (request[2] == kDebugBlock) return Status(kStatusOk);
    // P = 37 replaces the main (O = 0) or alternative (O = 1) password.
    if (request[2] == kPasswordItem) {
        // 12 bytes are the four header bytes plus exactly eight password bytes, so PadPassword
        // copies them without padding.
        if (request.size() != 12 || request[3] > 1) return Status(kArgumentNotAvailable);
        // Handlers run under the model's lock: the fields are set directly.
        const std::string password(request.begin() + 4, request.end());
        (request[3] == 0 ? mainPassword : altPassword) = PadPassword(password);
        return Status(kStatusOk);
    }
    // Any other P is stored as the function 3 item (P, O, 0, 0), replacing what was there; a
    // 4-byte write stores empty data. Example: 00 10 05 02 AA BB makes item 3/5/2/0/0 read back as
    // AA BB.
    items[TItemKey{3, request[2], request[3], 0, 0}].assign(request.begin() + 4, request.end());
    return Status(kStatusOk);
}

// 00 1E P: clear the archive P.
TAnswer TModuleModel::ClearArchive(std::span<const uint8_t> request) {
    if (request.size() != 3) return Status(kArgumentNotAvailable);
    // Only records P; no stored item is removed.
    clearedArchives.push_back(request[2]);
    return Status(kStatusOk);
}

// 00 1F 00 kind password[8]: kind 0 main, 1 alternative. A refused login leaves access as it
// was.
TAnswer TModuleModel::Login(std::span<const uint8_t> request) {
    if (request.size() != 12 || request[3] > 1) return Status(kArgumentNotAvailable);
    const bool main = request[3] == 0;
    const auto& expected = main ? mainPassword : altPassword;
    // Size 12 guarantees eight bytes from index 4 to compare with the padded password; a wrong one
    // gets the same argument error as a malformed request.
    if (!std::equal(expected.begin(), expected.end(), request.begin() + 4))
        return Status(kArgumentNotAvailable);
    access = main ? TAccess::Main : TAccess::Alternative;
    return Status(kStatusOk);
}

// 00 20 00 00.
TAnswer TModuleModel::Logout(std::span<const uint8_t>) {
    // No argument check: a logout of any length is accepted and succeeds.
    access = TAccess::None;
    return Status(kStatusOk);
}

} // namespace sim
