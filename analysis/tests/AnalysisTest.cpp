// Analyse: the verdict, the break-even rate, the three treatments of the side fund and the two
// series, checked against the worked example of the default inputs, figures worked by hand and
// the comparison itself.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnalysisFixtures.h"
#include "analysis/Analysis.h"

namespace {

using analysis::AnalysisInputs;
using analysis::BreakEvenKind;
using analysis::Leader;
using analysis::SideFund;

using fixtures::Bits;
using fixtures::Defaults;
using fixtures::ExpectShowsCents;
using fixtures::ExpectShowsPercent;
using fixtures::Rate;
using fixtures::SameBits;
using fixtures::WithAges;

using fixtures::AllFigures;

TEST(AnalysisWorkedExample, DefaultInputs)
{
    const analysis::Analysis a = analysis::Analyse(Defaults());
    // The Roth IRA, by $30,885.77 (21.93 %).
    EXPECT_EQ(a.Verdict.Ahead, Leader::Roth);
    ExpectShowsCents(a.Verdict.Difference, 30885.77, "Difference");
    ASSERT_TRUE(a.Verdict.HasFraction);
    ExpectShowsPercent(a.Verdict.FractionOfSmaller, 21.93, "FractionOfSmaller");

    const auto& taxed = a.Treatments[0];
    EXPECT_EQ(taxed.Kind, SideFund::TaxedEveryYear);
    EXPECT_EQ(taxed.OrdinaryComparable, a.Results.ComparableValue);
    ExpectShowsCents(taxed.SideFundValue, 22135.11, "taxed side fund");
    ExpectShowsCents(taxed.DifferenceToRoth, -30885.77, "taxed difference");
    EXPECT_EQ(taxed.BreakEven.Kind, BreakEvenKind::Within);
    ExpectShowsPercent(taxed.BreakEven.Combined, 12.89, "r*");
    ExpectShowsPercent(taxed.BreakEven.Federal, 9.26, "f*");
    ExpectShowsPercent(taxed.BreakEven.FederalGap, 18.74, "gap");

    const auto& deferred = a.Treatments[1];
    EXPECT_EQ(deferred.Kind, SideFund::GainsDeferred);
    ExpectShowsCents(deferred.OrdinaryComparable, 160752.77, "deferred comparable");
    ExpectShowsCents(deferred.DifferenceToRoth, -10946.98, "deferred difference");
    EXPECT_EQ(deferred.BreakEven.Kind, BreakEvenKind::Within);
    ExpectShowsPercent(deferred.BreakEven.Combined, 24.50, "deferred r*");
    ExpectShowsPercent(deferred.BreakEven.Federal, 21.36, "deferred f*");

    // Spent, the saving leaves the cash value, which loses at any federal rate above the
    // state's own share: f* = -s / (1 - s) = -4.17 %.
    const auto& spent = a.Treatments[2];
    EXPECT_EQ(spent.Kind, SideFund::SavingSpent);
    EXPECT_EQ(spent.SideFundValue, 0.0);
    EXPECT_EQ(spent.OrdinaryComparable, a.Results.CashValue);
    ExpectShowsCents(spent.DifferenceToRoth, -53020.88, "spent difference");
    EXPECT_EQ(spent.BreakEven.Kind, BreakEvenKind::RothAtAnyFederalRate);
    ExpectShowsPercent(spent.BreakEven.Federal, -4.17, "spent f*");

    ASSERT_EQ(a.AcrossRates.size(), 51u);
    ASSERT_EQ(a.Years.size(), 30u);
    EXPECT_EQ(a.Years.front().Age, 36);
    EXPECT_EQ(a.Years.back().Age, 65);
    ExpectShowsCents(a.Years.front().OrdinaryComparable, 2466.09, "first year");
}

// At the break-even federal rate the comparison itself finds both accounts equal: the
// ordinary IRA's comparable value is linear in r, and r* is where the line meets the Roth's.
TEST(AnalysisBreakEven, TheComparisonAgreesAtTheBreakEvenRate)
{
    for (auto [now, retire] : {std::pair{35, 65}, std::pair{60, 65}, std::pair{64, 65}, std::pair{50, 65}}) {
        AnalysisInputs in = WithAges(now, retire);
        const analysis::Analysis a = analysis::Analyse(in);
        ASSERT_EQ(a.Treatments[0].BreakEven.Kind, BreakEvenKind::Within) << now << "/" << retire;
        in.Comparison.FedIncomeRet = a.Treatments[0].BreakEven.Federal;
        const ComparisonResults atBreakEven = ComputeComparison(in.Comparison);
        EXPECT_NEAR(atBreakEven.ComparableValue / atBreakEven.RothComparableValue, 1.0, 1e-13) << now << "/" << retire;
    }
}

struct BreakEvenCase {
    const char* name;
    double sideFund, total, state, federal;
    BreakEvenKind kind;
    double combined, breakEvenFederal;
};

TEST(AnalysisBreakEven, KindsOnBothSidesOfTheFields)
{
    const BreakEvenCase cases[] = {
        {"defaults", 22135.114506, 171699.753818, 0.04, 0.28, BreakEvenKind::Within, 0.128918, 0.092622},
        // r* below the state rate: even a federal rate of 0 taxes the IRA more than the fund makes up.
        {"below the state rate", 1000, 100000, 0.05, 0.28, BreakEvenKind::RothAtAnyFederalRate, 0.01, -0.04 / 0.95},
        // r* = s exactly: a federal rate of 0 is the break-even.
        {"at a federal rate of 0", 5000, 100000, 0.05, 0.28, BreakEvenKind::Within, 0.05, 0.0},
        // A side fund larger than the whole IRA: no tax rate of 100 % or less catches up.
        {"above 99.99 %", 771.20, 23.30, 0.04, 0.28, BreakEvenKind::OrdinaryAtAnyFederalRate, 771.20 / 23.30,
         (771.20 / 23.30 - 0.04) / 0.96},
        // Just above 99.99 %: with no state tax, r* = f*.
        {"just above 99.99 %", 99995, 100000, 0, 0.28, BreakEvenKind::OrdinaryAtAnyFederalRate, 0.99995, 0.99995},
        {"exactly 99.99 %", 9999, 10000, 0, 0.28, BreakEvenKind::Within, 0.9999, 0.9999},
        // A negative state rate lets a positive f* come from r* = 0.
        {"negative state rate", 0, 1000, -0.0999, 0.28, BreakEvenKind::Within, 0, 0.0999 / 1.0999},
    };
    for (const auto& c : cases) {
        const analysis::BreakEven b = analysis::FindBreakEven(c.sideFund, c.total, c.state, c.federal);
        EXPECT_EQ(b.Kind, c.kind) << c.name;
        EXPECT_NEAR(b.Combined, c.combined, 1e-6) << c.name;
        EXPECT_NEAR(b.Federal, c.breakEvenFederal, 1e-6) << c.name;
        EXPECT_NEAR(b.FederalGap, c.federal - c.breakEvenFederal, 1e-6) << c.name;
    }
    // Nothing to meet without a positive total; the figures stay zero, not NaN.
    for (double total : {0.0, -0.0, -171699.75}) {
        const analysis::BreakEven b = analysis::FindBreakEven(22135.11, total, 0.04, 0.28);
        EXPECT_EQ(b.Kind, BreakEvenKind::None) << total;
        EXPECT_EQ(b.Combined, 0.0);
        EXPECT_EQ(b.Federal, 0.0);
        EXPECT_EQ(b.FederalGap, 0.0);
    }
}

TEST(AnalysisVerdict, EqualMeansTheSameCent)
{
    struct Case {
        double ordinary, roth;
        Leader ahead;
    };
    const Case cases[] = {
        {100.001, 100.004, Leader::Equal},  // both show 100.00
        {100.004, 100.006, Leader::Roth},   // 100.00 against 100.01, though 0.002 apart
        {100.0051, 100.0049, Leader::Ordinary}, {-0.004, 0.004, Leader::Equal},  // both round to no cent at all
        {-5.0, -7.5, Leader::Ordinary},         {0.0, 0.0, Leader::Equal},
    };
    for (const auto& c : cases) {
        const analysis::Verdict v = analysis::JudgeComparableValues(c.ordinary, c.roth);
        EXPECT_EQ(v.Ahead, c.ahead) << c.ordinary << " / " << c.roth;
        EXPECT_NEAR(v.Difference, std::fabs(c.roth - c.ordinary), 1e-12);
        EXPECT_GE(v.Difference, 0.0);
    }
}

TEST(AnalysisVerdict, NoShareOfASmallerValueBelowOneCent)
{
    struct Case {
        double ordinary, roth;
        bool hasFraction;
        double fraction;
    };
    const Case cases[] = {
        {100, 150, true, 0.5}, {150, 100, true, 0.5}, {0.01, 1, true, 99},
        {0.004, 1, false, 0},  // shows as zero money: a share of it means nothing
        {0, 1, false, 0},      {-1, 1, false, 0},     {-2, -1, false, 0},
    };
    for (const auto& c : cases) {
        const analysis::Verdict v = analysis::JudgeComparableValues(c.ordinary, c.roth);
        EXPECT_EQ(v.HasFraction, c.hasFraction) << c.ordinary << " / " << c.roth;
        EXPECT_NEAR(v.FractionOfSmaller, c.fraction, 1e-12) << c.ordinary << " / " << c.roth;
    }
}

// The worked cases of the comparison's edges, seen through the analysis.
struct EdgeCase {
    const char* name;
    AnalysisInputs in;
    Leader ahead;
    double difference;  // as shown, in money
    bool hasFraction;
    double percent;  // of the smaller value, as shown
    BreakEvenKind kind;
    std::size_t years;
};

AnalysisInputs AllRatesZero()
{
    AnalysisInputs in = Defaults();
    ComparisonInputs& c = in.Comparison;
    c.FedIncomeNow = c.FedIncomeRet = c.FedCapGainsNow = c.StateIncomeNow = c.StateIncomeRet = c.StateCapGainsNow = 0;
    in.FedCapGainsRet = in.StateCapGainsRet = 0;
    return in;
}

TEST(AnalysisEdgeCases, VerdictBreakEvenAndYears)
{
    const EdgeCase cases[] = {
        // One year: a side fund of 771.20 + 107.968 x 0.76 + 15.424 x 0.60 = 862.51008 and
        // a cash value of 2320 - 716.416, so $2,466.09 against $2,320.00.
        {"one year", WithAges(64, 65), Leader::Ordinary, 146.09, true, 6.30, BreakEvenKind::Within, 1},
        // No tax at all: both come to the total.
        {"all rates zero", AllRatesZero(), Leader::Equal, 0, true, 0, BreakEvenKind::Within, 30},
    };
    for (const auto& c : cases) {
        const analysis::Analysis a = analysis::Analyse(c.in);
        EXPECT_EQ(a.Nothing, analysis::NothingToCompare::No) << c.name;
        EXPECT_EQ(a.Verdict.Ahead, c.ahead) << c.name;
        ExpectShowsCents(a.Verdict.Difference, c.difference, c.name);
        EXPECT_EQ(a.Verdict.HasFraction, c.hasFraction) << c.name;
        ExpectShowsPercent(a.Verdict.FractionOfSmaller, c.percent, c.name);
        EXPECT_EQ(a.Treatments[0].BreakEven.Kind, c.kind) << c.name;
        EXPECT_EQ(a.Years.size(), c.years) << c.name;
        EXPECT_EQ(a.AcrossRates.size(), 51u) << c.name;
    }
}

// Nothing grows without a year, and nothing is paid in without an amount: the window's figures
// stay, and nothing else is there to show, in either mode.
TEST(AnalysisNothingToCompare, NoYearOrNoAmount)
{
    using analysis::NothingToCompare;
    struct Case {
        const char* name;
        AnalysisInputs in;
        NothingToCompare nothing;
        double comparable, roth;  // the panels' figures, as shown
    };
    const auto withAmount = [](std::int32_t now, std::int32_t retire, double amount) {
        AnalysisInputs in = WithAges(now, retire);
        in.Comparison.Amount = amount;
        return in;
    };
    const Case cases[] = {
        // No year: the saving of now on top of the untaxed 2000 less its tax at retirement.
        {"equal ages", WithAges(65, 65), NothingToCompare::RetirementNotAfterNow, 2153.60, 2000.00},
        // Thirty years backwards: 2000 / 1.16^30 = 23.30, less 30.88 % tax, plus the saving of
        // now (771.20), which no year grows.
        {"retirement before now", WithAges(65, 35), NothingToCompare::RetirementNotAfterNow, 787.30, 23.30},
        // Both at once: the ages are named.
        {"both", withAmount(65, 35, 0), NothingToCompare::RetirementNotAfterNow, 0, 0},
        {"zero amount", withAmount(35, 65, 0), NothingToCompare::AmountNotPositive, 0, 0},
        {"negative zero amount", withAmount(35, 65, -0.0), NothingToCompare::AmountNotPositive, 0, 0},
        {"negative amount", withAmount(35, 65, -2000), NothingToCompare::AmountNotPositive, -140813.98, -171699.75},
        {"a cent below zero", withAmount(64, 65, -0.01), NothingToCompare::AmountNotPositive, -0.01, -0.01},
    };
    for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear})
        for (const auto& c : cases) {
            const analysis::Analysis a = analysis::Analyse(c.in, mode);
            EXPECT_EQ(a.Mode, mode) << c.name;
            EXPECT_EQ(a.Nothing, c.nothing) << c.name;
            const ComparisonResults window = ComputeComparison(c.in.Comparison);
            EXPECT_EQ(Bits(a.Results), Bits(window)) << c.name;
            ExpectShowsCents(a.Results.ComparableValue, c.comparable, c.name);
            ExpectShowsCents(a.Results.RothComparableValue, c.roth, c.name);
            EXPECT_EQ(a.Verdict.Ahead, Leader::Equal) << c.name;
            EXPECT_EQ(a.Verdict.Difference, 0.0) << c.name;
            for (const auto& t : a.Treatments) {
                EXPECT_EQ(t.BreakEven.Kind, BreakEvenKind::None) << c.name;
                EXPECT_EQ(t.OrdinaryComparable, 0.0) << c.name;
            }
            EXPECT_TRUE(a.AcrossRates.empty()) << c.name;
            EXPECT_TRUE(a.Years.empty()) << c.name;
            EXPECT_TRUE(a.ContributionAges.empty()) << c.name;
            EXPECT_FALSE(a.RothAheadFromAge) << c.name;
        }
}

