// Byte rules of the configuration image: the firmware version number, counted items, the server
// address and the identity guard shared with the simulator.

#include "core/session/ConfigOperations.h"
#include "core/session/IdentityCommand.h"
#include "sim/ConfigItems.h"
#include "views/config/ProtocolPage.h"

#include <gtest/gtest.h>
#include <string>

// Each case gives the bytes handed over and how many of them count. "1.04" with a count of 2 gives
// 1 rather than 104, so only the counted bytes are read, and an empty or letters-only answer gives
// 0.
TEST(ConfigBytes, FirmwareVersionNumber) {
    struct Case {
        std::string text;
        int count; // bytes the answer holds
        uint16_t number;
    } cases[] = {
        {"1.04", 4, 104},      {"0103", 4, 103},  {"V1.0", 4, 10},
        {"1.02.7", 6, 102},    {"1.04", 2, 1},    {"", 0, 0},
        {"abcd", 4, 0},        {"9999", 4, 9999}, {"1.3", 3, 13},
        {"1.04 beta", 9, 104},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirmwareVersionNumber(reinterpret_cast<const uint8_t*>(c.text.data()), c.count),
                  c.number)
            << c.text;
        // The simulator's number is taken from the whole string, so it is compared only where the
        // count covers the whole text.
        if (c.count == int(c.text.size())) {
            EXPECT_EQ(sim::SoftwareVersionNumber(c.text), c.number) << c.text;
        }
    }
}

// The same last two arguments are used in every call. Seven bytes and one byte are refused, while
// five and four are taken. The item's bytes start after the two leading bytes: {3, 0, 'O', 'R',
// 'B'} stores "ORB".
TEST(ConfigBytes, CountedItemRangeAndCut) {
    TCountedItem<4> item;
    const uint8_t seven[] = {3, 0, 'O', 'R', 'B', 0, 0};
    EXPECT_FALSE(StoreCountedItem(item, seven, 7, 2, 6));
    const uint8_t one[] = {3};
    EXPECT_FALSE(StoreCountedItem(item, one, 1, 2, 6));

    const uint8_t orb[] = {3, 0, 'O', 'R', 'B'};
    ASSERT_TRUE(StoreCountedItem(item, orb, 5, 2, 6));
    EXPECT_EQ(item.count, 3);
    // The count is 3 against a capacity of 4, so the fourth slot stays zero.
    EXPECT_EQ(item.data, (std::array<uint8_t, 4>{'O', 'R', 'B', 0}));

    // A count above the maximum is cut; a count beyond the bytes received uses zeros.
    const uint8_t big[] = {9, 1, 'A', 'B'};
    ASSERT_TRUE(StoreCountedItem(item, big, 4, 2, 6));
    EXPECT_EQ(item.count, 4);
    EXPECT_EQ(item.data, (std::array<uint8_t, 4>{'A', 'B', 0, 0}));
}

TEST(ConfigBytes, ParseServerAddress) {
    struct Case {
        const char* text;
        bool ok;
        std::array<uint8_t, 4> address;
    } cases[] = {
        {"", true, {0, 0, 0, 0}},
        {"   ", true, {0, 0, 0, 0}},
        {"192.168.1.20", true, {192, 168, 1, 20}},
        {"  10.0.0.1\t", true, {10, 0, 0, 1}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"1.2.3", false, {}},
        {"1.2.3.256", false, {}},
        {"1..2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1.2.3.", false, {}},
        {".1.2.3", false, {}},
        {"1.2.3.4a", false, {}},
        {"1. 2.3.4", false, {}},
        {"-1.2.3.4", false, {}},
        {"0001.2.3.4", true, {1, 2, 3, 4}},
    };
    // The address is preset to nines so that each case proves the parser writes every byte.
    // Refused text leaves all zeros, and blank text also gives zeros but returns true.
    for (const Case& c : cases) {
        std::array<uint8_t, 4> address = {9, 9, 9, 9};
        EXPECT_EQ(ParseServerAddress(QString::fromUtf8(c.text), address), c.ok) << c.text;
        EXPECT_EQ(address, c.address) << c.text;
    }
}

TEST(ConfigBytes, IdentityGuardDependsOnEveryByteAndItsPlace) {
    const uint8_t a[] = {'0', '0', '0', '1'};
    const uint8_t b[] = {'0', '0', '1', '0'};
    const uint8_t c[] = {'0', '0', '0', '1', 0};
    // a and b hold the same bytes in other places, so the guard depends on order.
    EXPECT_NE(IdentityGuard(a, 4), IdentityGuard(b, 4));
    // c is a with one trailing zero, so the length counts too.
    EXPECT_NE(IdentityGuard(a, 4), IdentityGuard(c, 5));
    EXPECT_EQ(IdentityGuard(a, 0), 0x5A);
    // Being usable in a static_assert, the guard is evaluated at compile time. A null pointer with
    // length 0 gives the same value as an empty range.
    static_assert(IdentityGuard(nullptr, 0) == 0x5A);
}
