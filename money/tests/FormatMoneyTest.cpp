#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "SettingsFixtures.h"
#include "TestText.h"
#include "money/Money.h"

namespace {

using fixtures::Deutschmark;
using fixtures::UnitedStates;

struct Case {
    double value;
    int blanks;
    const char* text;
};

void ExpectCases(const std::vector<Case>& cases, const RegionalSettings& settings)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << std::hexfloat << c.value << std::defaultfloat << " (" << c.value
                                        << ")");
        EXPECT_EQ(Utf8(FormatMoney(c.value, settings)), Blanks(c.blanks, c.text));
    }
}

TEST(FormatMoney, UnitedStatesReferenceTable)
{
    ExpectCases(
        {
            {0.0, 9, "$0.00"},
            {-0.0, 9, "$0.00"},
            {2000, 5, "$2,000.00"},
            {771.2, 7, "$771.20"},
            {171699.7538175259, 3, "$171,699.75"},
            {-1234.5, 3, "($1,234.50)"},
            {0.125, 9, "$0.13"},
            {-0.125, 7, "($0.13)"},
            {-0.004, 7, "($0.00)"},
            {-0.0004, 9, "$0.00"},
            {12345678901.5, 0, "$12,345,678,901.50"},
            {123456789012345680.0, 0, "$123,456,789,012,345,680.00"},
            {1.5e20, 8, "1.5E20"},
            {1e18, 10, "1E18"},
        },
        UnitedStates());
}

// The results of the default inputs, as the window shows them.
TEST(FormatMoney, DefaultComparisonResults)
{
    ExpectCases(
        {
            {169699.7538, 3, "$169,699.75"},
            {53020.8840, 4, "$53,020.88"},
            {118678.8698, 3, "$118,678.87"},
            {21363.9145, 4, "$21,363.91"},
            {140813.9843, 3, "$140,813.98"},
        },
        UnitedStates());
}

// Cents are rounded half away from zero on the 18-digit decimal of the double, not on its
// exact binary value and not on its shortest text.
TEST(FormatMoney, RoundsCentsHalfAwayOnTheEighteenDigitDecimal)
{
    ExpectCases(
        {
            {2.675, 9, "$2.67"},  // 2.67499999999999982...
            {-2.675, 7, "($2.67)"},
            {1.005, 9, "$1.00"},  // 1.00499999999999989...
            {0.995, 9, "$0.99"},  // 0.994999999999999996
            {0.375, 9, "$0.38"},  // exact tie: away from zero
            {-0.375, 7, "($0.38)"},
            {99.995, 7, "$100.00"},  // 99.9950000000000045: carry through all digits
            {9.999, 8, "$10.00"},
            {9999.99609375, 4, "$10,000.00"},  // exact binary, carry adds a group
            {999999.995, 3, "$999,999.99"},    // 999999.994999999995
            {0.1, 9, "$0.10"},
            {0.01, 9, "$0.01"},
            {0.0099, 9, "$0.01"},  // no digit kept, the first cut digit rounds up
            {0.005, 9, "$0.01"},   // 0.00500000000000000010
            {-0.005, 7, "($0.01)"},
        },
        UnitedStates());
}

// Below 0.001 a value is zero and positive; from 0.001 up to 0.005 a negative value keeps
// its sign with zero cents.
TEST(FormatMoney, TinyMagnitudes)
{
    const double belowThousandth = std::nextafter(0.001, 0.0);  // 0.000999999999999999804
    ExpectCases(
        {
            {0.001, 9, "$0.00"},
            {-0.001, 7, "($0.00)"},
            {-0.0049, 7, "($0.00)"},
            {0.0049, 9, "$0.00"},
            {-belowThousandth, 9, "$0.00"},
            {belowThousandth, 9, "$0.00"},
            {5e-324, 9, "$0.00"},
            {-5e-324, 9, "$0.00"},
            {-DBL_MIN, 9, "$0.00"},
        },
        UnitedStates());
}

TEST(FormatMoney, LargeMoneyKeepsEighteenDigitsAndIsNeverCut)
{
    ExpectCases(
        {
            // the largest double below 10^18: 999999999999999872 exactly
            {std::nextafter(1e18, 0.0), 0, "$999,999,999,999,999,872.00"},
            {1e17, 0, "$100,000,000,000,000,000.00"},
            {1e16 + 2, 0, "$10,000,000,000,000,002.00"},
            {1234567890123456.75, 0, "$1,234,567,890,123,456.75"},
            {-123456789012345680.0, 0, "($123,456,789,012,345,680.00)"},
            // 1000000000000000.125 has 19 digits; the nearest 18-digit decimal of an
            // exact tie is the even one
            {1e15 + 0.125, 0, "$1,000,000,000,000,000.12"},
            {1e15 + 0.375, 0, "$1,000,000,000,000,000.38"},
        },
        UnitedStates());
}

