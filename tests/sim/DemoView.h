/*
 * Read turns a sim::TModuleModel into one TView by asking for each item by five coordinate bytes
 * and decoding little-endian integers, doubles and six-byte date-times at fixed offsets. Where the
 * model has no item, a zeroed 64-byte buffer stands in, so absent pages decode as zeros instead of
 * throwing. The archives and the event archive are walked from index 0xFF downward and stop at the
 * first missing item. Moment and TimeOf convert between TTime and time_t in the process's current
 * zone, so callers set TZ and call tzset before reading or comparing moments.
 */
#pragma once
// What the program would read from a simulated module, decoded from the model's items: the
// configuration items of the Time, Counters and Battery pages, the status poll, the three
// accumulation archives in both forms, the event summaries, the event archive and the mask.
// The demo module's tests check these against each other.

#include "sim/ModuleModel.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace demo_view {

using Bytes = std::vector<uint8_t>;

struct TTime {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0; // year in full
    bool operator==(const TTime&) const = default;
    // Day first, as in 29-02-2024 13:45:07, for failure messages.
    std::string Text() const {
        char text[96];
        std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", day, month, year, hour,
                      minute, second);
        return text;
    }
};

// The moment of a module date-time in the local zone.
inline std::time_t Moment(const TTime& t) {
    // With tm_isdst at -1, mktime works out whether daylight saving applies. Because mktime
    // normalises fields, day 31 of April comes back as 1 May, so this does not reject impossible
    // dates.
    std::tm tm{};
    tm.tm_sec = t.second;
    tm.tm_min = t.minute;
    tm.tm_hour = t.hour;
    tm.tm_mday = t.day;
    tm.tm_mon = t.month - 1;
    tm.tm_year = t.year - 1900;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The inverse of Moment in the same zone; localtime_r is the POSIX reentrant form.
inline TTime TimeOf(std::time_t moment) {
    std::tm tm{};
    localtime_r(&moment, &tm);
    return {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

// Little-endian: bytes 34 12 give 0x1234. at() throws std::out_of_range when the buffer is too
// short.
inline uint16_t U16(const Bytes& b, size_t at) {
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}
inline uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}
// Byte at+7 is shifted in first and so ends up as the highest byte. memcpy then reinterprets the
// 64 bits as a double without breaking aliasing rules.
inline double F64(const Bytes& b, size_t at) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | b.at(at + i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// Six bytes in the order second, minute, hour, day, month and year since 2000, so a year byte of
// 24 gives 2024.
inline TTime TimeAt(const Bytes& b, size_t at) {
    return {b.at(at), b.at(at + 1), b.at(at + 2), b.at(at + 3), b.at(at + 4), 2000 + b.at(at + 5)};
}

struct TCounters {
    uint32_t difference = 0, counter1 = 0, counter2 = 0;
};

struct TWeighted {
    double difference = 0, counter1 = 0, counter2 = 0;
};

// One archive entry read in both forms: form 3 holds pulses and form 4 holds weighted values, each
// with its own time and order number. The story checks expect both to agree.
struct TAccRecord {
    TCounters pulses;
    TWeighted weighted;
    TTime time, weightedTime;
    uint16_t order = 0, weightedOrder = 0;
};

// form is the low seven bits of the item's first byte and on is bit 7. Fields past the bytes the
// model supplied read as zero because Read pads to 31 bytes.
struct TSummary {
    int form = 0;
    bool on = false;
    uint16_t count = 0;
    TTime first, last;
    uint32_t totalSeconds = 0, lastSeconds = 0;
    uint32_t counter1 = 0, counter2 = 0;
};

// code is the low 15 bits of the first word and marker is its bit 15.
struct TEvent {
    int code = 0;
    bool marker = false;
    TTime time; // the restart cause taken out
    uint16_t order = 0;
};

struct TView {
    // Configuration pages.
    TTime configClock, manufactured;
    uint32_t workingTime = 0;
    TCounters configCounters;
    uint32_t maximum1 = 0, maximum2 = 0;
    uint32_t weightMul1 = 0, weightDiv1 = 0, weightMul2 = 0, weightDiv2 = 0;
    int scheduleCode = 0, shiftHours = 0, shiftMinutes = 0;
    int zone = 0; // hours, signed
    // Status poll.
    uint32_t statusWorkingTime = 0;
    TTime now, alarm;
    uint8_t flags = 0, state = 0, failState = 0;
    int32_t successCount = 0, failCount = 0;
    TTime successTime, failTime;
    TCounters statusPulses;
    TWeighted statusWeighted;
    std::array<TTime, 3> pulseTimes, weightedTimes; // difference, counter 1, counter 2
    uint32_t battery[6] = {};                       // max, current, hourly; twice
    // Archives, newest first.
    std::map<uint8_t, std::vector<TAccRecord>> archives;
    // Index 0 is never filled; kinds the model does not supply keep form 0.
    std::array<TSummary, 29> summaries; // by kind, 1 to 28
    std::vector<TEvent> events;
    uint32_t mask = 0;
};

// These are the archive page numbers. PeriodOf subtracts kDaily from them, so they must stay
// consecutive in day, month, year order.
inline constexpr uint8_t kDaily = 42, kMonthly = 43, kYearly = 44;

inline TView Read(const sim::TModuleModel& model) {
    TView v;
    // f defaults to form 3. The 64-byte fallback covers the largest fixed offset read below, a
    // time at 36 ending at byte 41.
    auto item = [&](uint8_t p, uint8_t o, uint8_t t, uint8_t u, uint8_t f = 3) {
        return model.Item(p, o, t, u, f).value_or(Bytes(64, 0));
    };
    v.configClock = TimeAt(item(32, 0, 0, 0), 0);
    v.manufactured = TimeAt(item(19, 0, 0, 0), 0);
    v.workingTime = U32(item(32, 0, 0, 255), 0);
    const Bytes counters = item(1, 0, 0, 7);
    v.configCounters = {U32(counters, 0), U32(counters, 4), U32(counters, 8)};
    v.maximum1 = U32(item(24, 0, 0, 9), 0);
    v.maximum2 = U32(item(24, 0, 0, 13), 0);
    const Bytes weight1 = item(24, 0, 0, 0), weight2 = item(24, 0, 0, 12);
    v.weightMul1 = U32(weight1, 0);
    v.weightDiv1 = U32(weight1, 4);
    v.weightMul2 = U32(weight2, 0);
    v.weightDiv2 = U32(weight2, 4);
    const Bytes flags = item(69, 71, 0, 0), timing = item(69, 72, 0, 0);
    v.scheduleCode = U16(timing, 0);
    v.shiftHours = flags.at(12);
    v.shiftMinutes = flags.at(13);
    // The int8_t cast makes a byte of 0xFE read as -2 hours.
    v.zone = int8_t(item(69, 11, 0, 0).at(1));

    v.statusWorkingTime = v.workingTime; // the status reads the same item
    const Bytes status = item(69, 90, 0, 0);
    v.now = TimeAt(status, 0);
    v.alarm = TimeAt(status, 6);
    v.flags = status.at(12);
    v.state = status.at(14);
    v.failState = status.at(15);
    v.successCount = int32_t(U32(status, 18));
    v.failCount = int32_t(U32(status, 22));
    v.successTime = TimeAt(status, 26);
    v.failTime = TimeAt(status, 32);
    // One item in two forms. Form 3 holds three 10-byte groups of a 4-byte count and a 6-byte
    // time. Form 4 holds three 14-byte groups of an 8-byte double and a 6-byte time.
    const Bytes pulses = item(1, 0, 0, 135, 3), weighted = item(1, 0, 0, 135, 4);
    v.statusPulses = {U32(pulses, 0), U32(pulses, 10), U32(pulses, 20)};
    v.pulseTimes = {TimeAt(pulses, 4), TimeAt(pulses, 14), TimeAt(pulses, 24)};
    v.statusWeighted = {F64(weighted, 0), F64(weighted, 14), F64(weighted, 28)};
    v.weightedTimes = {TimeAt(weighted, 8), TimeAt(weighted, 22), TimeAt(weighted, 36)};
    const Bytes battery = item(33, 0, 0, 0);
    for (int i = 0; i < 6; ++i)
        v.battery[i] = U32(battery, size_t(4 * i));

    for (const uint8_t p : {kDaily, kMonthly, kYearly}) {
        auto& records = v.archives[p];
        // Index 0 is never read. The loop stops at the first index missing in either form, so an
        // archive holds only indices present in both, newest first.
        for (int o = 0xFF; o > 0; --o) {
            const auto f3 = model.Item(p, uint8_t(o), 0, 7, 3);
            const auto f4 = model.Item(p, uint8_t(o), 0, 7, 4);
            if (!f3 || !f4) break;
            TAccRecord r;
            r.pulses = {U32(*f3, 0), U32(*f3, 4), U32(*f3, 8)};
            r.time = TimeAt(*f3, 12);
            r.order = U16(*f3, 18);
            r.weighted = {F64(*f4, 0), F64(*f4, 8), F64(*f4, 16)};
            r.weightedTime = TimeAt(*f4, 24);
            r.weightedOrder = U16(*f4, 30);
            records.push_back(r);
        }
    }
    for (int kind = 1; kind <= 28; ++kind) {
        const auto bytes = model.Item(49, 0, 0, uint8_t(kind));
        // A missing or empty item leaves the summary at form 0, which the story checks treat as a
        // kind that is not summed up.
        if (!bytes || bytes->empty()) continue;
        Bytes b = *bytes;
        // 31 bytes is the last field's offset, 27, plus its four bytes.
        b.resize(31, 0);
        TSummary& s = v.summaries[size_t(kind)];
        s.form = b[0] & 0x7F;
        s.on = b[0] & 0x80;
        s.count = U16(b, 1);
        s.first = TimeAt(b, 3);
        s.last = TimeAt(b, 9);
        s.totalSeconds = U32(b, 15);
        s.lastSeconds = U32(b, 19);
        s.counter1 = U32(b, 23);
        s.counter2 = U32(b, 27);
    }
    // The event archive is walked the same way as the accumulation archives: newest first,
    // stopping at the first gap.
    for (int o = 0xFF; o > 0; --o) {
        const auto b = model.Item(15, uint8_t(o), 0, 0);
        if (!b) break;
        TEvent e;
        const uint16_t word = U16(*b, 0);
        e.code = word & 0x7FFF;
        e.marker = word & 0x8000;
        // The six time bytes are copied so the restart-cause bits can be masked without touching
        // the model's reply.
        Bytes time(b->begin() + 2, b->begin() + 8);
        if (e.code == 1) { // the restart cause rides in the day's bit 7 and the month's high bits
            time[3] &= 0x7F;
            time[4] &= 0x0F;
        }
        e.time = TimeAt(time, 0);
        e.order = U16(*b, 8);
        v.events.push_back(e);
    }
    // The story checks read bit k-1 of the mask as recording event kind k.
    v.mask = U32(item(15, 0, 0, 1), 0);
    return v;
}

} // namespace demo_view
