// Every step of the comparison is computed in extended precision and rounded once to a double.
// The rows are field texts, found by searching random texts, for which computing that one step
// in plain double instead changes a result in its last bit (a "Cent" row: changes it by a cent).
// The program must agree bit for bit with an independent reference that computes every step in
// extended, and each row must really tell the two precisions apart.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Reference.h"
#include "calc/Comparison.h"

namespace {

using reference::Step;

// One search-found case: name becomes the test's name through the instantiation's lambda, step is
// the single step the reference computes in double for the comparison run, and texts are read as
// the window reads them.
struct Row {
    const char* name;
    Step step;
    // When true, the row must also move a value's whole cents, not only its last bit; when false
    // only the bit test applies.
    bool changesACent;
    fixtures::Texts texts;
};

// gtest prints a failing parameter with this, so a failure names the row instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& os, const Row& row)
{
    return os << row.name;
}

// Both overloads must list the same seven values in the same order, since the test compares them
// index by index and reads earnings at 0 and total at 1.
std::array<double, 7> OrdinaryValues(const reference::Outcome& o)
{
    return {o.earnings, o.total, o.taxLiability, o.cashValue, o.taxSavings, o.savingsEarnings, o.comparableValue};
}

std::array<double, 7> OrdinaryValues(const ComparisonResults& r)
{
    return {r.Earnings, r.Total, r.TaxLiability, r.CashValue, r.TaxSavings, r.SavingsEarnings, r.ComparableValue};
}

// Whole cents, half away from zero, of the exact value (exact: v * 100 fits in extended).
long double Cents(double v)
{
    // The product is taken in long double and rounded half away from zero: 0.125 gives 12.5 and
    // then 13 cents, and -0.125 gives -13.
    return std::roundl(static_cast<long double>(v) * 100.0L);
}

// The fixture holds nothing; each test gets its Row through GetParam.
class ExtendedSteps : public testing::TestWithParam<Row> {};

TEST_P(ExtendedSteps, MatchTheExtendedReferenceBitForBit)
{
    const Row& row = GetParam();
    const ComparisonInputs in = fixtures::FromTexts(row.texts);
    const ComparisonResults program = ComputeComparison(in);
    // With no DoubleSteps given, every step, the power's products included, runs in extended.
    const auto extended = OrdinaryValues(reference::Compute(in));
    // set returns the bitset itself, so only row.step runs in double while every other step stays
    // extended. Any difference from the line above therefore comes from that one step.
    const auto doubled = OrdinaryValues(reference::Compute(in, reference::DoubleSteps().set(row.step)));

    bool bitDiffers = false;
    bool centDiffers = false;
    // Any one of the seven values differing is enough for either flag; a row need not change them
    // all.
    for (std::size_t i = 0; i < 7; ++i) {
        bitDiffers |= extended[i] != doubled[i];
        centDiffers |= Cents(extended[i]) != Cents(doubled[i]);
    }
    // ASSERT ends the test here, so a row that no longer separates the precisions fails instead of
    // checking the program against a reference that its inputs cannot tell apart from plain
    // double.
    ASSERT_TRUE(bitDiffers) << "the row does not tell the precisions of " << reference::kStepNames[row.step]
                            << " apart";
    if (row.changesACent) {
        // Comparing Cents rather than the doubles: two values one bit apart usually round to the
        // same cent, so this only holds for rows chosen for it.
        ASSERT_TRUE(centDiffers) << "the row does not change a cent";
    }

    const auto values = OrdinaryValues(program);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(values[i], extended[i]) << "ordinary value " << i;
    // The program's Roth earnings and total must equal the ordinary earnings and total, so they
    // are checked against the reference's values at 0 and 1.
    EXPECT_EQ(program.RothEarnings, extended[0]);
    EXPECT_EQ(program.RothTotal, extended[1]);
}

using reference::kCashValue;
using reference::kComparableValue;
using reference::kEarnings;
using reference::kGrowth;
using reference::kSavingsBalance;
using reference::kSavingsEarnings;
using reference::kTaxLiability;
using reference::kTaxSavings;
using reference::kTotal;
using reference::kYearCapGains;
using reference::kYearDividends;
using reference::kYearTax;

// clang-format off
INSTANTIATE_TEST_SUITE_P(FoundBySearch, ExtendedSteps, testing::Values(
    Row{"GrowthLastBit", kGrowth, false,
        {U"10.15", U"32.50", U"48.78", U"30.46", U"44.21", U"24.28", U" 6.09", U" 9.18", U"21", U"41",
         U"21.46", U" 0.65", U"      69054.00"}},
    Row{"GrowthCent", kGrowth, true,
        {U"18.15", U"32.66", U"12.19", U"38.52", U" 8.85", U"45.57", U"48.60", U" 6.14", U"33", U"64",
         U"23.17", U" 7.38", U"58306070076.70"}},
    Row{"EarningsLastBit", kEarnings, false,
        {U"29.08", U"28.37", U"24.25", U"49.76", U"22.27", U"39.70", U"25.56", U"15.91", U"30", U"51",
         U" 0.32", U" 2.37", U"37972006628.31"}},
    Row{"EarningsCent", kEarnings, true,
        {U"13.91", U"19.80", U" 1.29", U" 1.06", U"12.73", U" 6.20", U"33.53", U"38.57", U"26", U"61",
         U"17.95", U" 4.94", U"34964777120.06"}},
    Row{"TotalLastBit", kTotal, false,
        {U"47.11", U"11.93", U" 8.83", U"13.29", U"31.60", U" 2.82", U"44.09", U"47.14", U"87", U"89",
         U" 0.02", U" 0.00", U"71536191037.44"}},
    Row{"TaxLiabilityLastBit", kTaxLiability, false,
        {U" 5.43", U"47.79", U"22.45", U"43.66", U"38.77", U"14.06", U"34.04", U"31.32", U"24", U"30",
         U"24.88", U" 4.29", U"      34890.00"}},
    Row{"TaxLiabilityCent", kTaxLiability, true,
        {U"45.56", U"28.73", U" 5.02", U"39.25", U"32.95", U"27.82", U"15.27", U"38.98", U"07", U"44",
         U"20.77", U" 8.84", U"17334849097.28"}},
    Row{"CashValueLastBit", kCashValue, false,
        {U" 0.00", U" 0.00", U" 0.00", U" 0.00", U" 0.02", U" 0.02", U" 0.00", U" 0.00", U"33", U"36",
         U" 3.98", U" 9.40", U"50905603919.45"}},
    Row{"TaxSavingsLastBit", kTaxSavings, false,
        {U"13.19", U"11.58", U"15.27", U"14.87", U"29.49", U"17.72", U"49.81", U"46.46", U"50", U"88",
         U"19.66", U" 2.03", U"      49514.93"}},
    Row{"TaxSavingsCent", kTaxSavings, true,
        {U" 7.63", U"36.50", U"29.90", U"43.87", U"22.94", U"30.51", U"30.40", U"42.92", U"09", U"30",
         U"21.98", U" 5.28", U"90023999034.67"}},
    Row{"YearCapGainsLastBit", kYearCapGains, false,
        {U" 1.65", U"49.13", U"35.81", U"10.61", U"26.85", U"32.87", U"27.01", U"23.09", U"04", U"38",
         U" 5.66", U" 2.70", U"77548436596.62"}},
    Row{"YearCapGainsCent", kYearCapGains, true,
        {U"45.41", U"20.79", U" 8.87", U" 6.74", U"44.13", U"18.48", U" 3.64", U" 5.46", U"55", U"79",
         U"19.21", U" 4.15", U"70640802311.99"}},
    Row{"YearDividendsLastBit", kYearDividends, false,
        {U" 3.39", U"33.99", U"16.23", U"11.99", U" 3.08", U"30.88", U"12.07", U"36.56", U"10", U"15",
         U"17.05", U" 5.72", U"      27827.70"}},
    Row{"YearTaxCent", kYearTax, true,
        {U"13.01", U" 4.78", U"22.56", U"47.37", U" 0.22", U"25.19", U"35.51", U"13.35", U"36", U"64",
         U"17.19", U" 8.35", U"35181446358.47"}},
    Row{"SavingsBalanceLastBit", kSavingsBalance, false,
        {U"21.85", U"21.15", U"12.31", U"13.22", U"22.57", U"19.51", U"26.83", U"19.31", U"32", U"35",
         U" 9.34", U" 4.53", U"      15953.81"}},
    Row{"SavingsBalanceCent", kSavingsBalance, true,
        {U"16.29", U" 1.67", U" 2.87", U"44.10", U"48.12", U"20.59", U"14.23", U" 7.39", U"21", U"52",
         U"23.12", U" 9.77", U"78695542423.71"}},
    Row{"SavingsEarningsCent", kSavingsEarnings, true,
        {U" 9.67", U"46.36", U" 2.82", U"20.21", U"19.66", U"37.11", U"14.89", U"39.73", U"28", U"67",
         U"24.39", U" 9.56", U"27306840920.80"}},
    Row{"ComparableValueLastBit", kComparableValue, false,
        {U"42.35", U"21.38", U"34.28", U"10.53", U"26.99", U" 7.03", U"39.60", U"25.37", U"45", U"46",
         U"21.33", U" 1.67", U"       6655.00"}},
    Row{"ComparableValueCent", kComparableValue, true,
        {U"17.47", U"14.57", U"20.10", U"34.25", U"43.41", U" 8.48", U"15.91", U"37.43", U"24", U"58",
         U"19.98", U" 7.66", U"88535988382.31"}}),
    [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
// clang-format on

// The reference itself agrees with the worked example, so it is no copy of a wrong program.
TEST(ExtendedReference, AgreesWithTheWorkedExample)
{
    // The default field texts, read with '.' as the decimal separator, so this checks the
    // reference on the very inputs a person first sees.
    const ComparisonInputs in = fixtures::DefaultInputs();
    const reference::Outcome o = reference::Compute(in);
    // Growth is held to twelve decimals, the same figure IntegralPower's own worked-example test
    // gives for 1.16 to the power 30.
    EXPECT_NEAR(o.growth, 85.849876908763, 5e-13);
    // The money values are held to half a ten-thousandth, which is tight enough to catch a wrong
    // formula but loose enough to allow rounding in the last bits.
    EXPECT_NEAR(o.taxLiability, 53020.8840, 5e-5);
    EXPECT_NEAR(o.savingsBalance, 22135.1145, 5e-5);
    EXPECT_NEAR(o.comparableValue, 140813.9843, 5e-5);
}

}  // namespace
