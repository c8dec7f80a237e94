// Reading the thirteen field texts: converted in field order, each into its own value, rates
// scaled by the extended value nearest to 0.01.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fields/FieldInputs.h"
#include "utf8/Utf8.h"

namespace {

using namespace fields;
using enum fields::Input;

std::u32string U32(const std::string& s)
{
    return std::u32string(s.begin(), s.end());
}

// The extended value nearest to 0.01, built from integers: round(2^70 / 100) * 2^-70
// (0.01 lies in [2^-7, 2^-6), so a 64-bit significand has the unit 2^-70).
long double NearestExtendedHundredth()
{
    __extension__ typedef unsigned __int128 Uint128;
    const Uint128 twoTo70 = static_cast<Uint128>(1) << 70;
    const auto m = static_cast<unsigned long long>((twoTo70 + 50) / 100);
    long double value = static_cast<long double>(m);
    for (int i = 0; i < 70; ++i)
        value /= 2;  // exact
    return value;
}

// The results are sixteen doubles and nothing else, so equal bytes are equal bits.
static_assert(sizeof(ComparisonResults) == 16 * sizeof(double));
bool SameBits(const ComparisonResults& a, const ComparisonResults& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

double Scaled(long double percent)
{
    return static_cast<double>(percent * NearestExtendedHundredth());
}

TEST(ReadComparisonInputs, DefaultTextsGiveTheDefaultInputs)
{
    EXPECT_EQ(NearestExtendedHundredth(), 0.01L);  // the compiler's literal is the same
    const ComparisonInputs in = ReadComparisonInputs(DefaultTexts(), U'.');
    EXPECT_EQ(in.FedIncomeNow, Scaled(36));
    EXPECT_EQ(in.FedIncomeRet, Scaled(28));
    EXPECT_EQ(in.FedCapGainsNow, Scaled(20));
    EXPECT_EQ(in.StateIncomeNow, Scaled(4));
    EXPECT_EQ(in.StateIncomeRet, Scaled(4));
    EXPECT_EQ(in.StateCapGainsNow, Scaled(4));
    EXPECT_EQ(in.AgeNow, 35);
    EXPECT_EQ(in.RetireAge, 65);
    EXPECT_EQ(in.CapGainsROI, Scaled(14));
    EXPECT_EQ(in.DividendROI, Scaled(2));
    EXPECT_EQ(in.Amount, 2000.0);
}

// The two capital gains rates at retirement are read into their own places, from their own
// fields (distinct texts, so that a swap with any neighbour shows).
TEST(ReadEnteredValues, CapitalGainsRatesAtRetirement)
{
    FieldTexts texts = DefaultTexts();
    texts[Index(FedCapGainsRet)] = U"12.34";
    texts[Index(StateCapGainsRet)] = U" 5.67";
    const EnteredValues values = ReadEnteredValues(texts, U'.');
    EXPECT_EQ(values.FedCapGainsRet, Scaled(1234.0L / 100.0L));
    EXPECT_EQ(values.StateCapGainsRet, Scaled(567.0L / 100.0L));
    EXPECT_EQ(values.Comparison.FedCapGainsNow, Scaled(20));
    EXPECT_EQ(values.Comparison.StateIncomeNow, Scaled(4));
    EXPECT_EQ(values.Comparison.StateCapGainsNow, Scaled(4));
    EXPECT_TRUE(SameBits(ComputeComparison(values.Comparison), ComputeComparison(ReadComparisonInputs(texts, U'.'))));
}

// Thirteen distinct texts, each held against its own value: a text read into another input's
// place, or by another input's kind, fails here.
TEST(ReadEnteredValues, EveryTextReachesItsOwnValue)
{
    struct Row {
        Input input;
        std::u32string text;
        double expected;
        std::function<double(const EnteredValues&)> value;
    };
    // Every rate text is a number of hundredths that no other text shares.
    const auto rate = [](long double hundredths) { return Scaled(hundredths / 100.0L); };
    const Row rows[] = {
        {FedIncomeNow, U"31.01", rate(3101), [](const EnteredValues& v) { return v.Comparison.FedIncomeNow; }},
        {FedIncomeRet, U"22.02", rate(2202), [](const EnteredValues& v) { return v.Comparison.FedIncomeRet; }},
        {FedCapGainsNow, U"13.03", rate(1303), [](const EnteredValues& v) { return v.Comparison.FedCapGainsNow; }},
        {FedCapGainsRet, U"14.04", rate(1404), [](const EnteredValues& v) { return v.FedCapGainsRet; }},
        {StateIncomeNow, U" 5.05", rate(505), [](const EnteredValues& v) { return v.Comparison.StateIncomeNow; }},
        {StateIncomeRet, U" 6.06", rate(606), [](const EnteredValues& v) { return v.Comparison.StateIncomeRet; }},
        {StateCapGainsNow, U" 7.07", rate(707), [](const EnteredValues& v) { return v.Comparison.StateCapGainsNow; }},
        {StateCapGainsRet, U"-8.08", rate(-808), [](const EnteredValues& v) { return v.StateCapGainsRet; }},
        {AgeNow, U"41", 41, [](const EnteredValues& v) { return static_cast<double>(v.Comparison.AgeNow); }},
        {RetireAge, U"67", 67, [](const EnteredValues& v) { return static_cast<double>(v.Comparison.RetireAge); }},
        {CapGainsROI, U"11.11", rate(1111), [](const EnteredValues& v) { return v.Comparison.CapGainsROI; }},
        {DividendROI, U" 1.12", rate(112), [](const EnteredValues& v) { return v.Comparison.DividendROI; }},
        // Two decimals exact in binary, so that the expected double is the literal's.
        {Amount, U"       1313.25", 1313.25, [](const EnteredValues& v) { return v.Comparison.Amount; }},
    };
    static_assert(std::size(rows) == kInputCount);
    FieldTexts texts;
    for (const Row& row : rows)
        texts[Index(row.input)] = row.text;
    const EnteredValues values = ReadEnteredValues(texts, U'.');
    for (const Row& row : rows)
        EXPECT_EQ(row.value(values), row.expected) << Caption(row.input);
}

// The description's own facts agree with each other: every default text is of its kind, with
// the decimals its limits name, and lies within them.
TEST(InputDescription, DefaultTextsLieWithinTheirLimits)
{
    for (const Input input : kAllInputs) {
        const std::string text = DefaultText(input);
        const Range limits = Limits(input);
        const std::size_t point = text.find('.');
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        EXPECT_EQ(decimals, limits.Decimals) << Caption(input);
        EXPECT_EQ(limits.Decimals == 0, KindOf(input) == Kind::Age) << Caption(input);
        const long double value = KindOf(input) == Kind::Age ? ParseInteger(U32(text)) : ParseNumber(U32(text), U'.');
        EXPECT_LE(limits.Lowest, value) << Caption(input);
        EXPECT_LE(value, limits.Highest) << Caption(input);
    }
}

// For 0.17, 0.90 and 1.33 percent the extended product gives the double nearest to the
// fraction, while a multiplication by 0.01 or a division by 100 in double gives the double one
// above. (A division by 100 in extended gives the same doubles for every two-decimal rate.)
TEST(ReadComparisonInputs, RatesAreMultipliedByTheExtendedHundredth)
{
    FieldTexts texts = DefaultTexts();
    texts[Index(FedIncomeNow)] = U" 0.17";
    texts[Index(CapGainsROI)] = U" 0.90";
    texts[Index(DividendROI)] = U" 1.33";
    const ComparisonInputs in = ReadComparisonInputs(texts, U'.');
    EXPECT_EQ(in.FedIncomeNow, Scaled(17.0L / 100.0L));
    EXPECT_EQ(in.CapGainsROI, Scaled(90.0L / 100.0L));
    EXPECT_EQ(in.DividendROI, Scaled(133.0L / 100.0L));
    EXPECT_EQ(in.FedIncomeNow, 0.0017);
    EXPECT_EQ(in.CapGainsROI, 0.009);
    EXPECT_EQ(in.DividendROI, 0.0133);
    volatile double percent = 0.17;  // kept from being folded at compile time
    EXPECT_EQ(percent * 0.01, std::nextafter(0.0017, 1.0));
    EXPECT_EQ(percent / 100, std::nextafter(0.0017, 1.0));
}

TEST(ReadComparisonInputs, AmountIsUnscaledAndAgesAreIntegers)
{
    FieldTexts texts = DefaultTexts();
    texts[Index(AgeNow)] = U" 3";
    texts[Index(RetireAge)] = U"07";
    texts[Index(Amount)] = U"-9999999999.99";
    const ComparisonInputs in = ReadComparisonInputs(texts, U'.');
    EXPECT_EQ(in.AgeNow, 3);
    EXPECT_EQ(in.RetireAge, 7);
    EXPECT_EQ(in.Amount, -9999999999.99);
}

TEST(ReadComparisonInputs, CommaSeparator)
{
    EXPECT_TRUE(SameBits(ComputeComparison(ReadComparisonInputs(DefaultTexts(U','), U',')),
                         ComputeComparison(ReadComparisonInputs(DefaultTexts(), U'.'))));
    // The point does not convert when the separator is a comma.
    try {
        ReadComparisonInputs(DefaultTexts(), U',');
        FAIL() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'36.00' is not a valid floating point value");
    }
}

// A text that does not convert, for each field; all differ, so the message tells which.
std::u32string BadText(Input input)
{
    const std::u32string digit = U32(std::to_string(Index(input) % 10));
    switch (KindOf(input)) {
    case Kind::Age:
        return digit + U" ";  // an unfilled last digit
    case Kind::Amount:
        return U"25-        .1" + digit;
    case Kind::Rate:
        break;
    }
    return digit + U"-.1" + digit;
}

std::string MessageFor(Input input)
{
    const std::string kind = KindOf(input) == Kind::Age ? "integer" : "floating point";
    return "'" + utf8::ToUtf8(BadText(input)) + "' is not a valid " + kind + " value";
}

TEST(ReadComparisonInputs, ReportsTheFirstBadFieldInReadingOrder)
{
    for (const Input first : kAllInputs) {
        // Bad texts from `first` on, or only in `first`; the message names the first.
        for (bool laterBadToo : {false, true}) {
            FieldTexts texts = DefaultTexts();
            for (const Input input : kAllInputs)
                if (input == first || (laterBadToo && input > first))
                    texts[Index(input)] = BadText(input);
            try {
                ReadComparisonInputs(texts, U'.');
                ADD_FAILURE() << Caption(first) << " accepted";
            } catch (const EConvertError& e) {
                EXPECT_EQ(std::string(e.what()), MessageFor(first)) << Caption(first);
            }
        }
    }
}

TEST(ReadComparisonInputs, TextsAreReadAsTheFieldsReturnThem)
{
    // No blanks are trimmed before converting: a trailing blank in an age is refused, a
    // leading one is not; blanks around a number are.
    FieldTexts texts = DefaultTexts();
    texts[Index(FedIncomeNow)] = U" 5.5 ";
    texts[Index(AgeNow)] = U" 5";
    const ComparisonInputs in = ReadComparisonInputs(texts, U'.');
    EXPECT_EQ(in.FedIncomeNow, Scaled(55.0L / 10.0L));
    EXPECT_EQ(in.AgeNow, 5);
    texts[Index(FedIncomeNow)] = U"5 . 5";  // a field that was not rewritten: the blank inside is refused
    EXPECT_THROW(ReadComparisonInputs(texts, U'.'), EConvertError);
}

TEST(ReadComparisonInputs, CapitalGainsRatesAtRetirementChangeNoResult)
{
    const ComparisonResults base = ComputeComparison(ReadComparisonInputs(DefaultTexts(), U'.'));
    for (const char32_t* other : {U"  .  ", U"-9.99", U"99.99", U" 0.01", U"-0.00", U" 5.00", U"12.34"}) {
        for (const Input field : {FedCapGainsRet, StateCapGainsRet}) {
            FieldTexts texts = DefaultTexts();
            texts[Index(field)] = other;
            EXPECT_TRUE(SameBits(ComputeComparison(ReadComparisonInputs(texts, U'.')), base))
                << Caption(field) << " = " << utf8::ToUtf8(other);
        }
    }
}

}  // namespace
