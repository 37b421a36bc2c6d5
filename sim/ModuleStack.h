#pragma once
// A stack of modules put on the probe one after another, as in a commissioning round: the
// model answers as module 1 until the round, having worked with it (any request beyond a look),
// looks at it again (identification and the serial number, nothing else: the round waiting for
// it to go), and a moment after that the engineer takes it off, unless the round has begun to
// work with it again meanwhile. The line stays silent for a
// while (the next one is put on), then answers as module 2 with its own factory serial number,
// and so on. After the last one the line stays silent.
//
// The rule counts requests, not pauses: a busy machine that stalls the round between its write
// and its read-back never takes a module off in the middle, and a round that looks without pause
// still sees it go.

#include "sim/ModuleModel.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace sim {

struct TStackOptions {
    int modules = 1;
    // The first module's factory serial number; the next ones count up from it (decimal digits,
    // same width).
    std::string firstSerial = "10000001";
    // From the look that follows the round's work to the module's removal (however many looks
    // come meanwhile), and the silence before the next one answers.
    std::chrono::milliseconds quietBeforeRemoval{400};
    std::chrono::milliseconds absence{600};
    // Each absence is lengthened by a pseudo-random part of this (the same sequence every run),
    // so that the modules appear at any moment of the round's once-a-second look.
    std::chrono::milliseconds absenceSpread{0};
    // A module the round only looks at (one it found done already) is taken off after this many
    // looks, then the quiet as above; 0: never.
    int looksBeforeRemovalUnworked = 0;
    // Told on the stack's own thread when module n is put on (true) or taken off (false).
    std::function<void(int module, bool on)> notify;
};

class TModuleStack {
public:
    // Installs itself in front of the model's handlers, whose items (as they stand now)
    // each module starts from. The model must outlive the stack.
    TModuleStack(TModuleModel& model, TStackOptions options);
    ~TModuleStack();
    TModuleStack(const TModuleStack&) = delete;
    TModuleStack& operator=(const TModuleStack&) = delete;

    // Fault: module n (from 1) acknowledges its first write to item (p, o) but keeps its old
    // value, so that a read-back differs (the model's KeepOldValueOnce, armed as it is put on).
    void KeepOldValue(int module, uint8_t p, uint8_t o);
    // Fault: module n answers every write with "parameter not available".
    void RefuseWrite(int module);

    // The module on the line (from 1), 0 while none is.
    int Current() const;
    // Modules taken off so far.
    int Removed() const;
    // Waits until `count` modules have been taken off; false on timeout.
    bool WaitRemoved(int count, std::chrono::milliseconds timeout) const;
    std::string SerialOf(int module) const;
    // What module n held when it was taken off, or holds while it is on the line (empty before
    // it is put on).
    std::map<TItemKey, std::vector<uint8_t>> ItemsOf(int module) const;

private:
    TAnswer Handle(uint8_t function, std::span<const uint8_t> request,
                   const std::function<TAnswer()>& serve);
    void PutOn(int module);
    void Run();

    TModuleModel& model;
    const TStackOptions options;
    const std::map<TItemKey, std::vector<uint8_t>> fresh;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    int current = 0;
    int removed = 0;
    bool touched = false; // the round has done more with the current module than look at it
    int lookStep = 0;     // requests of a look seen so far: identification, then the serial
    int looks = 0;        // whole looks at the current module
    bool leaving = false; // the engineer is taking the current module off at `leavesAt`
    std::chrono::steady_clock::time_point leavesAt;
    std::chrono::steady_clock::time_point removedAt;
    std::chrono::milliseconds nextAbsence{0};
    std::minstd_rand spread{1};
    std::map<int, std::set<std::pair<uint8_t, uint8_t>>> keepOld;
    std::set<int> refuseWrite;
    std::map<int, std::map<TItemKey, std::vector<uint8_t>>> takenOff;
    bool stopping = false;
    std::thread thread;
};

} // namespace sim