TEST(FormatMoney, GeneralFormFromTenToTheEighteen)
{
    ExpectCases(
        {
            {-1e18, 9, "-1E18"},
            {-2e19, 9, "-2E19"},
            {-1.5e20, 7, "-1.5E20"},
            // 2^70 = 1180591620717411303424: 18 digits 118059162071741130, zeros dropped
            {std::ldexp(1.0, 70), 0, "1.1805916207174113E21"},
            // DBL_MAX = 1.797693134862315708...e308
            {DBL_MAX, 0, "1.79769313486231571E308"},
            {-DBL_MAX, 0, "-1.79769313486231571E308"},
        },
        UnitedStates());
}

TEST(FormatMoney, DeutschmarkExample)
{
    ExpectCases(
        {
            {2000, 3, "2.000,00 DM"},
            {-2000, 2, "-2.000,00 DM"},
            {1234567.891, 0, "1.234.567,89 DM"},
            {0, 7, "0,00 DM"},
            {1.5e20, 8, "1,5E20"},  // the general form uses the decimal separator
        },
        Deutschmark());
}

TEST(FormatMoney, PositiveLayouts)
{
    const char* const forms[] = {"$1.10", "1.10$", "$ 1.10", "1.10 $"};
    RegionalSettings s = UnitedStates();
    for (int layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(layout);
        s.CurrencyLayout = layout;
        s.NegCurrencyLayout = 15;  // must not matter
        const std::string expected = forms[layout];
        EXPECT_EQ(Utf8(FormatMoney(1.10, s)), Blanks(14 - int(expected.size()), expected));
    }
}

TEST(FormatMoney, NegativeLayouts)
{
    const char* const forms[] = {"($1.10)", "-$1.10",  "$-1.10",   "$1.10-",  "(1.10$)", "-1.10$",
                                 "1.10-$",  "1.10$-",  "-1.10 $",  "-$ 1.10", "1.10 $-", "$ 1.10-",
                                 "$ -1.10", "1.10- $", "($ 1.10)", "(1.10 $)"};
    RegionalSettings s = UnitedStates();
    for (int layout = 0; layout < 16; ++layout) {
        SCOPED_TRACE(layout);
        s.NegCurrencyLayout = layout;
        s.CurrencyLayout = 3;  // must not matter
        const std::string expected = forms[layout];
        EXPECT_EQ(Utf8(FormatMoney(-1.10, s)), Blanks(14 - int(expected.size()), expected));
    }
}

TEST(FormatMoney, LayoutsOutsideTheRange)
{
    RegionalSettings s = UnitedStates();
    for (int layout : {4, 5, 255, 256, INT_MAX}) {
        SCOPED_TRACE(layout);
        s.CurrencyLayout = layout;
        EXPECT_EQ(Utf8(FormatMoney(1.10, s)), Blanks(8, "1.10 $"));
    }
    for (int layout : {16, 17, 255, 256, INT_MAX}) {
        SCOPED_TRACE(layout);
        s.NegCurrencyLayout = layout;
        EXPECT_EQ(Utf8(FormatMoney(-1.10, s)), Blanks(6, "(1.10 $)"));
    }
    // A negative layout number cannot come from a locale; it is used as layout 0.
    for (int layout : {-1, INT_MIN}) {
        SCOPED_TRACE(layout);
        s.CurrencyLayout = layout;
        s.NegCurrencyLayout = layout;
        EXPECT_EQ(Utf8(FormatMoney(1.10, s)), Blanks(9, "$1.10"));
        EXPECT_EQ(Utf8(FormatMoney(-1.10, s)), Blanks(7, "($1.10)"));
    }
}

TEST(FormatMoney, WidthCountsCharactersNotBytes)
{
    RegionalSettings s;
    s.CurrencySymbol = U"\u20AC";
    s.CurrencyLayout = 3;
    s.NegCurrencyLayout = 8;
    s.ThousandsSep = U'\u202F';
    s.DecimalSep = U',';
    const std::u32string text = FormatMoney(-1234.5, s);
    EXPECT_EQ(text.size(), 14u);
    EXPECT_EQ(Utf8(text), Blanks(3, "-1\u202F234,50 \u20AC"));

    s.CurrencySymbol.clear();
    EXPECT_EQ(Utf8(FormatMoney(2000, s)), Blanks(5, "2\u202F000,00 "));
}

