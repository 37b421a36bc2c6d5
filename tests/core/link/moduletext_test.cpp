// Texts in the module's code page: Windows-1251 by default, Latin-1 on request, and a character
// the code page has no byte for is refused rather than sent as something else.

#include "core/link/ModuleText.h"

#include <gtest/gtest.h>

namespace {

class ModuleTextTest : public ::testing::Test {
protected:
    void TearDown() override { SetModuleCodePage(TCodePage::Windows1251); }
};

QString Decode(std::initializer_list<uint8_t> bytes) {
    const std::vector<uint8_t> data(bytes);
    return DecodeModuleText(data.data(), data.size());
}

TEST_F(ModuleTextTest, CyrillicOfTheSetUpSystemsReadsAndWritesBack) {
    EXPECT_EQ(Decode({0xD2, 0xE5, 0xF1, 0xF2}), QStringLiteral("Тест"));
    EXPECT_EQ(EncodeModuleText(QStringLiteral("Тест")), std::string("\xD2\xE5\xF1\xF2"));
    EXPECT_EQ(EncodeModuleText(QStringLiteral("Ёё№€ A1")), std::string("\xA8\xB8\xB9\x88 A1"));
    SetModuleCodePage(TCodePage::Latin1);
    EXPECT_EQ(Decode({0xD2, 0xE5, 0xF1, 0xF2}), QStringLiteral("Òåñò"));
    EXPECT_EQ(EncodeModuleText(QStringLiteral("Òåñò")), std::string("\xD2\xE5\xF1\xF2"));
}

TEST_F(ModuleTextTest, EveryByteComesBackUnchangedInBothCodePages) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[size_t(i)] = uint8_t(i);
    for (TCodePage page : {TCodePage::Windows1251, TCodePage::Latin1}) {
        SetModuleCodePage(page);
        const QString text = DecodeModuleText(all.data(), all.size());
        ASSERT_EQ(text.size(), 256);
        const auto bytes = EncodeModuleText(text);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, std::string(all.begin(), all.end()));
    }
}

TEST_F(ModuleTextTest, ACharacterWithoutAByteIsRefused) {
    struct Case {
        TCodePage page;
        const char* text; // UTF-8
        qsizetype first;  // the first refused character, or -1
    } cases[] = {
        {TCodePage::Windows1251, "Тест", -1}, {TCodePage::Windows1251, "café", 3},
        {TCodePage::Windows1251, "a中", 1},   {TCodePage::Windows1251, "😀", 0},
        {TCodePage::Latin1, "café", -1},      {TCodePage::Latin1, "abcЖ", 3},
        {TCodePage::Latin1, "€", 0},
    };
    for (const Case& c : cases) {
        SetModuleCodePage(c.page);
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FirstUnheldCharacter(text), c.first);
        EXPECT_EQ(ModuleCanHold(text), c.first < 0);
        EXPECT_EQ(EncodeModuleText(text).has_value(), c.first < 0);
    }
}

TEST_F(ModuleTextTest, CodePageNames) {
    EXPECT_EQ(CodePageFromName(u"windows-1251"), TCodePage::Windows1251);
    EXPECT_EQ(CodePageFromName(u" Windows-1251 "), TCodePage::Windows1251);
    EXPECT_EQ(CodePageFromName(u"LATIN1"), TCodePage::Latin1);
    EXPECT_EQ(CodePageFromName(u"utf-8"), std::nullopt);
    EXPECT_EQ(CodePageFromName(u""), std::nullopt);
    for (TCodePage page : {TCodePage::Windows1251, TCodePage::Latin1})
        EXPECT_EQ(CodePageFromName(CodePageName(page)), page);
}

// The upper half of Windows-1251 as the code page's chart gives it, 16 bytes a line from 0x80
// (0x98 has no character; Windows reads it as U+0098). A round trip through our own table
// cannot see two entries swapped; this chart can.
TEST_F(ModuleTextTest, Windows1251UpperHalfIsTheCodePagesChart) {
    const QString chart = QString::fromUtf16(u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
                                             u"ђ‘’“”•–—\u0098™љ›њќћџ"
                                             u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
                                             u"°±Ііґµ¶·ё№є»јЅѕї"
                                             u"АБВГДЕЖЗИЙКЛМНОП"
                                             u"РСТУФХЦЧШЩЪЫЬЭЮЯ"
                                             u"абвгдежзийклмноп"
                                             u"рстуфхцчшщъыьэюя");
    ASSERT_EQ(chart.size(), 128);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const QChar expected = chart.at(byte - 0x80);
        SCOPED_TRACE(byte);
        const uint8_t data = uint8_t(byte);
        EXPECT_EQ(DecodeModuleText(&data, 1), QString(expected));
        EXPECT_EQ(EncodeModuleText(QString(expected)), std::string(1, char(data)));
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
