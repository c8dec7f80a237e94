// ReformatFieldText: the canonical text of a numeric field, its sign rules, rounding and width.
#include <string>

#include <gtest/gtest.h>

#include "entry/Conversion.h"
#include "utf8/Utf8.h"

namespace {

constexpr const char* kRate = "%5.2f";
constexpr const char* kAmount = "%14.2f";

struct Rewrite {
    const char* name;
    std::u32string text;
    const char* format;
    char32_t sep;
    std::u32string expected;
};

std::ostream& operator<<(std::ostream& os, const Rewrite& row)
{
    return os << row.name;
}

class ReformatFieldTextRewrites : public testing::TestWithParam<Rewrite> {};

TEST_P(ReformatFieldTextRewrites, ToTheCanonicalText)
{
    const Rewrite& row = GetParam();
    const std::u32string result = ReformatFieldText(row.text, row.format, row.sep);
    EXPECT_EQ(utf8::ToUtf8(result), utf8::ToUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReformatFieldTextRewrites,
    testing::Values(
        // Texts the fields hold: every unfilled position is a blank, the point is in place.
        Rewrite{"EmptyRateFieldBecomesZero", U"  .  ", kRate, U'.', U" 0.00"},
        Rewrite{"EmptyAmountFieldBecomesZero", U"           .  ", kAmount, U'.', U"          0.00"},
        Rewrite{"FiveTypedFirstMovesBeforeThePoint", U"5 .  ", kRate, U'.', U" 5.00"},
        Rewrite{"CanonicalRateStays", U" 4.00", kRate, U'.', U" 4.00"},
        Rewrite{"CanonicalAmountStays", U"       2000.00", kAmount, U'.', U"       2000.00"},
        Rewrite{"LoneMinusFirstBecomesNegativeZero", U"- .  ", kRate, U'.', U"-0.00"},
        Rewrite{"LoneMinusSecondBecomesNegativeZero", U" -.  ", kRate, U'.', U"-0.00"},
        Rewrite{"LoneMinusInAmountIsNegativeZeroBehindNineBlanks", U"-          .  ", kAmount, U'.', U"         -0.00"},
        Rewrite{"NegativeZeroStays", U"-0.00", kRate, U'.', U"-0.00"},
        Rewrite{"NegativeZeroAmountStays", U"         -0.00", kAmount, U'.', U"         -0.00"},
        Rewrite{"PlusZeroLosesItsSign", U"+0.00", kRate, U'.', U" 0.00"},
        Rewrite{"LonePlusBecomesZero", U"+ .  ", kRate, U'.', U" 0.00"},
        Rewrite{"NegativeKeepsItsSign", U"-5.5 ", kRate, U'.', U"-5.50"},
        Rewrite{"PlusSignIsDropped", U"+5.  ", kRate, U'.', U" 5.00"},
        Rewrite{"CharactersSeparatedByBlanksCloseUp", U"5 . 5", kRate, U'.', U" 5.50"},
        Rewrite{"DigitsTypedOverTheAmountCloseUp", U"2500   2000.00", kAmount, U'.', U"   25002000.00"},
        Rewrite{"SingleDecimalIsPadded", U"12.5 ", kRate, U'.', U"12.50"},
        Rewrite{"BlankFirstDecimalClosesUp", U" 1. 5", kRate, U'.', U" 1.50"},
        Rewrite{"DecimalsOnly", U"  .05", kRate, U'.', U" 0.05"},
        Rewrite{"NegativeDecimalsOnly", U" -.05", kRate, U'.', U"-0.05"},
        // The widest values fill their fields exactly.
        Rewrite{"WidestRate", U"99.99", kRate, U'.', U"99.99"},
        Rewrite{"WidestNegativeRate", U"-9.99", kRate, U'.', U"-9.99"},
        Rewrite{"WidestAmount", U"99999999999.99", kAmount, U'.', U"99999999999.99"},
        Rewrite{"WidestNegativeAmount", U"-9999999999.99", kAmount, U'.', U"-9999999999.99"},
        Rewrite{"ThirteenDigitAmountSurvivesTheDouble", U"12345678901.23", kAmount, U'.', U"12345678901.23"},
        // A comma as the regional separator is read and written.
        Rewrite{"CommaSeparatorReadAndWritten", U"5 , 5", kRate, U',', U" 5,50"},
        Rewrite{"CommaSeparatorNegativeZero", U"- ,  ", kRate, U',', U"-0,00"},
        Rewrite{"CommaSeparatorAmount", U"2500   2000,00", kAmount, U',', U"   25002000,00"},
        // Rounding to two decimals, half away from zero, of the double's exact binary value. No
        // field text has more than two decimals; these come from other callers.
        Rewrite{"ExactTieRoundsAwayFromZero", U"0.125", kRate, U'.', U" 0.13"},
        Rewrite{"ExactNegativeTieRoundsAwayFromZero", U"-0.125", kRate, U'.', U"-0.13"},
        Rewrite{"ExactTieAboveEvenRoundsUp", U"0.375", kRate, U'.', U" 0.38"},
        Rewrite{"BinaryBelowTheTieRoundsDown", U"2.675", kRate, U'.', U" 2.67"},
        Rewrite{"BinaryAboveTheTieRoundsUp", U"0.005", kRate, U'.', U" 0.01"},
        // 1000.005 is 1000.00499999999999545... in binary: its 18-digit decimal would be a tie.
        Rewrite{"BinaryJustBelowTheTieRoundsDown", U"1000.005", kAmount, U'.', U"       1000.00"},
        Rewrite{"RoundingCarriesIntoTheIntegerPart", U"9.999", kRate, U'.', U"10.00"},
        // A negative value keeps its sign even when its two decimals are zero.
        Rewrite{"SmallNegativeKeepsItsSign", U"-0.004", kRate, U'.', U"-0.00"},
        // Longer results are never cut.
        Rewrite{"LongerResultIsNotCut", U"123456.7", kRate, U'.', U"123456.70"},
        // Beyond the fields: the double's own digits, written out exactly.
        Rewrite{"HugeValueWritesTheDoublesDigits", U"12345678901234567890", kAmount, U'.', U"12345678901234567168.00"},
        Rewrite{"TenToTheSixteen", U"10000000000000000", kAmount, U'.', U"10000000000000000.00"},
        Rewrite{"NegativeHugeValue", U"-99999999999999999999.99", kAmount, U'.', U"-100000000000000000000.00"}),
    [](const testing::TestParamInfo<Rewrite>& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    std::u32string text;
    const char* format;
    char32_t sep;
    const char* quoted;  // the work text: the field text without blanks
};

std::ostream& operator<<(std::ostream& os, const Refusal& row)
{
    return os << row.name;
}

class ReformatFieldTextRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ReformatFieldTextRefuses, QuotingTheWorkText)
{
    const Refusal& row = GetParam();
    try {
        ReformatFieldText(row.text, row.format, row.sep);
        FAIL() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("'") + row.quoted + "' is not a valid floating point value");
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ReformatFieldTextRefuses,
                         testing::Values(Refusal{"SignAfterDigit", U"5-.  ", kRate, U'.', "5-."},
                                         Refusal{"TwoSigns", U"--.  ", kRate, U'.', "--."},
                                         Refusal{"SignAfterDigitInAmount", U"25-        .5 ", kAmount, U'.', "25-.5"},
                                         Refusal{"PointWhenTheSeparatorIsComma", U" 4.00", kRate, U',', "4.00"},
                                         Refusal{"EmptyWhenTheSeparatorIsComma", U"  .  ", kRate, U',', "."}),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(ReformatFieldTextFormat, RefusesAnUnknownFormat)
{
    EXPECT_THROW(ReformatFieldText(U" 4.00", "%5.3f", U'.'), std::invalid_argument);
    EXPECT_THROW(ReformatFieldText(U" 4.00", "%d", U'.'), std::invalid_argument);
}

// Every text with the mask's shape, a sign or digit or blank on each integer position and a
// digit or blank on each decimal one, rewrites to exactly the field's length with the point in
// place, or is refused. Each rewritten text is also a fixed point of the rewrite.
// The integer part is `before`, then `varied` positions taking every combination, then `after`.
void CheckWidthInvariant(const std::u32string& before, std::size_t varied, const std::u32string& after,
                         const char* format)
{
    const std::u32string integerChars = U" +-0159";
    const std::u32string decimalChars = U" 09";
    const std::size_t length = before.size() + varied + after.size() + 3;
    std::size_t combos = 1;
    for (std::size_t i = 0; i < varied; ++i)
        combos *= integerChars.size();
    for (std::size_t c = 0; c < combos; ++c) {
        std::u32string text = before;
        std::size_t rest = c;
        for (std::size_t i = 0; i < varied; ++i) {
            text += integerChars[rest % integerChars.size()];
            rest /= integerChars.size();
        }
        text += after;
        text += U'.';
        for (char32_t d1 : decimalChars)
            for (char32_t d2 : decimalChars) {
                std::u32string field = text + d1 + d2;
                std::u32string result;
                try {
                    result = ReformatFieldText(field, format, U'.');
                } catch (const EConvertError&) {
                    continue;
                }
                ASSERT_EQ(result.size(), length) << utf8::ToUtf8(field) << " -> " << utf8::ToUtf8(result);
                ASSERT_EQ(result[length - 3], U'.') << utf8::ToUtf8(field);
                ASSERT_EQ(ReformatFieldText(result, format, U'.'), result) << utf8::ToUtf8(field);
            }
    }
}

TEST(ReformatFieldTextWidth, EveryRateTextKeepsTheFieldLength)
{
    CheckWidthInvariant(U"", 2, U"", kRate);
}

TEST(ReformatFieldTextWidth, AmountTextsWithTheWidestValuesKeepTheFieldLength)
{
    for (const char* text :
         {"99999999999.99", "-9999999999.99", "-          .  ", "          -.  ", "9          . 9", "   -9 9    .9 "}) {
        const std::u32string field(text, text + std::char_traits<char>::length(text));
        ASSERT_EQ(field.size(), 14u);
        const std::u32string result = ReformatFieldText(field, kAmount, U'.');
        EXPECT_EQ(result.size(), 14u) << text;
        EXPECT_EQ(result[11], U'.') << text;
    }
    // Four of the eleven integer positions varied over signs, digits and blanks, at either end.
    CheckWidthInvariant(U"", 4, U"9999999", kAmount);
    CheckWidthInvariant(U"9999999", 4, U"", kAmount);
    CheckWidthInvariant(U"       ", 4, U"", kAmount);
}

}  // namespace