TEST(AnalysisEdgeCases, AllRatesZeroMakeEveryTreatmentTheRoth)
{
    const analysis::Analysis a = analysis::Analyse(AllRatesZero());
    for (const auto& t : a.Treatments) {
        EXPECT_EQ(t.SideFundValue, 0.0);
        EXPECT_EQ(t.OrdinaryComparable, a.Results.RothComparableValue);
        EXPECT_EQ(t.DifferenceToRoth, 0.0);
        EXPECT_EQ(t.BreakEven.Combined, 0.0);
        EXPECT_EQ(t.BreakEven.Federal, 0.0);
    }
    for (const auto& p : a.AcrossRates)
        EXPECT_LE(p.Ordinary, p.Roth) << p.FederalRetPercent;
}

// Every rate of the ten rate fields at either end of its mask, the ages 00/99 either way and
// 00/00, the amount at either end and at one cent: nothing in the whole analysis is NaN or
// infinite.
TEST(AnalysisEdgeCases, WidestInputsStayFinite)
{
    const double low = Rate(-9.99L), high = Rate(99.99L);
    const std::pair<std::int32_t, std::int32_t> ages[] = {{0, 99}, {99, 0}, {0, 0}};
    const double amounts[] = {99999999999.99, -99999999999.99, 0.01};
    enum Group {
        kIncomeNow,
        kFedIncomeRet,
        kStateIncomeRet,
        kCapGainsNow,
        kCapGainsRet,
        kCapGainsROI,
        kDividendROI,
        kGroups
    };
    for (unsigned corner = 0; corner < (1u << kGroups); ++corner) {
        const auto rate = [&](Group group) { return corner & (1u << group) ? high : low; };
        for (auto [now, retire] : ages)
            for (double amount : amounts) {
                AnalysisInputs in;
                in.Comparison = {rate(kIncomeNow),
                                 rate(kFedIncomeRet),
                                 rate(kCapGainsNow),
                                 rate(kIncomeNow),
                                 rate(kStateIncomeRet),
                                 rate(kCapGainsNow),
                                 now,
                                 retire,
                                 rate(kCapGainsROI),
                                 rate(kDividendROI),
                                 amount};
                in.FedCapGainsRet = rate(kCapGainsRet);
                in.StateCapGainsRet = rate(kCapGainsRet);
                const analysis::Analysis a = analysis::Analyse(in);
                bool finite = true;
                for (double v : AllFigures(a))
                    finite = finite && std::isfinite(v);
                ASSERT_TRUE(finite) << "corner " << corner << " ages " << now << "/" << retire << " amount " << amount;
            }
    }
}

