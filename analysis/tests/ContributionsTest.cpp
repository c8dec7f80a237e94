// The analysis of one contribution and of the same amount paid in every year: worked figures
// (worked from the rules in exact fractions, apart from the code, by WorkedFigures.py beside
// this file), the age from which the Roth IRA leads, the lowest treatment, and every sum
// against the single contributions it adds.
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnalysisFixtures.h"
#include "analysis/Analysis.h"

namespace {

using analysis::AnalysisInputs;
using analysis::BreakEvenKind;
using analysis::Contributions;
using analysis::Leader;
using analysis::SideFund;

using fixtures::Defaults;
using fixtures::ExpectShowsCents;
using fixtures::ExpectShowsPercent;
using fixtures::Rate;
using fixtures::SameBits;
using fixtures::WithAges;

AnalysisInputs Changed(const std::function<void(ComparisonInputs&)>& change, AnalysisInputs in = Defaults())
{
    change(in.Comparison);
    return in;
}

// A state income rate at retirement of 30 %, above the break-even: beyond the lower end.
AnalysisInputs StateRateAtRetirement30()
{
    return Changed([](ComparisonInputs& c) { c.StateIncomeRet = Rate(30); });
}

// Income taxed now at 99.99 %, and capital gains credited every year at 9.99 % + 9.99 %: the
// side fund outgrows the IRA, beyond the upper end.
AnalysisInputs GainsCredited()
{
    return Changed([](ComparisonInputs& c) {
        c.FedIncomeNow = Rate(99.99L);
        c.FedCapGainsNow = c.StateCapGainsNow = Rate(-9.99L);
    });
}

// A federal income rate of 10 % now and gains credited over 99 years: the saving starts small,
// so the Roth IRA leads at first, but the credited side fund overtakes it.
AnalysisInputs RothLeadsEarly()
{
    return Changed(
        [](ComparisonInputs& c) {
            c.FedIncomeNow = Rate(10);
            c.FedCapGainsNow = c.StateCapGainsNow = Rate(-9.99L);
        },
        WithAges(0, 99));
}

// Income rates of -9.99 % now: the saving is a payment, and the side funds are debts.
AnalysisInputs NegativeRatesNow()
{
    return Changed([](ComparisonInputs& c) { c.FedIncomeNow = c.StateIncomeNow = Rate(-9.99L); });
}

// ... and gains credited too: the debt taxed every year grows fastest.
AnalysisInputs NegativeRatesNowAndGainsCredited()
{
    return Changed([](ComparisonInputs& c) { c.FedCapGainsNow = c.StateCapGainsNow = Rate(-9.99L); },
                   NegativeRatesNow());
}

// ... and no capital gains: both invested side funds are the same debt.
AnalysisInputs NegativeRatesNowWithoutGains()
{
    return Changed([](ComparisonInputs& c) { c.CapGainsROI = 0; }, NegativeRatesNow());
}

AnalysisInputs NoTaxAtAll()
{
    AnalysisInputs in = Changed([](ComparisonInputs& c) {
        c.FedIncomeNow = c.FedIncomeRet = c.FedCapGainsNow = c.StateIncomeNow = c.StateIncomeRet = c.StateCapGainsNow =
            0;
    });
    in.FedCapGainsRet = in.StateCapGainsRet = 0;
    return in;
}

struct WorkedCase {
    const char* name;
    AnalysisInputs in;
    Contributions mode;
    // The summary: money as shown, percents as shown.
    double roth, ordinary;
    Leader ahead;
    double difference, percentOfSmaller;
    BreakEvenKind kind;
    double combined, federal;
    // The side fund taxed every year and gains deferred, the deferred comparable value and
    // break-even, the cash value alone.
    double taxedFund, deferredFund, deferredComparable, deferredCombined, spent;
    SideFund lowest;
    std::optional<std::int32_t> rothAheadFrom;
};

constexpr auto kOnce = Contributions::Once;
constexpr auto kEveryYear = Contributions::EveryYear;
constexpr auto kWithin = BreakEvenKind::Within;
constexpr auto kRothAtAny = BreakEvenKind::RothAtAnyFederalRate;
constexpr auto kOrdinaryAtAny = BreakEvenKind::OrdinaryAtAnyFederalRate;
constexpr std::optional<std::int32_t> kNever;

TEST(AnalysisContributions, WorkedExamples)
{
    // clang-format off
    const WorkedCase cases[] = {
        {"defaults, once", Defaults(), kOnce, 171699.75, 140813.98, Leader::Roth, 30885.77, 21.93,
         kWithin, 12.89, 9.26, 22135.11, 42073.90, 160752.77, 24.50, 118678.87, SideFund::SavingSpent, 42},
        // $2,000 at each of the ages 35 to 64.
        {"defaults, every year", Defaults(), kEveryYear, 1230323.22, 1052201.79, Leader::Roth, 178121.43, 16.93,
         kWithin, 16.40, 12.92, 201802.38, 318145.26, 1168544.67, 25.86, 850399.41, SideFund::SavingSpent, 45},
        // One year: the single contribution; the ordinary IRA leads at the only age there is.
        {"one year, every year", WithAges(64, 65), kEveryYear, 2320.00, 2466.09, Leader::Ordinary, 146.09, 6.30,
         kWithin, 37.18, 34.56, 862.51, 862.51, 2466.09, 37.18, 1603.58, SideFund::SavingSpent, kNever},
        // The whole span the ages allow.
        {"99 years, once", WithAges(0, 99), kOnce, 4812502067.89, 3376322708.22, Leader::Roth, 1436179359.67, 42.54,
         kRothAtAny, 1.04, -3.09, 49921278.89, 728568963.35, 4054970392.68, 15.14, 3326401429.32,
         SideFund::SavingSpent, 7},
        {"99 years, every year", WithAges(0, 99), kEveryYear, 34890625492.18, 24587946757.46, Leader::Roth,
         10302678734.73, 41.90, kRothAtAny, 1.35, -2.76, 471546417.26, 5521796859.74, 29638197199.94, 15.83,
         24116400340.20, SideFund::SavingSpent, 10},
        // Break-evens beyond both ends of the federal rates; the Roth IRA leads from the first age.
        {"state rate at retirement 30 %", StateRateAtRetirement30(), kEveryYear, 1230323.22, 821885.28, Leader::Roth,
         408437.93, 49.70, kRothAtAny, 16.40, -19.43, 201802.38, 318145.26, 938228.16, 25.86, 620082.90,
         SideFund::SavingSpent, 36},
        {"gains credited", GainsCredited(), kEveryYear, 1230323.22, 2278629.92, Leader::Ordinary, 1048306.71, 85.21,
         kOrdinaryAtAny, 116.09, 116.76, 1428230.52, 621495.72, 1471895.12, 50.51, 850399.41,
         SideFund::SavingSpent, kNever},
        // The Roth IRA leads at every retirement age up to 38 (once) or 43 (every year), then
        // falls behind for good: no age from which it leads.
        {"the Roth leads early, once", RothLeadsEarly(), kOnce, 4812502067.89, 8808234192.98, Leader::Ordinary,
         3995732125.09, 83.03, kOrdinaryAtAny, 113.91, 114.49, 5481832763.65, 405106272.83, 3731507702.15, 8.42,
         3326401429.32, SideFund::SavingSpent, kNever},
        {"the Roth leads early, every year", RothLeadsEarly(), kEveryYear, 34890625492.18, 59202236091.81,
         Leader::Ordinary, 24311610599.63, 69.68, kOrdinaryAtAny, 100.56, 100.58, 35085835751.61, 2982121939.83,
         27098522280.03, 8.55, 24116400340.20, SideFund::SavingSpent, kNever},
        // With debts for side funds the spent saving is no longer the lowest.
        {"negative rates now", NegativeRatesNow(), kEveryYear, 1230323.22, 710263.06, Leader::Roth, 520060.15, 73.22,
         kRothAtAny, -11.39, -16.03, -140136.34, -280459.36, 569940.04, -22.80, 850399.41, SideFund::GainsDeferred,
         36},
        {"negative rates now, gains credited", NegativeRatesNowAndGainsCredited(), kEveryYear, 1230323.22, 347450.31,
         Leader::Roth, 882872.90, 254.10, kRothAtAny, -40.88, -46.75, -502949.09, -280459.36, 569940.04, -22.80,
         850399.41, SideFund::TaxedEveryYear, 36},
        // The same cents: the first of the tied treatments.
        {"negative rates now, no gains", NegativeRatesNowWithoutGains(), kEveryYear, 82758.88, 38639.97, Leader::Roth,
         44118.91, 114.18, kRothAtAny, -22.43, -27.53, -18562.97, -18562.97, 38639.97, -22.43, 57202.94,
         SideFund::TaxedEveryYear, 36},
        {"no tax at all", NoTaxAtAll(), kEveryYear, 1230323.22, 1230323.22, Leader::Equal, 0, 0, kWithin, 0, 0, 0, 0,
         1230323.22, 0, 1230323.22, SideFund::TaxedEveryYear, kNever},
    };
    // clang-format on
    for (const auto& c : cases) {
        const analysis::Analysis a = analysis::Analyse(c.in, c.mode);
        const std::string name = c.name;
        ASSERT_EQ(a.Nothing, analysis::NothingToCompare::No) << name;
        ExpectShowsCents(a.Results.RothComparableValue, c.roth, name + ": Roth");
        ExpectShowsCents(a.Results.ComparableValue, c.ordinary, name + ": ordinary");
        EXPECT_EQ(a.Verdict.Ahead, c.ahead) << name;
        ExpectShowsCents(a.Verdict.Difference, c.difference, name + ": difference");
        ASSERT_TRUE(a.Verdict.HasFraction) << name;
        ExpectShowsPercent(a.Verdict.FractionOfSmaller, c.percentOfSmaller, name + ": percent");

        const analysis::Treatment& taxed = a.Treatments[0];
        EXPECT_EQ(taxed.BreakEven.Kind, c.kind) << name;
        ExpectShowsPercent(taxed.BreakEven.Combined, c.combined, name + ": r*");
        ExpectShowsPercent(taxed.BreakEven.Federal, c.federal, name + ": f*");
        ExpectShowsCents(taxed.SideFundValue, c.taxedFund, name + ": taxed fund");
        EXPECT_TRUE(SameBits(taxed.OrdinaryComparable, a.Results.ComparableValue)) << name;

        const analysis::Treatment& deferred = a.Treatments[1];
        ExpectShowsCents(deferred.SideFundValue, c.deferredFund, name + ": deferred fund");
        ExpectShowsCents(deferred.OrdinaryComparable, c.deferredComparable, name + ": deferred comparable");
        ExpectShowsPercent(deferred.BreakEven.Combined, c.deferredCombined, name + ": deferred r*");

        ExpectShowsCents(a.Treatments[2].OrdinaryComparable, c.spent, name + ": spent");
        EXPECT_EQ(a.Lowest, c.lowest) << name;
        EXPECT_EQ(a.RothAheadFromAge, c.rothAheadFrom) << name;
    }
}

TEST(AnalysisContributions, AgesAndAmountsPaidIn)
{
    struct Case {
        std::int32_t now, retire;
        Contributions mode;
        std::int32_t firstAge, lastAge;  // of the contributions
    };
    const Case cases[] = {
        {35, 65, kOnce, 35, 35},    {35, 65, kEveryYear, 35, 64}, {64, 65, kEveryYear, 64, 64},
        {0, 99, kEveryYear, 0, 98}, {0, 99, kOnce, 0, 0},
    };
    for (const auto& c : cases) {
        const analysis::Analysis a = analysis::Analyse(WithAges(c.now, c.retire), c.mode);
        EXPECT_EQ(a.Mode, c.mode);
        std::vector<std::int32_t> ages;
        for (std::int32_t age = c.firstAge; age <= c.lastAge; ++age)
            ages.push_back(age);
        EXPECT_EQ(a.ContributionAges, ages) << c.now << "/" << c.retire;
        // Whole amounts of money add up exactly.
        const double paidIn = 2000.0 * static_cast<double>(ages.size());
        EXPECT_EQ(a.Results.Amount, paidIn);
        EXPECT_EQ(a.Results.RothAmount, paidIn);
        // A row for each retirement age after now, whatever is paid in.
        ASSERT_EQ(a.Years.size(), static_cast<std::size_t>(c.retire - c.now));
        for (std::size_t i = 0; i < a.Years.size(); ++i)
            EXPECT_EQ(a.Years[i].Age, c.now + 1 + static_cast<std::int32_t>(i));
        // The Roth IRA pays no tax and has no side fund, in sums too.
        EXPECT_EQ(a.Results.RothTaxLiability, 0.0);
        EXPECT_EQ(a.Results.RothTaxSavings, 0.0);
        EXPECT_EQ(a.Results.RothSavingsEarnings, 0.0);
        EXPECT_TRUE(SameBits(a.Results.RothCashValue, a.Results.RothTotal));
        EXPECT_TRUE(SameBits(a.Results.RothComparableValue, a.Results.RothTotal));
    }
}

// Every sum against the contributions it adds, each analysed on its own (the contribution made
// at age c as a single contribution from age c), added up here in plain double and in the
// other order.
TEST(AnalysisContributions, EachSumIsTheContributionsItAdds)
{
    const AnalysisInputs inputs[] = {Defaults(), WithAges(0, 99), WithAges(60, 65), NegativeRatesNow(),
                                     GainsCredited()};
    for (const AnalysisInputs& in : inputs) {
        const analysis::Analysis every = analysis::Analyse(in, kEveryYear);
        const std::string name = std::to_string(in.Comparison.AgeNow) + "/" + std::to_string(in.Comparison.RetireAge);
        std::array<double, 16> results{};
        double deferredFund = 0;
        std::array<double, analysis::kAcrossRatesMaxPercent + 1> ordinaryAt{};
        for (std::int32_t age : every.ContributionAges) {
            AnalysisInputs single = in;
            single.Comparison.AgeNow = age;
            const analysis::Analysis once = analysis::Analyse(single, kOnce);
            const auto values = std::bit_cast<std::array<double, 16>>(once.Results);
            for (std::size_t i = 0; i < values.size(); ++i)
                results[i] += values[i];
            deferredFund += once.Treatments[1].SideFundValue;
            for (std::size_t p = 0; p < ordinaryAt.size(); ++p)
                ordinaryAt[p] += once.AcrossRates[p].Ordinary;
        }
        // Up to 99 terms of like sign (apart from the debts' rows, of like sign among themselves).
        const auto near = [](double sum, double added) { return std::fabs(sum - added) <= 1e-13 * std::fabs(added); };
        const auto summed = std::bit_cast<std::array<double, 16>>(every.Results);
        for (std::size_t i = 0; i < summed.size(); ++i)
            EXPECT_TRUE(near(summed[i], results[i]))
                << name << " result " << i << ": " << summed[i] << " against " << results[i];
        EXPECT_TRUE(near(every.Treatments[1].SideFundValue, deferredFund)) << name;
        for (std::size_t p = 0; p < ordinaryAt.size(); ++p) {
            EXPECT_TRUE(near(every.AcrossRates[p].Ordinary, ordinaryAt[p])) << name << " at " << p << " %";
            EXPECT_TRUE(SameBits(every.AcrossRates[p].Roth, every.Results.RothComparableValue)) << name;
        }
        // The break-even is the summed side fund over the summed total.
        EXPECT_NEAR(every.Treatments[0].BreakEven.Combined, (results[5] + results[6]) / results[2],
                    1e-13 * std::fabs(every.Treatments[0].BreakEven.Combined))
            << name;
    }
}

// At each age of the year by year page, the contributions made so far are what they would be
// if one retired at that age: the row is the summary of that earlier retirement, in both modes.
TEST(AnalysisContributions, EachYearIsTheSummaryOfRetiringThen)
{
    for (const auto mode : {kOnce, kEveryYear})
        for (const AnalysisInputs& in : {Defaults(), NegativeRatesNow()}) {
            const analysis::Analysis a = analysis::Analyse(in, mode);
            for (const analysis::YearRow& row : a.Years) {
                AnalysisInputs earlier = in;
                earlier.Comparison.RetireAge = row.Age;
                const analysis::Analysis then = analysis::Analyse(earlier, mode);
                EXPECT_TRUE(SameBits(row.IraTotal, then.Results.Total)) << row.Age;
                EXPECT_TRUE(SameBits(row.Tax, then.Results.TaxLiability)) << row.Age;
                EXPECT_TRUE(SameBits(row.SideFund, then.Treatments[0].SideFundValue)) << row.Age;
                EXPECT_TRUE(SameBits(row.OrdinaryComparable, then.Results.ComparableValue)) << row.Age;
                EXPECT_TRUE(SameBits(row.RothTotal, then.Results.RothComparableValue)) << row.Age;
            }
        }
}

// A single contribution a year before retirement is the same contribution paid every year.
TEST(AnalysisContributions, OneYearEveryYearIsTheSingleContribution)
{
    for (const AnalysisInputs& base : {Defaults(), NegativeRatesNow(), GainsCredited()}) {
        AnalysisInputs in = base;
        in.Comparison.AgeNow = in.Comparison.RetireAge - 1;
        const analysis::Analysis once = analysis::Analyse(in, kOnce);
        const analysis::Analysis every = analysis::Analyse(in, kEveryYear);
        const std::vector<double> a = fixtures::AllFigures(once), b = fixtures::AllFigures(every);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(SameBits(a[i], b[i])) << "figure " << i << ": " << a[i] << " against " << b[i];
        EXPECT_EQ(once.ContributionAges, every.ContributionAges);
        EXPECT_EQ(once.Lowest, every.Lowest);
        EXPECT_EQ(once.RothAheadFromAge, every.RothAheadFromAge);
    }
}

// The age from which the Roth IRA leads, read off the year rows: it leads there and at every
// later row, and not at the row before. Over federal rates at retirement that move it through
// the span, in both modes.
TEST(AnalysisContributions, TheRothLeadsFromThatAgeOn)
{
    const auto roth = [](const analysis::YearRow& row) {
        return analysis::JudgeComparableValues(row.OrdinaryComparable, row.RothTotal).Ahead == Leader::Roth;
    };
    int found = 0, none = 0;
    for (const auto mode : {kOnce, kEveryYear})
        for (int percent = 0; percent <= 50; percent += 5)
            for (const AnalysisInputs& base : {Defaults(), RothLeadsEarly()}) {
                AnalysisInputs in = base;
                in.Comparison.FedIncomeRet = Rate(percent);
                const analysis::Analysis a = analysis::Analyse(in, mode);
                const std::string name = std::to_string(percent) + " %";
                if (!a.RothAheadFromAge) {
                    ++none;
                    EXPECT_FALSE(roth(a.Years.back())) << name;
                    continue;
                }
                ++found;
                for (const analysis::YearRow& row : a.Years) {
                    if (row.Age >= *a.RothAheadFromAge) {
                        EXPECT_TRUE(roth(row)) << name << " age " << row.Age;
                    }
                }
                if (*a.RothAheadFromAge > a.Years.front().Age) {
                    const auto before = static_cast<std::size_t>(*a.RothAheadFromAge - a.Years.front().Age - 1);
                    EXPECT_FALSE(roth(a.Years[before])) << name;
                }
            }
    // The rates reach both answers, so neither branch above goes unchecked.
    EXPECT_GT(found, 0);
    EXPECT_GT(none, 0);
}

}  // namespace
