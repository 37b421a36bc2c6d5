#pragma once
// The simulated module's behaviour, free of any line: one request frame in, the reply frame (or
// nothing) out. Requests are dispatched through a table indexed by the function byte, so new
// kinds of request join by registering a handler.

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Address of a readable item: the read function (3 or 4) and the four selector bytes.
struct TItemKey {
    uint8_t function = 3;
    uint8_t p = 0;
    uint8_t o = 0;
    uint8_t t = 0;
    uint8_t u = 0;
    auto operator<=>(const TItemKey&) const = default;
};

// What a handler answers: the status byte and the data after it; silent = no reply at all.
struct TAnswer {
    uint8_t status = 0;
    std::vector<uint8_t> data;
    bool silent = false;
};

enum class TAccess { None, Main, Alternative };

class TModuleModel {
public:
    // The request without its CRC: byte 0 address, byte 1 function, then the body.
    using THandler = std::function<TAnswer(TModuleModel&, std::span<const uint8_t> request)>;

    static constexpr uint8_t kStatusOk = 0;
    static constexpr uint8_t kFunctionNotAvailable = 1;
    static constexpr uint8_t kParameterNotAvailable = 2;
    static constexpr uint8_t kArgumentNotAvailable = 3;

    // The password of a new module, for both kinds.
    static constexpr std::string_view kFactoryPassword = "58326147";
    static constexpr uint8_t kIdentityItem = 0;
    static constexpr uint8_t kExpansionItem = 68;

    TModuleModel();

    // Answers one whole request frame whose CRC has been checked (CRC bytes included, at least
    // 4 bytes). An empty result means the module stays silent.
    std::vector<uint8_t> Answer(std::span<const uint8_t> frame);

    // Sees every request before the module serves it, under the model's lock: it may answer by
    // itself (a module that is not there) or call `serve` and look at the answer. One at a time;
    // an empty one removes it.
    using TFront = std::function<TAnswer(uint8_t function, std::span<const uint8_t> request,
                                         const std::function<TAnswer()>& serve)>;
    void SetFront(TFront front);

    // Replaces the handler of one function code (an empty handler: function not available).
    void SetHandler(uint8_t function, THandler handler);
    // The handler in place, so that a new one can answer some requests and pass the others on.
    THandler Handler(uint8_t function) const;

    // Items read by functions 3 and 4. A function 16 write to P, O stores its data as the
    // function 3 item (P, O, 0, 0), so it reads back with the same P and O.
    void SetItem(uint8_t p, uint8_t o, uint8_t t, uint8_t u, std::vector<uint8_t> bytes,
                 uint8_t function = 3);
    std::optional<std::vector<uint8_t>> Item(uint8_t p, uint8_t o, uint8_t t, uint8_t u,
                                             uint8_t function = 3) const;
    void RemoveItem(uint8_t p, uint8_t o, uint8_t t, uint8_t u, uint8_t function = 3);
    // Every item at once: what a module holds, taken and put back whole (another module put on
    // the same line).
    std::map<TItemKey, std::vector<uint8_t>> Items() const;
    void ReplaceItems(std::map<TItemKey, std::vector<uint8_t>> all);

    // The next write to item P, O (function 16, or the guarded identity write of item P with
    // O = 0) is acknowledged but not stored: the module keeps its old value once, as a write
    // that did not take (for verification after writing).
    void KeepOldValueOnce(uint8_t p, uint8_t o);
    // Drops the writes still to be kept (another module put on the line).
    void ForgetKeptValues();

    // Identity: the two device code bytes (5, 5 for an NB-IoT module) and byte 12 of the
    // expansion module configuration (5).
    void SetDeviceCode(uint8_t first, uint8_t second);
    void SetExpansionCode(uint8_t code);

    // Passwords are 8 bytes; shorter texts are padded with blanks, longer ones cut.
    void SetMainPassword(std::string_view password);
    void SetAltPassword(std::string_view password);
    std::string MainPassword() const;
    std::string AltPassword() const;
    TAccess Access() const;

    // Archive P of every clear command, in order.
    std::vector<uint8_t> ClearedArchives() const;

    // Builds a reply frame: address 0, function, echo byte, status, data, CRC high byte first.
    static std::vector<uint8_t> Frame(uint8_t function, uint8_t echo, uint8_t status,
                                      std::span<const uint8_t> data);

private:
    TAnswer Serve(uint8_t function, std::span<const uint8_t> request);
    TAnswer ReadItem(std::span<const uint8_t> request);
    TAnswer WriteItem(std::span<const uint8_t> request);
    TAnswer ClearArchive(std::span<const uint8_t> request);
    TAnswer Login(std::span<const uint8_t> request);
    TAnswer Logout(std::span<const uint8_t> request);

    // Recursive: handlers run under the lock and may call the public accessors.
    mutable std::recursive_mutex mutex;
    std::array<THandler, 256> handlers;
    TFront front;
    std::map<TItemKey, std::vector<uint8_t>> items;
    std::array<uint8_t, 8> mainPassword{};
    std::array<uint8_t, 8> altPassword{};
    TAccess access = TAccess::None;
    std::vector<uint8_t> clearedArchives;
    std::vector<std::pair<uint8_t, uint8_t>> keepOldOnce;
};

} // namespace sim
