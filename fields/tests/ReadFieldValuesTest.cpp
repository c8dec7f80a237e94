// Reading the thirteen field texts: converted in field order, rates scaled by the extended
// value nearest to 0.01.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "fields/FieldInputs.h"
#include "utf8/Utf8.h"

namespace {

std::u32string U32(const std::string& s)
{
    return std::u32string(s.begin(), s.end());
}

// The form's default field texts, MaskEdit1 .. MaskEdit13, as the fields return them.
ComparisonFieldTexts DefaultTexts()
{
    return {U"36.00", U"28.00", U"20.00", U"20.00", U" 4.00", U" 4.00",         U" 4.00",
            U" 4.00", U"35",    U"65",    U"14.00", U" 2.00", U"       2000.00"};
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
    ComparisonFieldTexts texts = DefaultTexts();
    texts[3] = U"12.34";
    texts[7] = U" 5.67";
    const EnteredValues values = ReadEnteredValues(texts, U'.');
    EXPECT_EQ(values.FedCapGainsRet, Scaled(1234.0L / 100.0L));
    EXPECT_EQ(values.StateCapGainsRet, Scaled(567.0L / 100.0L));
    EXPECT_EQ(values.Comparison.FedCapGainsNow, Scaled(20));
    EXPECT_EQ(values.Comparison.StateIncomeNow, Scaled(4));
    EXPECT_EQ(values.Comparison.StateCapGainsNow, Scaled(4));
    EXPECT_TRUE(SameBits(ComputeComparison(values.Comparison), ComputeComparison(ReadComparisonInputs(texts, U'.'))));
}

// For 0.17, 0.90 and 1.33 percent the extended product gives the double nearest to the
// fraction, while a multiplication by 0.01 or a division by 100 in double gives the double one
// above. (A division by 100 in extended gives the same doubles for every two-decimal rate.)
TEST(ReadComparisonInputs, RatesAreMultipliedByTheExtendedHundredth)
{
    ComparisonFieldTexts texts = DefaultTexts();
    texts[0] = U" 0.17";
    texts[10] = U" 0.90";
    texts[11] = U" 1.33";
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
    ComparisonFieldTexts texts = DefaultTexts();
    texts[8] = U" 3";
    texts[9] = U"07";
    texts[12] = U"-9999999999.99";
    const ComparisonInputs in = ReadComparisonInputs(texts, U'.');
    EXPECT_EQ(in.AgeNow, 3);
    EXPECT_EQ(in.RetireAge, 7);
    EXPECT_EQ(in.Amount, -9999999999.99);
}

TEST(ReadComparisonInputs, CommaSeparator)
{
    ComparisonFieldTexts texts = DefaultTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (char32_t& c : texts[i])
            if (c == U'.')
                c = U',';
    EXPECT_TRUE(SameBits(ComputeComparison(ReadComparisonInputs(texts, U',')),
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
std::u32string BadText(std::size_t field)
{
    if (field == 8)
        return U"3 ";  // an age with an unfilled last digit
    if (field == 9)
        return U"6 ";
    if (field == 12)
        return U"25-        .1" + U32(std::to_string(field % 10));
    return U32(std::to_string(field % 10)) + U"-.1" + U32(std::to_string(field % 10));
}

std::string MessageFor(std::size_t field)
{
    const std::string kind = field == 8 || field == 9 ? "integer" : "floating point";
    return "'" + utf8::ToUtf8(BadText(field)) + "' is not a valid " + kind + " value";
}

TEST(ReadComparisonInputs, ReportsTheFirstBadFieldInReadingOrder)
{
    for (std::size_t first = 0; first < 13; ++first) {
        // Bad texts from `first` on, or only in `first`; the message names the first.
        for (bool laterBadToo : {false, true}) {
            ComparisonFieldTexts texts = DefaultTexts();
            for (std::size_t i = first; i < 13; ++i)
                if (i == first || laterBadToo)
                    texts[i] = BadText(i);
            try {
                ReadComparisonInputs(texts, U'.');
                ADD_FAILURE() << "MaskEdit" << first + 1 << " accepted";
            } catch (const EConvertError& e) {
                EXPECT_EQ(std::string(e.what()), MessageFor(first)) << "MaskEdit" << first + 1;
            }
        }
    }
}

TEST(ReadComparisonInputs, TextsAreReadAsTheFieldsReturnThem)
{
    // No blanks are trimmed before converting: a trailing blank in an age is refused, a
    // leading one is not; blanks around a number are.
    ComparisonFieldTexts texts = DefaultTexts();
    texts[0] = U" 5.5 ";
    texts[8] = U" 5";
    const ComparisonInputs in = ReadComparisonInputs(texts, U'.');
    EXPECT_EQ(in.FedIncomeNow, Scaled(55.0L / 10.0L));
    EXPECT_EQ(in.AgeNow, 5);
    texts[0] = U"5 . 5";  // a field that was not rewritten: the blank inside is refused
    EXPECT_THROW(ReadComparisonInputs(texts, U'.'), EConvertError);
}

TEST(ReadComparisonInputs, CapitalGainsRatesAtRetirementChangeNoResult)
{
    const ComparisonResults base = ComputeComparison(ReadComparisonInputs(DefaultTexts(), U'.'));
    for (const char32_t* other : {U"  .  ", U"-9.99", U"99.99", U" 0.01", U"-0.00", U" 5.00", U"12.34"}) {
        for (std::size_t field : {3u, 7u}) {
            ComparisonFieldTexts texts = DefaultTexts();
            texts[field] = other;
            EXPECT_TRUE(SameBits(ComputeComparison(ReadComparisonInputs(texts, U'.')), base))
                << "MaskEdit" << field + 1 << " = " << utf8::ToUtf8(other);
        }
    }
}

}  // namespace