TEST(FormatMoney, NotANumberAndInfinities)
{
    const RegionalSettings s = UnitedStates();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Utf8(FormatMoney(nan, s)), Blanks(11, "NAN"));
    EXPECT_EQ(Utf8(FormatMoney(-nan, s)), Blanks(11, "NAN"));
    EXPECT_EQ(Utf8(FormatMoney(std::numeric_limits<double>::signaling_NaN(), s)), Blanks(11, "NAN"));
    EXPECT_EQ(Utf8(FormatMoney(std::bit_cast<double>(std::uint64_t{0xFFF0000000000001}), s)), Blanks(11, "NAN"));
    EXPECT_EQ(Utf8(FormatMoney(std::numeric_limits<double>::infinity(), s)), Blanks(11, "INF"));
    EXPECT_EQ(Utf8(FormatMoney(-std::numeric_limits<double>::infinity(), s)), Blanks(10, "-INF"));
}

// Reads a United States money text back: the amount in cents as a decimal string and its sign.
bool ReadBack(const std::u32string& text, bool& negative, long double& amount)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == U' ')
        ++i;
    std::u32string body = text.substr(i);
    negative = !body.empty() && body.front() == U'(';
    if (negative) {
        if (body.back() != U')')
            return false;
        body = body.substr(1, body.size() - 2);
    }
    if (body.empty() || body.front() != U'$')
        return false;
    long double whole = 0;
    long double cents = -1;
    int afterPoint = -1;
    for (std::size_t k = 1; k < body.size(); ++k) {
        const char32_t c = body[k];
        if (c == U',' && afterPoint < 0)
            continue;
        if (c == U'.' && afterPoint < 0) {
            afterPoint = 0;
            cents = 0;
            continue;
        }
        if (c < U'0' || c > U'9')
            return false;
        if (afterPoint < 0) {
            whole = whole * 10 + (c - U'0');
        } else {
            cents = cents * 10 + (c - U'0');
            ++afterPoint;
        }
    }
    if (afterPoint != 2)
        return false;
    amount = whole + cents / 100;
    return true;
}

// Any bit pattern with any settings gives a text of at least 14 characters; with United
// States settings a money text is within half a cent of the value (plus the 18-digit
// rounding) and carries the value's sign from 0.001 up.
TEST(FormatMoney, AnyBitPattern)
{
    std::mt19937_64 random(20240601);
    const RegionalSettings us = UnitedStates();
    for (int n = 0; n < 200000; ++n) {
        std::uint64_t bits = random();
        if (n % 4 == 1)
            bits &= 0x43FFFFFFFFFFFFFFull;  // mostly money-sized magnitudes
        if (n % 4 == 2)
            bits = (bits & 0x800FFFFFFFFFFFFFull) | (std::uint64_t(0x3F0 + n % 0x80) << 52);
        const double value = std::bit_cast<double>(bits);

        RegionalSettings any;
        any.CurrencySymbol = std::u32string(random() % 4, char32_t(random()));
        any.CurrencyLayout = int(std::int32_t(random()));
        any.NegCurrencyLayout = int(random() % 40) - 10;
        any.ThousandsSep = char32_t(random());
        any.DecimalSep = char32_t(random());
        ASSERT_GE(FormatMoney(value, any).size(), 14u);

        const std::u32string text = FormatMoney(value, us);
        ASSERT_GE(text.size(), 14u);
        const long double magnitude = std::fabs(static_cast<long double>(value));
        if (!std::isfinite(value) || magnitude >= 1e18L)
            continue;
        bool negative = false;
        long double amount = 0;
        ASSERT_TRUE(ReadBack(text, negative, amount)) << Utf8(text);
        const long double slack = 0.005L + magnitude * 1e-17L;
        EXPECT_LE(std::fabs(amount - magnitude), slack) << Utf8(text) << " for " << std::hexfloat << value;
        if (magnitude >= 0.0011L) {
            EXPECT_EQ(negative, value < 0) << Utf8(text);
        }
        if (magnitude < 0.00099L) {
            EXPECT_FALSE(negative) << Utf8(text);
        }
    }
}

}  // namespace
