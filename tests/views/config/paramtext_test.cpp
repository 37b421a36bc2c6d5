// Parameter texts, the catalogue lookup and the list area's records, without a window.

#include "core/session/ParamCatalogue.h"
#include "core/session/ParamText.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Encodes the texts into a 128-byte area pre-filled with 0xEE, so bytes the encoder leaves alone
// stand apart from the 0 terminator it writes. fits receives the encoder's result, which is false
// when a record did not fit.
Bytes Encode(const QStringList& texts, bool* fits = nullptr) {
    std::array<uint8_t, 128> area;
    area.fill(0xEE);
    const bool ok = EncodeParamTexts(texts, area.data(), int(area.size()));
    if (fits) *fits = ok;
    return Bytes(area.begin(), area.end());
}

// Looks a text up in the device-code catalogue. The result is a positive row for a full match, a
// negated row when only P matches, and 0 for no match, as the cases below show.
int Find(const char* text) {
    return FindCatalogueRow(QString::fromUtf8(text), DeviceCodeCatalogue(), true);
}

} // namespace

TEST(ParamCatalogue, DeviceCodeCatalogueHasTwentyRowsAndCommonOne) {
    // The count is 20, yet index 20 is still read as a row, so the counted rows sit at indices 1
    // to 20.
    EXPECT_EQ(CatalogueRowCount(DeviceCodeCatalogue()), 20);
    EXPECT_EQ(CatalogueRowCount(CommonCatalogue()), 1);
    // Tag 0 selects the device-code table and -1 the common one; these are the same values the
    // Params page keeps in its grid tag.
    EXPECT_EQ(CatalogueFor(0).data(), DeviceCodeCatalogue().data());
    EXPECT_EQ(CatalogueFor(-1).data(), CommonCatalogue().data());
    EXPECT_EQ(CatalogueRowText(DeviceCodeCatalogue()[15]), QStringLiteral("F=4, P=42, 255, 0, 0"));
    EXPECT_EQ(CatalogueRowText(DeviceCodeCatalogue()[18]), QStringLiteral("F=4, P=49, 0, 0, 1"));
    EXPECT_EQ(CatalogueRowName(DeviceCodeCatalogue()[20]),
              QStringLiteral("Configuration of NBIOT"));
}

