#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LocaleText.h"
#include "TestText.h"

namespace {

std::string Decoded(std::string_view bytes, std::string_view codeset)
{
    const auto text = DecodeLocaleText(bytes, codeset);
    return text ? Utf8(*text) : std::string("<none>");
}

TEST(DecodeLocaleText, Utf8)
{
    EXPECT_EQ(DecodeLocaleText("\xE2\x82\xAC", "UTF-8"), std::u32string(U"\u20AC"));
    EXPECT_EQ(DecodeLocaleText("\xE2\x80\xAF", "utf8"), std::u32string(U"\u202F"));
    EXPECT_EQ(DecodeLocaleText("CHF", "UTF-8"), std::u32string(U"CHF"));
    EXPECT_EQ(DecodeLocaleText("\xC2\xA0", "UTF-8"), std::u32string(U"\u00A0"));
    EXPECT_EQ(DecodeLocaleText("\xF0\x9F\x92\xB6", "UTF-8"), std::u32string(U"\U0001F4B6"));
    EXPECT_EQ(DecodeLocaleText("", "UTF-8"), std::u32string());
}

TEST(DecodeLocaleText, InvalidUtf8IsNotHad)
{
    for (const char* bad : {"\xFF", "\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80",
                            "\xF8\x88\x80\x80\x80", "a\xC2"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(DecodeLocaleText(bad, "UTF-8"), std::nullopt);
    }
}

TEST(DecodeLocaleText, OtherCharacterSets)
{
    EXPECT_EQ(Decoded("\xA4", "ISO-8859-15"), "\u20AC");
    EXPECT_EQ(Decoded("\xA4", "ISO-8859-1"), "\u00A4");
    EXPECT_EQ(Decoded("\xA0", "ISO-8859-15"), "\u00A0");
    EXPECT_EQ(Decoded("\xA1\xEF", "EUC-JP"), "\uFFE5");
    EXPECT_EQ(Decoded("\x1B$B!o\x1B(B", "ISO-2022-JP"), "\uFFE5");  // a shifting set
    EXPECT_EQ(Decoded("EUR", "ANSI_X3.4-1968"), "EUR");
    EXPECT_EQ(Decoded(std::string(1000, '\xE9'), "ISO-8859-1").size(), 2000u);
}

TEST(DecodeLocaleText, BadBytesOrUnknownSets)
{
    EXPECT_EQ(Decoded("\xA1", "EUC-JP"), "<none>");          // incomplete
    EXPECT_EQ(Decoded("\xE9", "ANSI_X3.4-1968"), "<none>");  // not ASCII
    EXPECT_EQ(Decoded("EUR", "NO-SUCH-SET"), "EUR");         // ASCII reads the same anywhere
    EXPECT_EQ(Decoded("\xA4", "NO-SUCH-SET"), "<none>");
    EXPECT_EQ(Decoded("\xA4", ""), "<none>");
}

}  // namespace