// The deferred fund worked by hand in decimals, one and two years before retirement: the
// yearly dividend tax at the income rates now (36 % + 4 %), the gains taxed once at the
// capital gains rates at retirement.
TEST(AnalysisGainsDeferred, HandWorkedYears)
{
    struct Case {
        const char* name;
        std::int32_t years;
        double fedCapGainsRet, stateCapGainsRet;
        double fund;
    };
    // TaxSavings 771.20.
    // Year 1: gains 107.968, dividends 15.424, dividend tax 6.1696; balance 888.4224,
    //         basis 780.4544, gain 107.968.
    // Year 2: gains 124.379136, dividends 17.768448, dividend tax 7.1073792; balance
    //         1023.4626048, basis 791.1154688, gain 232.347136.
    const Case cases[] = {
        // 24 % of 107.968 = 25.91232: the window's own first year, whose gains pay the same rates.
        {"one year, 20 % + 4 %", 1, 0.20, 0.04, 888.4224 - 25.91232},
        {"one year, 15 % + 0 %", 1, 0.15, 0.0, 888.4224 - 16.1952},
        {"two years, 20 % + 4 %", 2, 0.20, 0.04, 1023.4626048 - 55.76331264},
        {"two years, 15 % + 0 %", 2, 0.15, 0.0, 1023.4626048 - 34.8520704},
        // A rate of 0 at retirement leaves the whole balance.
        {"two years, no tax at retirement", 2, 0.0, 0.0, 1023.4626048},
    };
    for (const auto& c : cases) {
        AnalysisInputs in = WithAges(65 - c.years, 65);
        in.FedCapGainsRet = c.fedCapGainsRet;
        in.StateCapGainsRet = c.stateCapGainsRet;
        const analysis::Analysis a = analysis::Analyse(in);
        const auto& deferred = a.Treatments[1];
        EXPECT_NEAR(deferred.SideFundValue, c.fund, 1e-9) << c.name;
        EXPECT_EQ(deferred.OrdinaryComparable,
                  static_cast<double>(static_cast<long double>(a.Results.CashValue) + deferred.SideFundValue))
            << c.name;
        EXPECT_NEAR(deferred.BreakEven.Combined, c.fund / a.Results.Total, 1e-15) << c.name;
    }
}