TEST(ParamCatalogue, FindCatalogueRowCases) {
    // Arguments are compared as bytes, so -1 matches 255. The function code only decides whether a
    // lookup happens at all (3, 4 and 16), and a non-number or out-of-range code is read as 4. P
    // and the next three arguments must match for a positive row, extra arguments are ignored, and
    // a match on P alone gives the negated row.
    struct Case {
        const char* text;
        int row;
    } cases[] = {
        {"F=4, P=42, 255, 0, 0", 15},
        {"F=4, P=42, -1, 0, 0", 15},
        {"  F=4, P=42, -1, 0, 0  ", 15},
        {"F=3, P=0, 0, 0, 0", 1}, // the function code is not compared
        {"F=16, P=0, 0, 0, 0", 1},
        {"F=5, P=0, 0, 0, 0", 0},   // only 3, 4 and 16 are looked up
        {"F=x, P=0, 0, 0, 0", 1},   // not a number: function 4
        {"F=999, P=0, 0, 0, 0", 1}, // out of range: function 4
        {"F=4, P=0, 1, 0, 0", -1},  // only P matches
        {"F=4, P=0, 0, 0", -1},     // a full match needs four arguments
        {"F=4, P=0, 0, 0, 0,", 1},  // an empty last item is dropped
        {"F=4, P=49, 0, 0, 1", 18},
        {"F=4, P=49, 0, 0, 2", -18},
        {"F=4, P=1, x, 0, 0", 2}, // "x" reads as 999, out of range, so 0
        {"F=4, P=1, 0, 0, 0, 7, 9", 2},
        {"F=4, P=99, 0, 0, 0", 0},
        {"F=4, P=", 0},
        {"F=4,P=0, 0, 0, 0", 0}, // ", P=" missing
        {"", 0},
        {"P=0, 0, 0, 0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.text), c.row) << c.text;
}

TEST(ParamCatalogue, CommonCatalogueKnowsOnlyTheIdentification) {
    // With the common catalogue only the identification row is known, so the P=42 text finds
    // nothing.
    EXPECT_EQ(FindCatalogueRow(QStringLiteral("F=4, P=0, 0, 0, 0"), CommonCatalogue(), false), 1);
    EXPECT_EQ(FindCatalogueRow(QStringLiteral("F=4, P=42, 255, 0, 0"), CommonCatalogue(), false),
              0);
    EXPECT_EQ(ResolveParamName(QStringLiteral("F=4, P=42, 255, 0, 0"), -1), QStringLiteral("???"));
    EXPECT_EQ(ResolveParamName(QStringLiteral("F=4, P=0, 1, 0, 0"), 0),
              QStringLiteral("? Device identification number"));
    EXPECT_EQ(ResolveParamName(QStringLiteral("F=4, P=33, 0, 0, 0"), 0),
              QStringLiteral("Battery life"));
}

TEST(ParamText, EncodesRecordsByTheNumberRules) {
    // Each record is 'D', then a length byte counting the bytes after it, then the function byte,
    // P and the arguments. Arguments are stored as bytes, so -1 becomes 255. A non-number, 256 or
    // -128 becomes 0, an empty item between others becomes 0, and a trailing empty item is
    // dropped. A function code that is not a number is written as 4.
    struct Case {
        const char* text;
        Bytes record;
    } cases[] = {
        {"F=4, P=42, 255, 0, 0", {'D', 5, 4, 42, 255, 0, 0}},
        {"F=4, P=42, -1, 0, 0", {'D', 5, 4, 42, 255, 0, 0}},
        {"F=4, P=1, 0, 0, 0,", {'D', 5, 4, 1, 0, 0, 0}},
        {"F=4, P=1, x, 0, 0", {'D', 5, 4, 1, 0, 0, 0}},
        {"F=4, P=1, 256, -128, 0", {'D', 5, 4, 1, 0, 0, 0}},
        {"F=4, P=1, , 2", {'D', 4, 4, 1, 0, 2}},
        {"F=abc, P=7", {'D', 2, 4, 7}},
        {"F=-1, P=7", {'D', 2, 255, 7}},
        {"F=16, P=", {'D', 1, 16}},
        {" F=3, P=20 ", {'D', 2, 3, 20}},
    };
    for (const Case& c : cases) {
        bool fits = false;
        const Bytes area = Encode({QString::fromUtf8(c.text)}, &fits);
        ASSERT_TRUE(fits) << c.text;
        // Only the record's own bytes are compared, and the byte after them must be the 0
        // terminator, not the 0xEE fill.
        EXPECT_EQ(Bytes(area.begin(), area.begin() + c.record.size()), c.record) << c.text;
        EXPECT_EQ(area[c.record.size()], 0) << c.text;
    }
}

TEST(ParamText, SkipsRowsWithoutBothMarkers) {
    // Rows lacking 'F=' or ', P=' write nothing, so the one good row becomes the first record and
    // a terminator follows at byte 7.
    const Bytes area = Encode({QString(), QStringLiteral("junk"), QStringLiteral("F=4 P=1"),
                               QStringLiteral("F=4, P=2, 0, 0, 0")});
    EXPECT_EQ(Bytes(area.begin(), area.begin() + 8), (Bytes{'D', 5, 4, 2, 0, 0, 0, 0}));
}

TEST(ParamText, AreaCapacity) {
    const QString four = QStringLiteral("F=4, P=1, 0, 0, 0");    // 7 bytes
    const QString five = QStringLiteral("F=4, P=1, 0, 0, 0, 0"); // 8 bytes
    bool fits = false;

    Bytes area = Encode(QStringList(18, four), &fits);
    EXPECT_TRUE(fits);
    // 18 records of 7 bytes take bytes 0 to 125. The last one starts at 17 × 7 = 119, and the
    // terminator goes to byte 126.
    EXPECT_EQ(area[119], 'D');
    EXPECT_EQ(area[126], 0); // terminator after 126 bytes
    EXPECT_EQ(WalkParamArea(area.data(), 128).records.size(), 18u);

    // A 19th record would need bytes 126 to 132, past the 128-byte end.
    area = Encode(QStringList(19, four), &fits);
    EXPECT_FALSE(fits);
    // What fitted stays; the record that did not is cut off.
    EXPECT_EQ(WalkParamArea(area.data(), 128).records.size(), 18u);
    EXPECT_EQ(area[126], 0);

    // 16 records of 8 bytes fill all 128 bytes exactly, the last starting at 15 × 8 = 120. The
    // walk still reads all 16 and ends at 128.
    area = Encode(QStringList(16, five), &fits);
    EXPECT_TRUE(fits);
    EXPECT_EQ(area[120], 'D');
    EXPECT_EQ(area[127], 0); // last argument byte, no room for a terminator
    const TParamAreaWalk walk = WalkParamArea(area.data(), 128);
    EXPECT_EQ(walk.records.size(), 16u);
    EXPECT_EQ(walk.end, 128);

    // A 17th record would start at byte 128, outside the area.
    Encode(QStringList(17, five), &fits);
    EXPECT_FALSE(fits);
}

TEST(ParamText, BuildsTextsFromRecords) {
    // The count says how many record bytes to use: the first byte is the function, the second is P
    // and the rest are arguments. A count of zero gives an empty text.
    const uint8_t record[] = {4, 42, 255, 0, 0};
    EXPECT_EQ(BuildParamText(record, 5), QStringLiteral("F=4, P=42, 255, 0, 0"));
    EXPECT_EQ(BuildParamText(record, 2), QStringLiteral("F=4, P=42"));
    EXPECT_EQ(BuildParamText(record, 1), QStringLiteral("F=4"));
    EXPECT_EQ(BuildParamText(record, 0), QString());
}

TEST(ParamText, WalkStaysInsideTheArea) {
    struct Case {
        Bytes area;
        size_t records;
        int end;
        int cut;
    } cases[] = {
        {{0x00, 'D', 1, 4}, 0, 0, -1},              // first byte not 'D'
        {{'D', 0, 'D', 1, 4, 0}, 2, 5, -1},         // an empty record counts
        {{'D', 3, 4, 1, 2, 'D'}, 1, 5, 5},          // 'D' at the very end
        {{'D', 3, 4, 1, 2, 'D', 9, 1, 2}, 1, 5, 5}, // record past the end
        {{'D', 240, 3, 4, 1, 2, 0}, 1, 6, -1},      // long length form
        {{'D', 241, 0, 2, 4, 1, 0}, 1, 6, -1},      // two length bytes, 2
        {{'D', 241, 1, 0, 4, 1, 0}, 0, 0, 0},       // 256 or more
        {{'D', 241, 0}, 0, 0, 0},                   // length bytes run out
        {Bytes(128, 'D'), 1, 70, 70}, // length 'D' (68): one record fits, the second not
    };
    // cut is -1 when the walk stopped cleanly; otherwise it is the offset of the record it could
    // not read. A length byte of 240 is followed by one real length byte, and 241 by two, high
    // byte first. So {0, 2} gives 2, while {1, 0} gives 256, which is refused with cut 0.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TParamAreaWalk walk = WalkParamArea(c.area.data(), int(c.area.size()));
        EXPECT_EQ(walk.records.size(), c.records) << i;
        EXPECT_EQ(walk.end, c.end) << i;
        EXPECT_EQ(walk.cut, c.cut) << i;
    }
}
