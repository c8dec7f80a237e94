// UTF-8 both ways: the encodings from the tables of the standard at every boundary of
// their lengths, what is no character, and the strict decoding of bytes from outside.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "utf8/Utf8.h"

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
    {"mixed, in order", U"1\u00A02\u20AC\U0001F600",
     "1\xC2\xA0"
     "2\xE2\x82\xAC\xF0\x9F\x98\x80"},
};

TEST(Utf8, KnownEncodings)
{
    for (const EncodingRow& row : kEncodings)
        EXPECT_EQ(utf8::ToUtf8(row.text), row.bytes) << row.name;
}

TEST(Utf8, KnownEncodingsDecode)
{
    for (const EncodingRow& row : kEncodings) {
        const bool replaced = row.bytes == "\xEF\xBF\xBD";  // what was no character reads as U+FFFD
        EXPECT_EQ(utf8::DecodeUtf8(row.bytes), replaced ? std::u32string(U"\uFFFD") : row.text) << row.name;
    }
}

// Every character, encoded and decoded again: a wrong shift or mask at any length shows here.
TEST(Utf8, EveryCharacterReadsBack)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::u32string text(1, c);
        const std::string bytes = utf8::ToUtf8(text);
        const unsigned long code = c;
        ASSERT_EQ(bytes.size(), c < 0x80 ? 1u : c < 0x800 ? 2u : c < 0x10000 ? 3u : 4u) << std::hex << code;
        ASSERT_EQ(utf8::DecodeUtf8(bytes), text) << std::hex << code;
    }
}

TEST(Utf8, MalformedBytesAreRefused)
{
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"a stray continuation byte", "\x80"},
        {"a byte that never occurs", "\xFF"},
        {"a lead byte of five bytes", "\xF8\x88\x80\x80\x80"},
        {"an overlong slash in two bytes", "\xC0\xAF"},
        {"an overlong in three bytes", "\xE0\x80\xAF"},
        {"an overlong in four bytes", "\xF0\x8F\xBF\xBF"},
        {"an encoded high surrogate", "\xED\xA0\x80"},
        {"an encoded low surrogate", "\xED\xBF\xBF"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"a four-byte character cut short", "\xF0\x9F\x98"},
        {"a two-byte character cut short at the end", "a\xC2"},
        {"a lead byte followed by ASCII", "\xE2\x41\x41"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(utf8::DecodeUtf8(row.bytes), std::nullopt) << row.name;
}

}  // namespace
