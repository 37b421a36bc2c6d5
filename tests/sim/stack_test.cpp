// The stack of modules: one after another on the probe, each with its own factory serial, each
// taken off after the round's work with it is followed by a look, and the fault that keeps an
// old value.

#include "core/link/ReplyFrame.h"
#include "sim/ConfigItems.h"
#include "sim/ModuleModel.h"
#include "sim/ModuleStack.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

Bytes WithCrc(Bytes body) {
    const auto crc = Crc16(body.data(), static_cast<int>(body.size()));
    body.push_back(crc[0]);
    body.push_back(crc[1]);
    return body;
}

// The serial number item's text as the module answers it; empty when it is silent.
std::string SerialRead(sim::TModuleModel& model) {
    const Bytes reply = model.Answer(WithCrc({0, 3, 18, 0, 0, 0}));
    if (reply.size() < 6) return {};
    std::string text(reply.begin() + 4, reply.end() - 2);
    return text.substr(0, text.find('\0'));
}

// The round's look for a module: identification, the expansion module byte, the serial number.
std::string Look(sim::TModuleModel& model) {
    model.Answer(WithCrc({0, 3, sim::TModuleModel::kIdentityItem, 0, 0, 0}));
    model.Answer(WithCrc({0, 3, sim::TModuleModel::kExpansionItem, 0, 0, 0}));
    return SerialRead(model);
}

Bytes WriteUserId(sim::TModuleModel& model, const std::string& text) {
    Bytes request{0, 16, 22, 0};
    request.insert(request.end(), text.begin(), text.end());
    return model.Answer(WithCrc(request));
}

sim::TStackOptions Quick(int modules) {
    sim::TStackOptions options;
    options.modules = modules;
    options.quietBeforeRemoval = 60ms;
    options.absence = 80ms;
    return options;
}

TEST(ModuleStack, ServesEachModuleWithItsSerialUntilALookFollowsTheWork) {
    sim::TModuleModel model;
    sim::InstallConfigItems(model);
    sim::TModuleStack stack(model, Quick(2));
    EXPECT_EQ(stack.Current(), 1);

    // Looks alone never take a module off.
    EXPECT_EQ(Look(model), "10000001");
    EXPECT_EQ(Look(model), "10000001");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(stack.Current(), 1);

    ASSERT_EQ(WriteUserId(model, "flat 1")[3], 0);
    // Requests keep it on the probe (the read-back after the write).
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(SerialRead(model), "10000001");
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(stack.Current(), 1) << "no look has followed the work yet";
    EXPECT_EQ(Look(model), "10000001");
    ASSERT_TRUE(stack.WaitRemoved(1, 2s));
    EXPECT_EQ(SerialRead(model), "") << "silent while the next one is put on";

    auto deadline = std::chrono::steady_clock::now() + 2s;
    while (stack.Current() != 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(stack.Current(), 2);
    EXPECT_EQ(Look(model), "10000002");
    // A new module: the first one's write is not on it.
    const Bytes userId = model.Answer(WithCrc({0, 3, 22, 0, 0, 0}));
    EXPECT_EQ(userId.at(4), 0);

    ASSERT_EQ(WriteUserId(model, "flat 2")[3], 0);
    EXPECT_EQ(Look(model), "10000002");
    ASSERT_TRUE(stack.WaitRemoved(2, 2s));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(stack.Current(), 0) << "after the last module the line stays silent";
    EXPECT_EQ(SerialRead(model), "");
    // What each module held when it was taken off.
    EXPECT_EQ(stack.ItemsOf(1).at({3, 22, 0, 0, 0}).at(0), 'f');
}

// Writes the network address (item 21) and reads it back.
int WriteAndReadAddress(sim::TModuleModel& model, uint8_t address) {
    if (model.Answer(WithCrc({0, 16, 21, 0, address})).at(3) != 0) return -1;
    return model.Answer(WithCrc({0, 3, 21, 0, 0, 0})).at(4);
}

TEST(ModuleStack, KeepOldValueAcknowledgesTheFirstWriteOfItsModuleButKeepsTheValue) {
    sim::TModuleModel model;
    sim::InstallConfigItems(model);
    sim::TModuleStack stack(model, Quick(2));
    stack.KeepOldValue(2, 21, 0);
    EXPECT_EQ(WriteAndReadAddress(model, 42), 42) << "module 1 has no fault";

    Look(model);
    ASSERT_TRUE(stack.WaitRemoved(1, 2s));
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (stack.Current() != 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(stack.Current(), 2);
    EXPECT_EQ(WriteAndReadAddress(model, 43), 1) << "the old address";
    // Only the item named is kept, and only once.
    ASSERT_EQ(WriteUserId(model, "kept?")[3], 0);
    EXPECT_EQ(model.Answer(WithCrc({0, 3, 22, 0, 0, 0})).at(4), 'k');
    EXPECT_EQ(WriteAndReadAddress(model, 44), 44) << "a write after it takes";
}

TEST(ModuleStack, SerialNumbersCountUpKeepingTheirWidth) {
    sim::TModuleModel model;
    sim::TStackOptions options = Quick(1);
    options.firstSerial = "00000099";
    sim::TModuleStack stack(model, options);
    EXPECT_EQ(stack.SerialOf(1), "00000099");
    EXPECT_EQ(stack.SerialOf(2), "00000100");
    EXPECT_EQ(stack.SerialOf(12), "00000110");
}

} // namespace
