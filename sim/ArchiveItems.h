#pragma once
// The module's archives: daily, monthly and yearly accumulation records in both forms (function
// 3 pulse counts, 20 bytes; function 4 doubles, 32 bytes), the event summary of each kind, the
// event archive and the event mask. Records are addressed newest first (O = 0xFF is the newest);
// a read beyond the last record answers status 3, as the module does. The clear command empties
// the archive it names; the mask write needs the main password.

#include "sim/ModuleModel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

using TDateTime = std::array<uint8_t, 6>; // seconds, minutes, hours, day, month, year - 2000

inline constexpr uint8_t kDailyArchive = 42;
inline constexpr uint8_t kMonthlyArchive = 43;
inline constexpr uint8_t kYearlyArchive = 44;
inline constexpr uint8_t kEventArchive = 15;
inline constexpr uint8_t kEventSummary = 49;

struct TAccRecord {
    double difference = 0, counter1 = 0, counter2 = 0; // with pulse weight
    uint32_t pulseDifference = 0, pulses1 = 0, pulses2 = 0;
    TDateTime time{};
    uint16_t order = 0;
};
std::vector<uint8_t> AccRecordDoubles(const TAccRecord& record); // 32 bytes
std::vector<uint8_t> AccRecordPulses(const TAccRecord& record);  // 20 bytes

struct TEventSummary {
    uint8_t form = 0; // 0 to 3 (bits 0-6 of the first byte)
    bool on = false;  // bit 7
    uint16_t count = 0;
    TDateTime first{}, last{};
    uint32_t totalSeconds = 0, lastSeconds = 0;
    uint32_t counter1 = 0, counter2 = 0;
};
// The bytes a module sends for the record's form: 1, 15, 23 or 31 (31 for a form above 3).
std::vector<uint8_t> EventSummaryBytes(const TEventSummary& summary);

struct TEventRecord {
    uint16_t code = 0;
    bool marker = false; // bit 15 of the first word
    TDateTime time{};
    uint16_t order = 0;
};
std::vector<uint8_t> EventRecordBytes(const TEventRecord& record); // 10 bytes
// A date-time carrying a restart cause (even, 0 to 0x3E) in the day's bit 7 and the month's
// high bits.
TDateTime WithRestartCause(TDateTime time, uint8_t cause);

// Empties archive P (42, 43, 44, 15 or 49) as the clear command does.
void ClearArchiveRecords(TModuleModel& model, uint8_t p);

class TArchiveItems {
public:
    // Puts the read, write and clear handlers in front of those already installed.
    explicit TArchiveItems(TModuleModel& model);

    // Replaces an accumulation archive (P 42, 43 or 44); records newest first.
    void SetAccArchive(uint8_t p, const std::vector<TAccRecord>& newestFirst);
    void SetEventSummary(int kind, const TEventSummary& summary);
    void SetEventSummaryBytes(int kind, std::vector<uint8_t> bytes);
    void SetEventArchive(const std::vector<TEventRecord>& newestFirst);
    void SetEventArchiveBytes(const std::vector<std::vector<uint8_t>>& newestFirst);
    void SetEventMask(const std::array<uint8_t, 8>& mask);
    std::optional<std::vector<uint8_t>> EventMask() const;

private:
    TModuleModel& model;
};

} // namespace sim
