/*
 * Hands one model to a series of simulated modules in turn. The constructor installs Handle in
 * front of the model's handlers, puts module 1 on and starts Run on its own thread. Handle runs on
 * each request under the model's lock and watches for looks (the identity read, the expansion
 * read, then the serial read) and for any other request, which counts as work. From these it sets
 * `leaving` and `leavesAt`. Run waits for that moment, records the model's items under the
 * module's number, stays silent for the absence and then calls PutOn for the next module. All
 * shared state is guarded by `mutex`, and `changed` wakes Run and WaitRemoved. Because the model's
 * lock is taken before the stack's, every call into the model is made without the stack's lock
 * held.
 */
#include "sim/ModuleStack.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Function codes Handle tells apart: the two writes that a refusing module rejects, and the read
// that a look is made of.
constexpr uint8_t kWriteFunction = 16;
constexpr uint8_t kIdentityWriteFunction = 104;
constexpr uint8_t kReadFunction = 3;
// Item number of a look's third read, and part of the key under which PutOn stores each module's
// serial number.
constexpr uint8_t kSerialItem = 18;
// Bytes in the serial item: PutOn pads a shorter serial number with zeros and cuts a longer one to
// this size.
constexpr int kSerialArea = 16;

// The serial number `index` places after `first`, keeping its width.
std::string CountedSerial(const std::string& first, int index) {
    // Adds `index` to the decimal number, working from the rightmost digit leftwards with a carry,
    // so the width never changes. For example "10000009" with index 3 gives 9+3=12, so the last
    // digit becomes '2' with carry 1, and the next digit becomes 0+1: the result is "10000012". A
    // carry past the first digit is dropped, so "99" with index 1 gives "00".
    std::string digits = first;
    int carry = index;
    for (auto it = digits.rbegin(); it != digits.rend() && carry > 0; ++it) {
        // A non-digit stops the count: it and everything to its left stay as they are, and any
        // remaining carry is lost.
        if (*it < '0' || *it > '9') break;
        const int sum = (*it - '0') + carry;
        *it = char('0' + sum % 10);
        carry = sum / 10;
    }
    return digits;
}

} // namespace

// `fresh` copies the model's items as they stand at construction; every module, the first
// included, starts from this copy.
TModuleStack::TModuleStack(TModuleModel& model, TStackOptions options)
    : model(model), options(std::move(options)), fresh(model.Items()) {
    // The lambda captures `this`, so the destructor must clear the front before the stack is gone.
    model.SetFront(
        [this](uint8_t function, std::span<const uint8_t> request,
               const std::function<TAnswer()>& serve) { return Handle(function, request, serve); });
    // Module 1 goes on before the thread starts and without a call to `notify`, so Current() is
    // already 1 when the constructor returns. With no modules, `current` stays 0 and Handle keeps
    // the line silent from the start.
    if (this->options.modules > 0) PutOn(1);
    thread = std::thread([this] { Run(); });
}

TModuleStack::~TModuleStack() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock so that Run, which tests `stopping` only while holding the lock,
        // cannot miss the notification that follows.
        stopping = true;
    }
    changed.notify_all();
    thread.join();
    // Only after the thread has ended, so no request can reach Handle after this point.
    model.SetFront({});
}

// Without the stack's lock while the model is called: a request holds the model's lock while it
// takes the stack's.
void TModuleStack::KeepOldValue(int module, uint8_t p, uint8_t o) {
    bool onNow = false;
    {
        std::lock_guard lock(mutex);
        // Recorded per module so that PutOn arms the fault each time the module goes on; a
        // repeated (p, o) collapses into one entry in the set.
        keepOld[module].insert({p, o});
        onNow = current == module;
    }
    // If the module is on the line already, the fault is armed on the model at once. This is done
    // outside the stack's lock.
    if (onNow) model.KeepOldValueOnce(p, o);
}

void TModuleStack::RefuseWrite(int module) {
    std::lock_guard lock(mutex);
    // Takes effect at that module's next write; Handle checks it on every request.
    refuseWrite.insert(module);
}

int TModuleStack::Current() const {
    std::lock_guard lock(mutex);
    return current;
}

int TModuleStack::Removed() const {
    std::lock_guard lock(mutex);
    return removed;
}

bool TModuleStack::WaitRemoved(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex);
    // Returns at once if `count` is reached already. Run notifies after each removal and Handle
    // after each served request, so the predicate is rechecked on both.
    return changed.wait_for(lock, timeout, [&] { return removed >= count; });
}

std::string TModuleStack::SerialOf(int module) const {
    // Module 1 gets `firstSerial` itself (index 0), module 2 that number plus one, and so on.
    return CountedSerial(options.firstSerial, module - 1);
}

std::map<TItemKey, std::vector<uint8_t>> TModuleStack::ItemsOf(int module) const {
    {
        std::lock_guard lock(mutex);
        const auto found = takenOff.find(module);
        // A snapshot taken at removal has priority over the live items; it does not change once
        // taken.
        if (found != takenOff.end()) return found->second;
        if (current != module) return {};
    }
    // Without the stack's lock while the model is called.
    return model.Items();
}

