// Number rules of the configuration pages' numeric edits.

#include "views/config/NumberRules.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// value is std::nullopt where the text must be rejected.
struct ParseCase {
    const char* text;
    std::optional<int64_t> value;
};

class ParseDecimalTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, ReadsSignedDecimalsOnly) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Spaces around the number, one leading + or -, and leading zeros are accepted. Inner spaces, hex
// and currency prefixes, a decimal point, a double sign and anything beyond int64_t are rejected.
// INT64_MAX and INT64_MIN themselves parse.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimalTest,
    ::testing::Values(ParseCase{"0", 0}, ParseCase{"42", 42}, ParseCase{"-1", -1},
                      ParseCase{"+7", 7}, ParseCase{"  12 ", 12}, ParseCase{"007", 7},
                      ParseCase{"", std::nullopt}, ParseCase{" ", std::nullopt},
                      ParseCase{"-", std::nullopt}, ParseCase{"+-1", std::nullopt},
                      ParseCase{"1 2", std::nullopt}, ParseCase{"12a", std::nullopt},
                      ParseCase{"0x10", std::nullopt}, ParseCase{"$10", std::nullopt},
                      ParseCase{"1.5", std::nullopt}, ParseCase{"9223372036854775807", INT64_MAX},
                      ParseCase{"-9223372036854775808", INT64_MIN},
                      ParseCase{"9223372036854775808", std::nullopt},
                      ParseCase{"99999999999999999999999", std::nullopt}));

// fallback is returned for text that does not parse. field32 and field16 are the expected results
// for the two widths.
struct FieldCase {
    const char* text;
    uint32_t fallback;
    uint32_t field32;
    uint16_t field16;
};

class NumberFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(NumberFieldTest, CutsToTheFieldKeepingTheBitPattern) {
    const FieldCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(NumberField32(text, c.fallback), c.field32) << c.text;
    // The fallback is narrowed to uint16_t, and every fallback in the cases fits.
    EXPECT_EQ(NumberField16(text, uint16_t(c.fallback)), c.field16) << c.text;
}

// Parsed numbers keep their low bits. 70000 in 16 bits is 70000 - 65536 = 4464, and -1 is all ones
// at both widths. 4294967296 and 65536 wrap to 0. -2147483648 becomes 0x80000000 = 2147483648 in
// 32 bits and 0 in 16. The fallback serves only "abc" and "", never a value that is too large.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFieldTest,
                         ::testing::Values(FieldCase{"70000", 0, 70000, 4464},
                                           FieldCase{"-1", 0, 4294967295u, 65535},
                                           FieldCase{"4294967295", 0, 4294967295u, 65535},
                                           FieldCase{"4294967296", 0, 0, 0},
                                           FieldCase{"65536", 9, 65536, 0},
                                           FieldCase{"abc", 375, 375, 375}, FieldCase{"", 1, 1, 1},
                                           FieldCase{"-2147483648", 0, 2147483648u, 0}));

struct SignedCase {
    const char* text;
    int8_t value;
};

class SignedByteTest : public ::testing::TestWithParam<SignedCase> {};

TEST_P(SignedByteTest, ReducesToASignedByte) {
    const SignedCase& c = GetParam();
    EXPECT_EQ(NumberFieldSigned8(QString::fromUtf8(c.text), 3), c.value) << c.text;
}

// 200 keeps its byte and reads as 200 - 256 = -56, and 256 wraps to 0. Only the unparsable "" and
// "x" give the fallback 3.
INSTANTIATE_TEST_SUITE_P(Cases, SignedByteTest,
                         ::testing::Values(SignedCase{"-2", -2}, SignedCase{"5", 5},
                                           SignedCase{"200", -56}, SignedCase{"", 3},
                                           SignedCase{"+12", 12}, SignedCase{"256", 0},
                                           SignedCase{"x", 3}));

// Each Normalise call returns the stored value and writes it back into the control as text.
TEST(NumberRules, EditsShowTheStoredValueBack) {
    QLineEdit edit;
    edit.setText(QStringLiteral(" -1 "));
    // " -1 " is stored as 4294967295, and from then on the edit shows that number.
    EXPECT_EQ(NormaliseEdit32(edit, 0), 4294967295u);
    EXPECT_EQ(edit.text(), QStringLiteral("4294967295"));
    // The shown text reads back as the same value.
    EXPECT_EQ(NormaliseEdit32(edit, 0), 4294967295u);

    edit.setText(QStringLiteral("70000"));
    // 70000 shows as 4464, the value the 16-bit field holds.
    EXPECT_EQ(NormaliseEdit16(edit, 0), 4464);
    EXPECT_EQ(edit.text(), QStringLiteral("4464"));

    edit.setText(QStringLiteral("junk"));
    // Text that does not parse is replaced by the fallback.
    EXPECT_EQ(NormaliseEdit8(edit, 7), 7);
    EXPECT_EQ(edit.text(), QStringLiteral("7"));

    QComboBox combo;
    combo.setEditable(true);
    combo.setCurrentText(QStringLiteral("six"));
    // An editable combo is handled like an edit, through its current text.
    EXPECT_EQ(NormaliseCombo32(combo, 1200000), 1200000u);
    EXPECT_EQ(combo.currentText(), QStringLiteral("1200000"));
}

} // namespace
