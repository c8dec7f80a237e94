// ComputeComparison: the worked example with the default inputs and the edge cases of the
// comparison, checked against the values derived by hand from the rules.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "calc/Comparison.h"

namespace {

using fixtures::DefaultInputs;

// The value shows the given amount of money: it lies strictly within half a cent of it.
void ExpectShowsCents(double value, double cents, const char* what)
{
    // For example, 169699.7538 lies 0.0038 from 169699.75, so it passes; a value exactly half a
    // cent away fails.
    EXPECT_LT(std::fabs(value - cents), 0.005) << what << " = " << value << ", expected to show " << cents;
}

// The captions are given in kNames' order: the ordinary IRA's eight rows, then the Roth IRA's,
// each checked to the cent.
void ExpectShowsPanels(const ComparisonResults& r, const std::array<double, 16>& captions)
{
    // clang-format off
    static const char* kNames[16] = {"Amount", "Earnings", "Total", "TaxLiability", "CashValue",
                                     "TaxSavings", "SavingsEarnings", "ComparableValue", "RothAmount",
                                     "RothEarnings", "RothTotal", "RothTaxLiability", "RothCashValue",
                                     "RothTaxSavings", "RothSavingsEarnings", "RothComparableValue"};
    // clang-format on
    const auto values = fixtures::AllValues(r);
    for (std::size_t i = 0; i < 16; ++i)
        ExpectShowsCents(values[i], captions[i], kNames[i]);
}

// The Roth IRA's zeros are positive zeros; its cash and comparable values are its total.
void ExpectRothShape(const ComparisonResults& r)
{
    // Exact equality is expected, because the Roth IRA's growth, earnings and total repeat the
    // same steps on the same inputs.
    EXPECT_EQ(r.RothAmount, r.Amount);
    EXPECT_EQ(r.RothEarnings, r.Earnings);
    EXPECT_EQ(r.RothTotal, r.Total);
    // EXPECT_EQ accepts -0.0 as equal to 0.0, so signbit is what rejects a negative zero.
    for (double zero : {r.RothTaxLiability, r.RothTaxSavings, r.RothSavingsEarnings}) {
        EXPECT_EQ(zero, 0.0);
        EXPECT_FALSE(std::signbit(zero));
    }
    EXPECT_EQ(r.RothCashValue, r.RothTotal);
    EXPECT_EQ(r.RothComparableValue, r.RothTotal);
}

TEST(ComparisonWorkedExample, DefaultInputsGiveEveryIntermediate)
{
    const ComparisonInputs in = DefaultInputs();
    // The rates are percents times 0.01 rounded to doubles, so they are checked to a tolerance
    // rather than exactly.
    EXPECT_NEAR(in.FedIncomeNow, 0.36, 1e-15);
    EXPECT_NEAR(in.FedIncomeRet, 0.28, 1e-15);
    EXPECT_NEAR(in.FedCapGainsNow, 0.20, 1e-15);
    EXPECT_NEAR(in.StateIncomeNow, 0.04, 1e-16);
    EXPECT_NEAR(in.StateIncomeRet, 0.04, 1e-16);
    EXPECT_NEAR(in.StateCapGainsNow, 0.04, 1e-16);
    EXPECT_NEAR(in.CapGainsROI, 0.14, 1e-15);
    EXPECT_NEAR(in.DividendROI, 0.02, 1e-16);
    EXPECT_EQ(in.AgeNow, 35);
    EXPECT_EQ(in.RetireAge, 65);
    EXPECT_EQ(in.Amount, 2000.0);

    ComparisonTrace trace;
    const ComparisonResults r = ComputeComparison(in, trace);
    EXPECT_EQ(trace.Years, 30);
    EXPECT_NEAR(static_cast<double>(trace.GrowthBase), 1.16, 1e-15);
    EXPECT_NEAR(static_cast<double>(trace.Growth), 85.849876908763, 5e-13);

    EXPECT_NEAR(r.Earnings, 169699.7538, 5e-5);
    EXPECT_NEAR(r.Total, 171699.7538, 5e-5);
    EXPECT_NEAR(r.TaxLiability, 53020.8840, 5e-5);
    EXPECT_NEAR(r.CashValue, 118678.8698, 5e-5);
    EXPECT_NEAR(r.TaxSavings, 771.2000, 5e-5);

    // The first year of the savings account: exact decimals, up to the doubles' rounding.
    EXPECT_NEAR(trace.FirstYearCapGains, 107.968, 1e-10);
    EXPECT_NEAR(trace.FirstYearDividends, 15.424, 1e-11);
    EXPECT_NEAR(trace.FirstYearTax, 32.08192, 1e-11);
    EXPECT_NEAR(trace.FirstYearBalance, 862.51008, 1e-10);
    // The final balance less the 771.20 saved gives the savings earnings, and 118678.8698 + 771.20
    // + 21363.9145 gives the comparable value.
    EXPECT_NEAR(trace.FinalSavingsBalance, 22135.1145, 5e-5);

    EXPECT_NEAR(r.SavingsEarnings, 21363.9145, 5e-5);
    EXPECT_NEAR(r.ComparableValue, 140813.9843, 5e-5);

    // clang-format off
    ExpectShowsPanels(r, {2000.00, 169699.75, 171699.75, 53020.88, 118678.87, 771.20, 21363.91, 140813.98,
                          2000.00, 169699.75, 171699.75, 0.00, 171699.75, 0.00, 0.00, 171699.75});
    // clang-format on
    ExpectRothShape(r);
}

// The default inputs, with only the two ages replaced.
ComparisonInputs WithAges(std::int32_t now, std::int32_t retire)
{
    ComparisonInputs in = DefaultInputs();
    in.AgeNow = now;
    in.RetireAge = retire;
    return in;
}

// With zero years, the growth is exactly 1 and the yearly loop does not run. The tax is 80 + 1920
// × 0.28 = 617.60, and the comparable value is 1382.40 + 771.20 = 2153.60.
TEST(ComparisonEdgeCases, SameAgesLeaveTheMoneyUngrown)
{
    ComparisonTrace trace;
    const ComparisonResults r = ComputeComparison(WithAges(65, 65), trace);
    EXPECT_EQ(trace.Years, 0);
    EXPECT_EQ(trace.Growth, 1.0L);
    EXPECT_EQ(r.Earnings, 0.0);
    EXPECT_EQ(r.SavingsEarnings, 0.0);  // the yearly loop did not run
    EXPECT_EQ(trace.FinalSavingsBalance, r.TaxSavings);
    // clang-format off
    ExpectShowsPanels(r, {2000.00, 0.00, 2000.00, 617.60, 1382.40, 771.20, 0.00, 2153.60,
                          2000.00, 0.00, 2000.00, 0.00, 2000.00, 0.00, 0.00, 2000.00});
    // clang-format on
    ExpectRothShape(r);
}

// With one year, the growth is 1.16 and the total 2320. The tax is 92.80 + 2227.20 × 0.28 =
// 716.416, and the savings earnings are 862.51008 − 771.20 = 91.31.
TEST(ComparisonEdgeCases, OneYearRunsTheLoopOnce)
{
    ComparisonTrace trace;
    const ComparisonResults r = ComputeComparison(WithAges(64, 65), trace);
    EXPECT_EQ(trace.Years, 1);
    EXPECT_EQ(trace.FinalSavingsBalance, trace.FirstYearBalance);
    EXPECT_NEAR(trace.FirstYearBalance, 862.51008, 1e-10);
    // clang-format off
    ExpectShowsPanels(r, {2000.00, 320.00, 2320.00, 716.42, 1603.58, 771.20, 91.31, 2466.09,
                          2000.00, 320.00, 2320.00, 0.00, 2320.00, 0.00, 0.00, 2320.00});
    // clang-format on
    ExpectRothShape(r);
}

// With -30 years, the growth is 1/1.16^30 ≈ 0.011648 and the earnings are (0.011648 − 1) × 2000 ≈
// -1976.70. The negative year count keeps the loop from running.
TEST(ComparisonEdgeCases, RetirementBeforeNowShrinksByTheInversePower)
{
    ComparisonTrace trace;
    const ComparisonResults r = ComputeComparison(WithAges(65, 35), trace);
    EXPECT_EQ(trace.Years, -30);
    EXPECT_NEAR(static_cast<double>(trace.Growth), 0.0116482403, 5e-11);
    EXPECT_EQ(trace.FinalSavingsBalance, r.TaxSavings);
    EXPECT_EQ(r.SavingsEarnings, 0.0);
    // clang-format off
    ExpectShowsPanels(r, {2000.00, -1976.70, 23.30, 7.19, 16.10, 771.20, 0.00, 787.30,
                          2000.00, -1976.70, 23.30, 0.00, 23.30, 0.00, 0.00, 23.30});
    // clang-format on
    ExpectRothShape(r);
}

// With every rate zero, the cash and comparable values equal the total exactly.
TEST(ComparisonEdgeCases, AllTaxRatesZero)
{
    ComparisonInputs in = DefaultInputs();
    in.FedIncomeNow = in.FedIncomeRet = in.FedCapGainsNow = 0;
    in.StateIncomeNow = in.StateIncomeRet = in.StateCapGainsNow = 0;
    const ComparisonResults r = ComputeComparison(in);
    EXPECT_EQ(r.TaxLiability, 0.0);
    EXPECT_EQ(r.TaxSavings, 0.0);
    EXPECT_EQ(r.SavingsEarnings, 0.0);
    EXPECT_EQ(r.CashValue, r.Total);
    EXPECT_EQ(r.ComparableValue, r.Total);
    ExpectShowsCents(r.Total, 171699.75, "Total");
    ExpectRothShape(r);
}

// Each step only multiplies and adds, and round-to-nearest is symmetric in sign, so negating the
// amount negates every slot bit for bit. The Roth IRA's literal zeros compare equal to their
// negations.
TEST(ComparisonEdgeCases, NegativeAmountMirrorsEveryValue)
{
    for (auto [now, retire] :
         {std::pair{35, 65}, std::pair{65, 65}, std::pair{64, 65}, std::pair{65, 35}, std::pair{0, 99}}) {
        ComparisonInputs in = WithAges(now, retire);
        const ComparisonResults positive = ComputeComparison(in);
        in.Amount = -in.Amount;
        const ComparisonResults negative = ComputeComparison(in);
        const auto p = fixtures::AllValues(positive);
        const auto n = fixtures::AllValues(negative);
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_EQ(n[i], -p[i]) << "slot " << i << " ages " << now << "/" << retire;
        ExpectRothShape(negative);
    }
}

// 1 + 0.9999 + 0.9999 = 2.9998, and 2.9998^99 ≈ 1.7066e47. Times the amount of about 1e11, this
// gives earnings near 1.7066e58.
TEST(ComparisonEdgeCases, HugeAmountAndReturnsStayFinite)
{
    using fields::Index;
    using enum fields::Input;
    fixtures::Texts texts = fixtures::DefaultTexts();
    texts[Index(AgeNow)] = U"00";
    texts[Index(RetireAge)] = U"99";
    texts[Index(CapGainsROI)] = U"99.99";
    texts[Index(DividendROI)] = U"99.99";
    texts[Index(Amount)] = U"99999999999.99";
    ComparisonTrace trace;
    const ComparisonResults r = ComputeComparison(fixtures::FromTexts(texts), trace);
    EXPECT_EQ(trace.Years, 99);
    EXPECT_NEAR(r.Earnings / 1e58, 1.7066, 5e-5);
    // 99999999999.99 * (0.96 * 0.36 + 0.04) = 38559999999.996144 exactly in decimals.
    EXPECT_NEAR(r.TaxSavings, 38559999999.996144, 2e-5);
    ExpectShowsCents(r.TaxSavings, 38560000000.00, "TaxSavings");
    for (double v : fixtures::AllValues(r)) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LT(std::fabs(v), 1e64);
    }
    // Too large for money: these show in the general form.
    for (double v : {r.Earnings, r.Total, r.TaxLiability, r.CashValue, r.SavingsEarnings, r.ComparableValue,
                     r.RothEarnings, r.RothTotal, r.RothCashValue, r.RothComparableValue})
        EXPECT_GE(v, 1e18);
    ExpectRothShape(r);
}

TEST(ComparisonEdgeCases, ExtremeMaskValuesStayFinite)
{
    // Every corner of what the masks allow: rates -9.99 or 99.99, ages 00/99 either way, amount
    // at either end. Nothing overflows, so no infinity or NaN arises.
    for (double rate : {-0.0999, 0.9999})
        for (double roi : {-0.0999, 0.9999})
            for (auto [now, retire] : {std::pair{0, 99}, std::pair{99, 0}})
                for (double amount : {99999999999.99, -9999999999.99}) {
                    // Every field is set below, so nothing comes from the defaults. The ages 99
                    // and 0 give -99 years and the inverse power.
                    ComparisonInputs in;
                    in.FedIncomeNow = in.FedIncomeRet = in.FedCapGainsNow = rate;
                    in.StateIncomeNow = in.StateIncomeRet = in.StateCapGainsNow = rate;
                    in.CapGainsROI = in.DividendROI = roi;
                    in.AgeNow = now;
                    in.RetireAge = retire;
                    in.Amount = amount;
                    for (double v : fixtures::AllValues(ComputeComparison(in))) {
                        EXPECT_TRUE(std::isfinite(v));
                        EXPECT_LT(std::fabs(v), 1e64);
                    }
                }
}

}  // namespace
