#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, Cp932RoundTripsJapaneseText)
{
    // "テクスチャ/剣.png" in code page 932.
    const std::string cp932 = "\x83\x65\x83\x4E\x83\x58\x83\x60\x83\x83/\x8C\x95.png";
    const WideString wide = u"\u30C6\u30AF\u30B9\u30C1\u30E3/\u5263.png";
    EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, cp932), wide);
    EXPECT_EQ(WideToMultiByte(CP_SHIFT_JIS, wide), cp932);
}

TEST(CodePage, Cp932HasTheWindowsExtensions)
{
    // NEC row 13 (circled one) and the wave dash as Windows maps it.
    EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, "\x87\x40"), u"\u2460");
    EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, "\x81\x60"), u"\uFF5E");
}

TEST(CodePage, EmptyInvalidAndUnknown)
{
    EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, ""), u"");
    EXPECT_EQ(WideToMultiByte(CP_SHIFT_JIS, u""), "");
    EXPECT_EQ(MultiByteToWide(12345, "abc"), u"");
    // A lead byte cut off at the end, and a byte with no meaning in code page 932.
    EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, std::string("a\x83", 2)), u"a\uFFFD");
    EXPECT_EQ(MultiByteToWide(CP_SHIFT_JIS, std::string("\xA0z", 2)), u"\uFFFDz");
    EXPECT_EQ(WideToMultiByte(CP_SHIFT_JIS, u"x\U0001F600y"), "x??y");
    EXPECT_EQ(MultiByteToWide(CP_UTF8, "\xE5\x89\xA3"), u"\u5263");
}