TEST(AnalysisGainsDeferred, ALossPaysNoTax)
{
    // Capital gains of -9.99 % a year and no dividends: the fund falls below its basis.
    AnalysisInputs in = WithAges(63, 65);
    in.Comparison.CapGainsROI = Rate(-9.99L);
    in.Comparison.DividendROI = 0;
    const analysis::Analysis a = analysis::Analyse(in);
    // 771.20 x 0.9001^2.
    EXPECT_NEAR(a.Treatments[1].SideFundValue, 771.20 * 0.9001 * 0.9001, 1e-9);
}

TEST(AnalysisGainsDeferred, DeferringBeatsTaxingEveryYear)
{
    // The same rates now and at retirement: only the timing differs, and deferral wins.
    for (auto [now, retire] : {std::pair{35, 65}, std::pair{0, 99}, std::pair{60, 65}}) {
        const analysis::Analysis a = analysis::Analyse(WithAges(now, retire));
        EXPECT_GT(a.Treatments[1].SideFundValue, a.Treatments[0].SideFundValue) << now << "/" << retire;
        EXPECT_GT(a.Treatments[1].BreakEven.Combined, a.Treatments[0].BreakEven.Combined);
    }
}

// The ordinary IRA's comparable value across federal retirement rates, worked from the rules
// (WorkedFigures.py), in both modes; the Roth IRA pays no tax and stays level.
TEST(AnalysisSeries, AcrossRatesWorkedAndLinear)
{
    struct Case {
        analysis::Contributions mode;
        double roth, at0, at10, at50;  // money as shown
        int firstRothAhead;            // the first whole rate above the break-even
    };
    const Case cases[] = {
        // f* = 9.26 %.
        {analysis::Contributions::Once, 171699.75, 186966.88, 170483.70, 104551.00, 10},
        // f* = 12.92 %.
        {analysis::Contributions::EveryYear, 1230323.22, 1382912.67, 1264801.64, 792357.52, 13},
    };
    for (const auto& c : cases) {
        const analysis::Analysis a = analysis::Analyse(Defaults(), c.mode);
        ASSERT_EQ(a.AcrossRates.size(), 51u);
        ExpectShowsCents(a.AcrossRates[0].Ordinary, c.at0, "at 0 %");
        ExpectShowsCents(a.AcrossRates[10].Ordinary, c.at10, "at 10 %");
        ExpectShowsCents(a.AcrossRates[50].Ordinary, c.at50, "at 50 %");
        // Each point of the federal rate takes (1 - 4 %) % of the IRA's total.
        const double step = a.Results.Total * 0.96 / 100;
        for (std::size_t k = 0; k < a.AcrossRates.size(); ++k) {
            const analysis::RatePoint& p = a.AcrossRates[k];
            EXPECT_EQ(p.FederalRetPercent, static_cast<double>(k));
            ExpectShowsCents(p.Roth, c.roth, "Roth");
            EXPECT_EQ(p.Ordinary < p.Roth, static_cast<int>(k) >= c.firstRothAhead) << k;
            if (k > 0) {
                EXPECT_NEAR(a.AcrossRates[k - 1].Ordinary - p.Ordinary, step, 1e-9 * step) << k;
            }
        }
        // The entered 28 % is the summary's own figure.
        EXPECT_TRUE(SameBits(a.AcrossRates[28].Ordinary, a.Results.ComparableValue));
    }
}

