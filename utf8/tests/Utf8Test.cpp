// ToUtf8: the bytes that messages quote a field's text in.
#include <string>

#include <gtest/gtest.h>

#include "entry/Conversion.h"

namespace {

struct EncodingRow {
    const char* name;
    std::u32string text;
    std::string bytes;  // the encoding from the UTF-8 tables, written out byte by byte
};

const EncodingRow kEncodings[] = {
    {"empty", U"", ""},
    {"ASCII", U"5-.", "\x35\x2D\x2E"},
    {"the last one-byte character", U"\u007F", "\x7F"},
    {"the first two-byte character", U"\u0080", "\xC2\x80"},
    {"a no-break space", U"\u00A0", "\xC2\xA0"},
    {"the last two-byte character", U"\u07FF", "\xDF\xBF"},
    {"the first three-byte character", U"\u0800", "\xE0\xA0\x80"},
    {"an Arabic decimal separator", U"\u066B", "\xD9\xAB"},
    {"a narrow no-break space", U"\u202F", "\xE2\x80\xAF"},
    {"the euro sign", U"\u20AC", "\xE2\x82\xAC"},
    {"the last three-byte character", U"\uFFFF", "\xEF\xBF\xBF"},
    {"the first four-byte character", U"\U00010000", "\xF0\x90\x80\x80"},
    {"an emoji", U"\U0001F600", "\xF0\x9F\x98\x80"},
    {"the last character", U"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {"a lone high surrogate", std::u32string(1, char32_t(0xD800)), "\xEF\xBF\xBD"},
    {"a lone low surrogate", std::u32string(1, char32_t(0xDFFF)), "\xEF\xBF\xBD"},
    {"past the last character", std::u32string(1, char32_t(0x110000)), "\xEF\xBF\xBD"},
    {"far past it", std::u32string(1, char32_t(0xFFFFFFFF)), "\xEF\xBF\xBD"},
    {"mixed, in order", U"1\u00A02\u20AC\U0001F600", "1\xC2\xA0" "2\xE2\x82\xAC\xF0\x9F\x98\x80"},
};

TEST(ToUtf8, KnownEncodings)
{
    for (const EncodingRow& row : kEncodings)
        EXPECT_EQ(ToUtf8(row.text), row.bytes) << row.name;
}

}  // namespace
