/*
 * Compares WideToUtf8 with literal bytes for UTF-8 sequences of one to four bytes; an unpaired
 * surrogate must become U+FFFD (EF BF BD) without losing the text after it.
 */
#include "platform/os/WideString.h"

#include <gtest/gtest.h>

TEST(WideToUtf8, ConvertsEveryEncodingLength)
{
    struct Case { std::u16string in; std::string out; };
    const Case cases[] = {
        {u"", ""},
        {u"Data/Title/a.png", "Data/Title/a.png"},
        {u"\u00E9", "\xC3\xA9"},
        {u"Data/\u30C6\u30AF\u30B9\u30C1\u30E3.png", "Data/\xE3\x83\x86\xE3\x82\xAF\xE3\x82\xB9\xE3\x83\x81\xE3\x83\xA3.png"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"}, // lone high surrogate
        {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},          // lone low surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideToUtf8(c.in), c.out);
}