// Rows of the year by year page, worked from the rules (WorkedFigures.py): around the age from which the Roth IRA
// leads (42 for one contribution, 45 for every year) and at the ends.
TEST(AnalysisSeries, YearsWorked)
{
    struct Row {
        analysis::Contributions mode;
        std::int32_t age;
        double ira, tax, sideFund, ordinary;  // money as shown; the Roth IRA's is the IRA's total
    };
    const Row rows[] = {
        {analysis::Contributions::Once, 36, 2320.00, 716.42, 862.51, 2466.09},
        {analysis::Contributions::Once, 41, 4872.79, 1504.72, 1509.21, 4877.29},
        {analysis::Contributions::Once, 42, 5652.44, 1745.47, 1687.90, 5594.87},
        {analysis::Contributions::Once, 65, 171699.75, 53020.88, 22135.11, 140813.98},
        {analysis::Contributions::EveryYear, 36, 2320.00, 716.42, 862.51, 2466.09},
        {analysis::Contributions::EveryYear, 44, 40642.94, 12550.54, 12658.12, 40750.52},
        {analysis::Contributions::EveryYear, 45, 49465.81, 15275.04, 15019.35, 49210.12},
        {analysis::Contributions::EveryYear, 65, 1230323.22, 379923.81, 201802.38, 1052201.79},
    };
    for (const auto& r : rows) {
        const analysis::Analysis a = analysis::Analyse(Defaults(), r.mode);
        ASSERT_EQ(a.Years.size(), 30u);
        const analysis::YearRow& row = a.Years[static_cast<std::size_t>(r.age - 36)];
        const std::string name = std::to_string(r.age);
        EXPECT_EQ(row.Age, r.age);
        ExpectShowsCents(row.IraTotal, r.ira, name + ": IRA");
        ExpectShowsCents(row.Tax, r.tax, name + ": tax");
        ExpectShowsCents(row.SideFund, r.sideFund, name + ": side fund");
        ExpectShowsCents(row.OrdinaryComparable, r.ordinary, name + ": ordinary");
        ExpectShowsCents(row.RothTotal, r.ira, name + ": Roth");
    }
    // The last row is the summary, in both modes.
    for (const auto mode : {analysis::Contributions::Once, analysis::Contributions::EveryYear}) {
        const analysis::Analysis a = analysis::Analyse(Defaults(), mode);
        const analysis::YearRow& last = a.Years.back();
        EXPECT_TRUE(SameBits(last.IraTotal, a.Results.Total));
        EXPECT_TRUE(SameBits(last.Tax, a.Results.TaxLiability));
        EXPECT_TRUE(SameBits(last.SideFund, a.Treatments[0].SideFundValue));
        EXPECT_TRUE(SameBits(last.OrdinaryComparable, a.Results.ComparableValue));
        EXPECT_TRUE(SameBits(last.RothTotal, a.Results.RothTotal));
    }
}

}  // namespace
