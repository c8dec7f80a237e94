#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "Conventions.h"
#include "TestText.h"
#include "money/RegionalSettings.h"

namespace {

// Every POSIX combination for a negative value. The expected layout has the same order of
// symbol, sign and number, and a blank between symbol and number when POSIX puts a space
// between them (sep_by_space 1; 2 only when the sign stands between them, because otherwise
// the space of 2 separates the sign from its neighbour outside the symbol and number).
TEST(LayoutMapping, EveryNegativeCombination)
{
    struct Row {
        int csPrecedes, signPosn;
        int sep0, sep1, sep2;
    };
    const Row rows[] = {
        // symbol first
        {1, 0, 0, 14, 0},   // ($1.10)  ($ 1.10)
        {1, 1, 1, 9, 1},    // -$1.10   -$ 1.10   - $1.10
        {1, 2, 3, 11, 3},   // $1.10-   $ 1.10-   $1.10 -
        {1, 3, 1, 9, 1},    // sign immediately before the symbol: as 1
        {1, 4, 2, 12, 12},  // $-1.10   $- 1.10   $ -1.10
        // number first
        {0, 0, 4, 15, 4},   // (1.10$)  (1.10 $)
        {0, 1, 5, 8, 5},    // -1.10$   -1.10 $   - 1.10$
        {0, 2, 7, 10, 7},   // 1.10$-   1.10 $-   1.10$ -
        {0, 3, 6, 13, 13},  // 1.10-$   1.10 -$   1.10- $
        {0, 4, 7, 10, 7},   // sign immediately after the symbol: 1.10$-  1.10 $-  1.10$ -
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "cs_precedes " << r.csPrecedes << " sign_posn " << r.signPosn);
        EXPECT_EQ(NegativeLayoutFromPosix(r.csPrecedes, 0, r.signPosn), std::optional<int>(r.sep0));
        EXPECT_EQ(NegativeLayoutFromPosix(r.csPrecedes, 1, r.signPosn), std::optional<int>(r.sep1));
        EXPECT_EQ(NegativeLayoutFromPosix(r.csPrecedes, 2, r.signPosn), std::optional<int>(r.sep2));
    }
}

TEST(LayoutMapping, PositiveCombinations)
{
    struct Row {
        int csPrecedes, sepBySpace, signPosn, layout;
    };
    // clang-format off
    const Row rows[] = {
        {1, 0, 1, 0}, {1, 0, 4, 0}, {1, 1, 1, 2}, {1, 1, 0, 2}, {0, 0, 1, 1}, {0, 1, 1, 3},
        // the space of 2 lies between symbol and number only when the sign stands there
        {1, 2, 1, 0}, {1, 2, 4, 2}, {0, 2, 1, 1}, {0, 2, 3, 3},
        // without a space after the sign its place does not matter, even unspecified
        {1, 0, CHAR_MAX, 0}, {0, 1, -1, 3},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.csPrecedes << ' ' << r.sepBySpace << ' ' << r.signPosn);
        EXPECT_EQ(PositiveLayoutFromPosix(r.csPrecedes, r.sepBySpace, r.signPosn), std::optional<int>(r.layout));
    }
}

TEST(LayoutMapping, UnspecifiedValuesGiveNoLayout)
{
    // glibc marks an unspecified value with CHAR_MAX or '\377' (read as -1)
    for (int bad : {-1, 2, CHAR_MAX, 255}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(NegativeLayoutFromPosix(bad, 0, 1), std::nullopt);
        EXPECT_EQ(PositiveLayoutFromPosix(bad, 0, 1), std::nullopt);
    }
    for (int bad : {-1, 3, CHAR_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(NegativeLayoutFromPosix(1, bad, 1), std::nullopt);
        EXPECT_EQ(PositiveLayoutFromPosix(1, bad, 1), std::nullopt);
    }
    for (int bad : {-1, 5, CHAR_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(NegativeLayoutFromPosix(1, 0, bad), std::nullopt);
        EXPECT_EQ(PositiveLayoutFromPosix(1, 2, bad), std::nullopt);
    }
}

LocaleConventions Complete()
{
    return EuroConventions();
}

void ExpectSettings(const RegionalSettings& s, const std::u32string& symbol, int layout, int negLayout,
                    char32_t thousands, char32_t decimal)
{
    EXPECT_EQ(Utf8(s.CurrencySymbol), Utf8(symbol));
    EXPECT_EQ(s.CurrencyLayout, layout);
    EXPECT_EQ(s.NegCurrencyLayout, negLayout);
    EXPECT_EQ(std::uint32_t(s.ThousandsSep), std::uint32_t(thousands));
    EXPECT_EQ(std::uint32_t(s.DecimalSep), std::uint32_t(decimal));
}

TEST(SettingsFromConventions, CompleteConventions)
{
    ExpectSettings(SettingsFromConventions(Complete()), U"\u20AC", 3, 8, U'.', U',');
}

TEST(SettingsFromConventions, WhatCannotBeHadKeepsItsDefault)
{
    ExpectSettings(SettingsFromConventions(LocaleConventions{}), U"", 0, 0, U',', U'.');

    LocaleConventions c = Complete();
    c.ThousandsSep = U"";            // empty
    c.DecimalSep = U"\u066B\u066B";  // two characters
    ExpectSettings(SettingsFromConventions(c), U"\u20AC", 3, 8, U',', U'.');

    c = Complete();
    c.ThousandsSep = std::nullopt;  // not decodable
    c.DecimalSep = U"\u066B";       // one character, though several bytes
    c.PSepBySpace = CHAR_MAX;
    c.NSignPosn = -1;
    ExpectSettings(SettingsFromConventions(c), U"\u20AC", 0, 0, U',', U'\u066B');
}

TEST(SettingsFromConventions, SymbolOfUpTo255Characters)
{
    LocaleConventions c = Complete();
    c.CurrencySymbol = std::u32string(255, U'\u00A4');
    EXPECT_EQ(SettingsFromConventions(c).CurrencySymbol.size(), 255u);
    c.CurrencySymbol = std::u32string(256, U'\u00A4');
    EXPECT_TRUE(SettingsFromConventions(c).CurrencySymbol.empty());
    c.CurrencySymbol = std::nullopt;
    EXPECT_TRUE(SettingsFromConventions(c).CurrencySymbol.empty());
}

}  // namespace