// Without the stack's lock: a request holds the model's lock while it takes the stack's.
void TModuleStack::PutOn(int module) {
    // Each module starts from the copy made at construction, not from what the previous module
    // left in the model.
    auto items = fresh;
    const std::string text = SerialOf(module);
    std::vector<uint8_t> serial(text.begin(), text.end());
    // The serial item is always exactly `kSerialArea` bytes long.
    serial.resize(kSerialArea, 0);
    items[TItemKey{3, kSerialItem, 0, 0, 0}] = std::move(serial);
    model.ReplaceItems(std::move(items));
    // Faults armed for the previous module are cleared before this module's faults are armed, so
    // they cannot carry over.
    model.ForgetKeptValues();
    std::set<std::pair<uint8_t, uint8_t>> kept;
    {
        std::lock_guard lock(mutex);
        kept = keepOld[module];
    }
    for (const auto& [p, o] : kept)
        model.KeepOldValueOnce(p, o);
    // The look state is reset only after the model holds the new items, so the new module starts
    // out unworked, unlooked-at and not leaving.
    std::lock_guard lock(mutex);
    current = module;
    touched = false;
    lookStep = 0;
    looks = 0;
    leaving = false;
}

// Called under the model's lock.
TAnswer TModuleStack::Handle(uint8_t function, std::span<const uint8_t> request,
                             const std::function<TAnswer()>& serve) {
    {
        std::lock_guard lock(mutex);
        // No module on the line: the request is not served and no one is notified.
        if (current == 0) return TAnswer{0, {}, true};
        // A look: the identity item, the expansion item, then the serial number item.
        const int item = function == kReadFunction && request.size() >= 3 ? request[2] : -1;
        // The identity read always starts a look, or starts it again. The expansion read counts
        // only as the second step and the serial read only as the third. For example, identity
        // followed by serial is not a look: the serial read counts as work and `lookStep` drops to
        // 0.
        const bool lookPart = item == TModuleModel::kIdentityItem ||
                              (item == TModuleModel::kExpansionItem && lookStep == 1) ||
                              (item == kSerialItem && lookStep == 2);
        // Work begun again before the module is off: the engineer leaves it on until the next
        // look.
        if (!lookPart) {
            touched = true;
            leaving = false;
        }
        // Identity gives 1, expansion gives 2 and serial gives 3. Anything else resets the count
        // to 0, and so does any out-of-order read.
        lookStep = !lookPart ? 0 : item == TModuleModel::kIdentityItem ? 1 : lookStep + 1;
        if (lookStep == 3) {
            lookStep = 0;
            ++looks;
            const bool lookedAtOnly = options.looksBeforeRemovalUnworked > 0 &&
                                      looks >= options.looksBeforeRemovalUnworked;
            // If `leaving` is already set, the earlier `leavesAt` stays, so further looks do not
            // put off the removal.
            if ((touched || lookedAtOnly) && !leaving) {
                leaving = true;
                leavesAt = Clock::now() + options.quietBeforeRemoval;
            }
        }
        // The look bookkeeping has already happened. A refused write still counts as work, but it
        // is answered without calling the model's handler.
        if ((function == kWriteFunction || function == kIdentityWriteFunction) &&
            refuseWrite.count(current) > 0)
            return TAnswer{TModuleModel::kParameterNotAvailable, {}, false};
    }
    // Served outside the stack's lock; the caller still holds the model's lock.
    const TAnswer answer = serve();
    // Wakes Run so it can act on a new `leavesAt`, and wakes any WaitRemoved.
    changed.notify_all();
    return answer;
}

void TModuleStack::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (current != 0 && leaving) {
            if (Clock::now() < leavesAt) {
                // The wait may end early on any notification. The loop then checks again, because
                // new work may have cleared `leaving`.
                changed.wait_until(lock, leavesAt);
                continue;
            }
            const int module = current;
            // Cleared before the lock is released, so requests arriving while the items are copied
            // get silence.
            current = 0; // silent from here on
            // Released because Items() takes the model's lock, which must never be taken while the
            // stack's lock is held.
            lock.unlock();
            auto items = model.Items();
            lock.lock();
            takenOff[module] = std::move(items);
            ++removed;
            removedAt = Clock::now();
            // With an absence of 600 ms and a spread of 400 ms, each gap lies between 600 and 1000
            // ms. The fixed seed of `spread` gives the same gaps on every run.
            nextAbsence = options.absence;
            if (options.absenceSpread.count() > 0)
                nextAbsence += std::chrono::milliseconds(std::uniform_int_distribution<long>(
                    0, long(options.absenceSpread.count()))(spread));
            changed.notify_all();
            lock.unlock();
            // Called without the lock, so the callback may call Current() or other locking
            // methods.
            if (options.notify) options.notify(module, false);
            lock.lock();
        } else if (current == 0 && removed < options.modules) {
            const auto due = removedAt + nextAbsence;
            if (Clock::now() < due) {
                changed.wait_until(lock, due);
                continue;
            }
            // Modules go on in order, and each one is removed before the next is put on, so the
            // next number is always the removed count plus one.
            const int next = removed + 1;
            lock.unlock();
            // PutOn takes the lock itself and calls the model, so the lock must stay released
            // here.
            PutOn(next);
            if (options.notify) options.notify(next, true);
            lock.lock();
            changed.notify_all();
        } else {
            // Woken by Handle after each request and by the destructor.
            changed.wait(lock);
        }
    }
}

} // namespace sim
