// ParseNumber: the grammar, its refusals with the quoted text, and the exactness of the value.
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "entry/Conversion.h"
#include "utf8/Utf8.h"

namespace {

__extension__ typedef unsigned __int128 Uint128;

struct Accepted {
    const char* name;
    std::u32string text;
    char32_t sep;
    long double expected;  // the correctly rounded extended value, written as a quotient
    bool negative;         // the sign bit, so that negative zero is told from zero
};

std::ostream& operator<<(std::ostream& os, const Accepted& row)
{
    return os << row.name;
}

class ParseNumberAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ParseNumberAccepts, GivesTheValue)
{
    const Accepted& row = GetParam();
    const long double value = ParseNumber(row.text, row.sep);
    EXPECT_EQ(value, row.expected);
    EXPECT_EQ(std::signbit(value), row.negative);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseNumberAccepts,
    testing::Values(Accepted{"CanonicalRate", U" 4.00", U'.', 4.0L, false},
                    Accepted{"CanonicalAmount", U"       2000.00", U'.', 2000.0L, false},
                    Accepted{"IntegerWithoutPoint", U"36", U'.', 36.0L, false},
                    Accepted{"PointAloneIsZero", U".", U'.', 0.0L, false},
                    Accepted{"EmptyFieldOfBlanksAroundThePointIsZero", U"  .  ", U'.', 0.0L, false},
                    Accepted{"MinusPointIsNegativeZero", U"-.", U'.', 0.0L, true},
                    Accepted{"MinusZeroIsNegativeZero", U"-0.00", U'.', 0.0L, true},
                    Accepted{"PlusZeroIsZero", U"+0.00", U'.', 0.0L, false},
                    Accepted{"LeadingAndTrailingSpaces", U"   -5.5  ", U'.', -5.5L, true},
                    Accepted{"PlusSign", U"+5.", U'.', 5.0L, false},
                    Accepted{"FractionOnly", U".25", U'.', 0.25L, false},
                    Accepted{"PointWithoutFraction", U"7.", U'.', 7.0L, false},
                    Accepted{"LeadingZeros", U"0000012.50", U'.', 12.5L, false},
                    Accepted{"WidestRate", U"99.99", U'.', 9999.0L / 100.0L, false},
                    Accepted{"NarrowestNegativeRate", U"-9.99", U'.', -999.0L / 100.0L, true},
                    Accepted{"WidestAmount", U"99999999999.99", U'.', 9999999999999.0L / 100.0L, false},
                    Accepted{"NegativeWidestAmount", U"-9999999999.99", U'.', -999999999999.0L / 100.0L, true},
                    Accepted{"CommaSeparator", U" 4,25", U',', 425.0L / 100.0L, false},
                    Accepted{"CommaSeparatorAlone", U",", U',', 0.0L, false},
                    Accepted{"CommaSeparatorMinusAlone", U"-,", U',', 0.0L, true},
                    Accepted{"CommaSeparatorWithSpaces", U"  -12,5 ", U',', -125.0L / 10.0L, true},
                    // Longer than 19 digits: still the correctly rounded value of the exact decimal.
                    Accepted{"TwentyDigitsRoundCorrectly", U"18446744073709551617", U'.', 18446744073709551616.0L,
                             false},
                    Accepted{"ManyFractionZeros", U"1.5000000000000000000000000000000", U'.', 1.5L, false}),
    [](const testing::TestParamInfo<Accepted>& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::u32string text;
    char32_t sep;
};

std::ostream& operator<<(std::ostream& os, const Refused& row)
{
    return os << row.name;
}

class ParseNumberRefuses : public testing::TestWithParam<Refused> {};

TEST_P(ParseNumberRefuses, QuotingTheWholeText)
{
    const Refused& row = GetParam();
    try {
        ParseNumber(row.text, row.sep);
        FAIL() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + utf8::ToUtf8(row.text) + "' is not a valid floating point value");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseNumberRefuses,
    testing::Values(
        Refused{"Empty", U"", U'.'}, Refused{"SpacesOnly", U"     ", U'.'}, Refused{"LoneMinus", U"-", U'.'},
        Refused{"LonePlus", U"+", U'.'}, Refused{"LoneMinusWithSpaces", U"  -  ", U'.'},
        Refused{"SpaceBetweenSignAndDigits", U"- 5.00", U'.'}, Refused{"SpaceInsideTheNumber", U"5 .5", U'.'},
        Refused{"SpaceInsideTheDigits", U"2500   2000.00", U'.'}, Refused{"SecondSign", U"--5", U'.'},
        Refused{"PlusThenMinus", U"+-.", U'.'}, Refused{"SignAfterDigit", U"5-.", U'.'},
        Refused{"SignAtTheEnd", U"5.00-", U'.'}, Refused{"TrailingGarbage", U"5.00x", U'.'},
        Refused{"SecondPoint", U"1.2.3", U'.'}, Refused{"TabIsNoSpace", U"\t5.00", U'.'},
        Refused{"ExponentIsNotAccepted", U"1e5", U'.'}, Refused{"PointWhenTheSeparatorIsComma", U" 4.00", U','},
        Refused{"CommaWhenTheSeparatorIsPoint", U" 4,00", U'.'}, Refused{"CommaSeparatorLoneMinus", U"-", U','},
        Refused{"CommaSeparatorSpaceInside", U"4, 5", U','},
        Refused{"NonAsciiTextIsQuotedInUtf8", U"5\u00e9\u20ac", U'.'}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(ParseNumberMessage, QuotesTheTextAsUtf8)
{
    try {
        ParseNumber(U"5\u00e9", U'.');
        FAIL() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'5\xc3\xa9' is not a valid floating point value");
    }
}

// Every text a field can hold, all 13-digit amounts with two decimals among them, gets the
// correctly rounded extended value of the decimal. The reference checks it with exact integer
// arithmetic: |value * 100 - digits| must be at most half an extended ulp of value, times 100.
TEST(ParseNumberExactness, AmountsAreCorrectlyRoundedInExtended)
{
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::uint64_t cents = (state >> 11) % 10000000000000ULL;  // up to 13 digits
        std::string text =
            std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
        const long double value = ParseNumber(std::u32string(text.begin(), text.end()), U'.');
        // value = m * 2^e with a 64-bit m; check 2 * |m * 2^e * 100 - cents| <= 2^e * 100
        // (half an ulp) exactly, in 128-bit integers scaled by 2^-e.
        int exponent = 0;
        const long double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent
        if (cents == 0) {
            EXPECT_EQ(value, 0.0L);
            continue;
        }
        const int e = exponent - 64;  // value = m * 2^e
        const auto m = static_cast<Uint128>(std::ldexp(fraction, 64));
        ASSERT_LT(e, 0);
        ASSERT_GT(e, -100);
        const Uint128 lhs = m * 100;                              // value*100 / 2^e
        const Uint128 rhs = static_cast<Uint128>(cents) << (-e);  // cents / 2^e
        const Uint128 diff = lhs > rhs ? lhs - rhs : rhs - lhs;
        EXPECT_LE(2 * diff, static_cast<Uint128>(100)) << text;
        if (2 * diff == 100) {  // an exact tie goes to the even significand
            EXPECT_EQ(m % 2, 0u) << text;
        }
    }
}

TEST(ParseNumberExactness, OneHundredthIsTheNearestExtendedValue)
{
    // The nearest extended value to 0.01 is round(2^70 / 100) * 2^-70.
    const Uint128 twoTo70 = static_cast<Uint128>(1) << 70;
    const auto m = static_cast<std::uint64_t>((twoTo70 + 50) / 100);
    EXPECT_EQ(ParseNumber(U".01", U'.'), std::ldexp(static_cast<long double>(m), -70));
    EXPECT_EQ(ParseNumber(U"0.01", U'.'), 0.01L);
}

}  // namespace
