// The rules for taking the money out before 59 1/2 or within five years, and the three ways of
// converting a balance: figures worked from their definitions in exact fractions, apart from
// the code (WithdrawalFigures.py beside this file), the break-even against the comparison at
// that rate, and every figure against the panels' own where the rules leave it alone.
#include <cmath>
#include <cstdint>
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
using analysis::ConversionWay;
using analysis::Leader;
using analysis::Request;

using fixtures::Defaults;
using fixtures::ExpectShowsCents;
using fixtures::ExpectShowsPercent;
using fixtures::Rate;
using fixtures::SameBits;
using fixtures::WithAges;

Request With(Contributions mode, bool fiveYearsMet = false, bool counted = true)
{
    Request r;
    r.Mode = mode;
    r.Rules.Counted = counted;
    r.Rules.FiveYearsMet = fiveYearsMet;
    return r;
}

AnalysisInputs Retiring(std::int32_t now, std::int32_t retire, long double fedRetPercent = 28)
{
    AnalysisInputs in = WithAges(now, retire);
    in.Comparison.FedIncomeRet = Rate(fedRetPercent);
    return in;
}

// A falling market: capital gains of -5 % a year and no dividends, so the Roth IRA earns
// nothing and pays nothing on the way out.
AnalysisInputs ALoss(std::int32_t now, std::int32_t retire)
{
    AnalysisInputs in = WithAges(now, retire);
    in.Comparison.CapGainsROI = Rate(-5);
    in.Comparison.DividendROI = 0;
    return in;
}

struct RulesCase {
    const char* name;
    AnalysisInputs inputs;
    Request request;
    double ordinary, roth;                  // with the rules
    double panelsOrdinary, panelsRoth;      // the panels' comparable values
    double difference;                      // with the rules
    double combined, federal;               // the break-even with the rules, percent
    std::optional<std::int32_t> aheadFrom;  // with the rules
};

TEST(WithdrawalRules, WorkedFigures)
{
    const Request once = With(Contributions::Once), every = With(Contributions::EveryYear);
    const RulesCase cases[] = {
        {"retirement 50", Retiring(35, 50), once, 15087.21, 11773.15, 16940.31, 18531.04, 3314.06, 196.58, 200.61, {}},
        {"age now 62, retirement 65: three years",
         Retiring(62, 65),
         once,
         3236.63,
         2775.38,
         3236.63,
         3121.79,
         461.24,
         53.94,
         52.02,
         {}},
        {"three years, a Roth IRA for five",
         Retiring(62, 65),
         With(Contributions::Once, true),
         3236.63,
         3121.79,
         3236.63,
         3121.79,
         114.83,
         34.56,
         31.83,
         {}},
        {"every year, retirement 50",
         Retiring(35, 50),
         every,
         102598.06,
         83119.35,
         114583.06,
         119850.05,
         19478.71,
         95.81,
         95.63,
         {}},
        {"defaults", Defaults(), once, 140813.98, 171699.75, 140813.98, 171699.75, 30885.77, 12.89, 9.26, 60},
        {"every year, defaults", Defaults(), every, 1052201.79, 1230323.22, 1052201.79, 1230323.22, 178121.43, 16.40,
         12.92, 60},
        {"retirement 59", Retiring(35, 59), once, 52974.48, 42481.14, 60021.77, 70472.83, 10493.34, 555.55, 574.53, {}},
        {"retirement 60", Retiring(35, 60), once, 69154.71, 81748.49, 69154.71, 81748.49, 12593.77, 15.47, 11.95, 60},
        {"exactly five years", Retiring(55, 60), once, 4252.95, 4200.68, 4252.95, 4200.68, 52.27, 32.12, 29.30, {}},
        {"four years", Retiring(56, 60), once, 3709.61, 3120.63, 3709.61, 3621.28, 588.98, 60.33, 58.68, {}},
        {"a loss, retirement 50", ALoss(35, 50), once, 979.11, 926.58, 1071.77, 926.58, 52.53, 36.55, 33.91, {}},
        {"a loss, three years", ALoss(62, 65), once, 1871.82, 1714.75, 1871.82, 1714.75, 157.07, 40.04, 37.54, {}},
        {"every year, four years from the first",
         Retiring(57, 61),
         every,
         12237.12,
         10594.95,
         12237.12,
         11754.27,
         1642.16,
         51.41,
         49.38,
         {}},
        {"every year, five years from the first",
         Retiring(57, 62),
         every,
         16490.07,
         15954.95,
         16490.07,
         15954.95,
         535.11,
         34.23,
         31.49,
         {}},
        // Ahead at 57 and 58, behind at 59 and 60, ahead from 61 (qualified) on.
        {"leads, falls behind, leads again", Retiring(56, 65, 37.5L), once, 6674.81, 7605.92, 6674.81, 7605.92, 931.11,
         27.76, 24.75, 61},
        {"rules left out, retirement 50", Retiring(35, 50), With(Contributions::Once, false, false), 16940.31, 18531.04,
         16940.31, 18531.04, 1590.73, 22.30, 19.06, 42},
    };
    for (const RulesCase& c : cases) {
        const analysis::Analysis a = analysis::Analyse(c.inputs, c.request);
        ExpectShowsCents(a.Years.back().Ordinary, c.ordinary, std::string(c.name) + ": ordinary");
        ExpectShowsCents(a.Years.back().Roth, c.roth, std::string(c.name) + ": Roth");
        ExpectShowsCents(a.Results.ComparableValue, c.panelsOrdinary, std::string(c.name) + ": panels' ordinary");
        ExpectShowsCents(a.Results.RothComparableValue, c.panelsRoth, std::string(c.name) + ": panels' Roth");
        const Leader ahead = std::round(c.ordinary * 100) > std::round(c.roth * 100)   ? Leader::Ordinary
                             : std::round(c.ordinary * 100) < std::round(c.roth * 100) ? Leader::Roth
                                                                                       : Leader::Equal;
        EXPECT_EQ(a.Verdict.Ahead, ahead) << c.name;
        ExpectShowsCents(a.Verdict.Difference, c.difference, std::string(c.name) + ": difference");
        ExpectShowsPercent(a.Treatments[0].BreakEven.Combined, c.combined, std::string(c.name) + ": r*");
        ExpectShowsPercent(a.Treatments[0].BreakEven.Federal, c.federal, std::string(c.name) + ": f*");
        EXPECT_EQ(a.RothAheadFromAge, c.aheadFrom) << c.name;
        EXPECT_EQ(a.RulesChangeFigures, c.ordinary != c.panelsOrdinary || c.roth != c.panelsRoth) << c.name;
        // The panels' own verdict is kept beside it, so that the two windows can be told apart.
        EXPECT_EQ(a.Panels.Verdict.Ahead, analysis::JudgeComparableValues(c.panelsOrdinary, c.panelsRoth).Ahead)
            << c.name;
    }
}

// The default inputs retiring at 65: the Roth IRA ahead from 42 (every year 45) without the
// rules, from 60 with them; the panels' age is kept beside it.
TEST(WithdrawalRules, AheadFromAgeWithAndWithoutTheRules)
{
    for (const auto& [mode, panels] : {std::pair{Contributions::Once, 42}, std::pair{Contributions::EveryYear, 45}}) {
        const analysis::Analysis a = analysis::Analyse(Defaults(), With(mode));
        EXPECT_EQ(a.RothAheadFromAge, 60);
        EXPECT_EQ(a.Panels.RothAheadFromAge, panels);
        EXPECT_EQ(analysis::Analyse(Defaults(), mode).RothAheadFromAge, panels);
    }
}

// At the break-even federal rate the two values taken out come out level: both stay linear in
// the combined income rate at retirement, the rules included.
TEST(WithdrawalRules, LevelAtTheBreakEvenRate)
{
    struct Case {
        const char* name;
        AnalysisInputs inputs;
        Request request;
    };
    const Case cases[] = {
        {"three years", Retiring(62, 65), With(Contributions::Once)},
        {"four years", Retiring(56, 60), With(Contributions::Once)},
        {"a loss, retirement 50", ALoss(35, 50), With(Contributions::Once)},
        {"every year, four years", Retiring(57, 61), With(Contributions::EveryYear)},
        {"leads, falls behind, leads again", Retiring(56, 65, 37.5L), With(Contributions::Once)},
    };
    for (const Case& c : cases) {
        const analysis::Analysis a = analysis::Analyse(c.inputs, c.request);
        ASSERT_EQ(a.Treatments[0].BreakEven.Kind, BreakEvenKind::Within) << c.name;
        AnalysisInputs at = c.inputs;
        at.Comparison.FedIncomeRet = a.Treatments[0].BreakEven.Federal;
        const analysis::Analysis level = analysis::Analyse(at, c.request);
        EXPECT_NEAR(level.Years.back().Ordinary / level.Years.back().Roth, 1.0, 1e-12) << c.name;
    }
}

// Where the rules change nothing at the entered retirement age (60 or later, five years after
// the first contribution) every figure is the panels' bit for bit, in both modes, but for the
// earlier rows the rules touch; left out, every figure and every row.
TEST(WithdrawalRules, NothingChangesWhereTheyDoNotApply)
{
    struct Case {
        const char* name;
        AnalysisInputs inputs;
        Request request;
        bool earlierRowsTouched;
    };
    for (const Contributions mode : {Contributions::Once, Contributions::EveryYear}) {
        const Case cases[] = {
            {"defaults", Defaults(), With(mode), true},
            {"exactly five years", Retiring(55, 60), With(mode), true},
            {"three years with a Roth IRA for five", Retiring(62, 65), With(mode, true), false},
            {"left out, retirement 50", Retiring(35, 50), With(mode, false, false), false},
            {"left out, 99 years", Retiring(0, 99), With(mode, false, false), false},
        };
        for (const Case& c : cases) {
            analysis::Analysis a = analysis::Analyse(c.inputs, c.request);
            analysis::Analysis panels = analysis::Analyse(c.inputs, mode);
            EXPECT_FALSE(a.RulesChangeFigures) << c.name;
            std::size_t touched = 0;
            for (std::size_t k = 0; k < a.Years.size(); ++k)
                if (a.Years[k].RulesTouch) {
                    ++touched;
                    a.Years[k] = panels.Years[k] = {};
                }
            EXPECT_EQ(touched > 0, c.earlierRowsTouched) << c.name;
            const std::vector<double> x = fixtures::AllFigures(a), y = fixtures::AllFigures(panels);
            ASSERT_EQ(x.size(), y.size()) << c.name;
            for (std::size_t i = 0; i < x.size(); ++i)
                EXPECT_TRUE(SameBits(x[i], y[i])) << c.name << ": figure " << i;
            EXPECT_TRUE(SameBits(a.Years.back().Ordinary, a.Results.ComparableValue)) << c.name;
            EXPECT_TRUE(SameBits(a.Years.back().Roth, a.Results.RothComparableValue)) << c.name;
        }
    }
}

// Every page agrees with the Summary: the last row and the point at the entered federal rate
// (a whole percent) are the values the verdict judges, in every mode and way.
TEST(WithdrawalRules, PagesAgreeWithTheSummary)
{
    for (const auto& in : {Retiring(35, 50), Retiring(62, 65), Retiring(57, 61), Retiring(56, 59)})
        for (const Contributions mode : {Contributions::Once, Contributions::EveryYear, Contributions::Conversion})
            for (const ConversionWay way :
                 {ConversionWay::FromSavings, ConversionWay::FromBalance, ConversionWay::BySelling}) {
                Request request = With(mode);
                request.Way = way;
                const analysis::Analysis a = analysis::Analyse(in, request);
                const analysis::RatePoint& point = a.AcrossRates[28];
                ASSERT_EQ(point.FederalRetPercent, 28);
                EXPECT_TRUE(SameBits(point.Ordinary, a.Years.back().Ordinary));
                EXPECT_TRUE(SameBits(point.Roth, a.Years.back().Roth));
                EXPECT_EQ(a.Verdict.Ahead,
                          analysis::JudgeComparableValues(a.Years.back().Ordinary, a.Years.back().Roth).Ahead);
                if (mode == Contributions::Conversion) {
                    const analysis::ConversionFigures& chosen = a.Ways[static_cast<std::size_t>(way)];
                    EXPECT_TRUE(SameBits(chosen.Keep, a.Years.back().Ordinary));
                    EXPECT_TRUE(SameBits(chosen.Convert, a.Years.back().Roth));
                }
            }
}

// The contributions of every year share the five-year clock of the first: before 59 1/2, where
// no clock matters, the sum is each contribution taken out on its own; at 62, five years after
// the first of them, even the last contribution's earnings come out free.
TEST(WithdrawalRules, EveryYearSharesTheFirstContributionsClock)
{
    for (const auto& [now, retire, clockMatters] : {std::tuple{35, 50, false}, std::tuple{57, 62, true}}) {
        const analysis::Analysis every = analysis::Analyse(Retiring(now, retire), With(Contributions::EveryYear));
        double ordinary = 0, roth = 0, rothQualified = 0;
        for (std::int32_t age = now; age < retire; ++age) {
            const analysis::Analysis one = analysis::Analyse(Retiring(age, retire), With(Contributions::Once));
            const analysis::Analysis qualified =
                analysis::Analyse(Retiring(age, retire), With(Contributions::Once, true));
            ordinary += one.Years.back().Ordinary;
            roth += one.Years.back().Roth;
            rothQualified += qualified.Years.back().Roth;
        }
        EXPECT_NEAR(every.Years.back().Ordinary, ordinary, 1e-6) << retire;
        EXPECT_NEAR(every.Years.back().Roth, clockMatters ? rothQualified : roth, 1e-6) << retire;
        if (clockMatters)
            EXPECT_GT(rothQualified - roth, 1.0) << "the later contributions, on their own, would pay";
    }
}

TEST(WithdrawalRules, RowsTheRulesTouch)
{
    struct Case {
        const char* name;
        AnalysisInputs inputs;
        Request request;
        std::vector<std::int32_t> touched;
    };
    std::vector<std::int32_t> upTo59;
    for (std::int32_t age = 36; age <= 59; ++age)
        upTo59.push_back(age);
    const Case cases[] = {
        {"defaults", Defaults(), With(Contributions::Once), upTo59},
        {"57 to 65", Retiring(57, 65), With(Contributions::EveryYear), {58, 59, 60, 61}},
        {"57 to 65, a Roth IRA for five years", Retiring(57, 65), With(Contributions::Once, true), {58, 59}},
        {"57 to 65, converting", Retiring(57, 65), With(Contributions::Conversion), {58, 59, 60, 61}},
        {"left out", Retiring(57, 65), With(Contributions::Once, false, false), {}},
    };
    for (const Case& c : cases) {
        const analysis::Analysis a = analysis::Analyse(c.inputs, c.request);
        std::vector<std::int32_t> touched;
        for (const analysis::YearRow& row : a.Years) {
            if (row.RulesTouch)
                touched.push_back(row.Age);
            else {
                EXPECT_EQ(row.AdditionalTax, 0.0) << c.name << " " << row.Age;
                EXPECT_EQ(row.RothTax, 0.0) << c.name << " " << row.Age;
            }
        }
        EXPECT_EQ(touched, c.touched) << c.name;
    }
}

TEST(WithdrawalRules, WhatEachAgeMeans)
{
    struct Case {
        std::int32_t now, retire;
        bool fiveYearsMet, counted;
        bool beforeAge, qualified, conversionEarly;
    };
    const Case cases[] = {
        {35, 59, false, true, true, false, false},  {35, 60, false, true, false, true, false},
        {55, 60, false, true, false, true, false},  {56, 60, false, true, false, false, false},
        {56, 60, true, true, false, true, false},   {55, 59, false, true, true, false, true},
        {54, 59, false, true, true, false, false},  {54, 59, true, true, true, false, false},
        {35, 50, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        analysis::WithdrawalRules rules;
        rules.Counted = c.counted;
        rules.FiveYearsMet = c.fiveYearsMet;
        const analysis::RulesAt at = analysis::RulesAtAge(rules, c.now, c.retire);
        const std::string name = std::to_string(c.now) + " to " + std::to_string(c.retire);
        EXPECT_EQ(at.BeforeAge, c.beforeAge) << name;
        EXPECT_EQ(at.Qualified, c.qualified) << name;
        EXPECT_EQ(at.ConversionEarly, c.conversionEarly) << name;
    }
}

// Worked by hand at a combined income rate at retirement of 4 % + 28 % x 96 % = 30.88 %.
TEST(WithdrawalRules, TaxesOnTakingOut)
{
    struct Case {
        const char* name;
        analysis::RulesAt at;
        double total, paidIn, earnings;
        bool conversion;
        double ordinaryAdditional, rothIncome, rothAdditional;
    };
    const Case cases[] = {
        {"early, not qualified", {true, false, false}, 1000, 400, 600, false, 100, 185.28, 60},
        {"early conversion within five years", {true, false, true}, 1000, 400, 600, true, 100, 185.28, 100},
        {"early contribution within five years", {true, false, true}, 1000, 400, 600, false, 100, 185.28, 60},
        {"later, not qualified", {false, false, false}, 1000, 400, 600, true, 0, 185.28, 0},
        {"qualified", {false, true, false}, 1000, 400, 600, true, 0, 0, 0},
        {"early, a loss", {true, false, false}, 900, 1000, -100, false, 90, 0, 0},
        {"early conversion at a loss", {true, false, true}, 900, 1000, -100, true, 90, 0, 100},
    };
    for (const Case& c : cases) {
        const analysis::WithdrawalTaxes t =
            analysis::TaxesOnTakingOut(c.at, c.total, c.paidIn, c.earnings, c.conversion, Rate(4), Rate(28));
        EXPECT_NEAR(t.OrdinaryAdditional, c.ordinaryAdditional, 1e-9) << c.name;
        EXPECT_NEAR(t.RothIncome, c.rothIncome, 1e-9) << c.name;
        EXPECT_NEAR(t.RothAdditional, c.rothAdditional, 1e-9) << c.name;
        EXPECT_EQ(t.RothEarningsTaxed, c.rothIncome > 0) << c.name;
    }
}

// The lead that counts is the one that lasts to the last row; a lead that falls behind again,
// or a tie at the last, does not.
TEST(WithdrawalRules, TheLastingLeadOnTheRows)
{
    const auto rows = [](std::vector<std::pair<double, double>> values) {
        std::vector<analysis::YearRow> out;
        std::int32_t age = 40;
        for (const auto& [ordinary, roth] : values) {
            analysis::YearRow row;
            row.Age = age++;
            row.Ordinary = ordinary;
            row.Roth = roth;
            out.push_back(row);
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<analysis::YearRow> rows;
        std::optional<std::int32_t> from;
    };
    const Case cases[] = {
        {"leads, falls behind, leads again", rows({{10, 11}, {10, 9}, {10, 10}, {10, 12}, {10, 13}}), 43},
        {"leads throughout", rows({{10, 11}, {10, 12}}), 40},
        {"falls behind at the last", rows({{10, 11}, {10, 12}, {10, 9}}), {}},
        {"a tie of the cent at the last", rows({{10, 11}, {10.001, 10.004}}), {}},
        {"ahead by one cent at the last", rows({{10, 9}, {10.001, 10.006}}), 41},
    };
    for (const Case& c : cases)
        EXPECT_EQ(analysis::RothAheadFrom(c.rows, &analysis::YearRow::Ordinary, &analysis::YearRow::Roth), c.from)
            << c.name;
}

struct WayFigures {
    double paidNow, keep, convert, difference, combined, federal;
};

struct ConversionCase {
    const char* name;
    AnalysisInputs inputs;
    double gainShare;
    bool counted;
    WayFigures ways[3];
    bool sellingPossible = true;
};

AnalysisInputs CapitalGainsNow(long double fed, long double state)
{
    AnalysisInputs in = Defaults();
    in.Comparison.FedCapGainsNow = Rate(fed);
    in.Comparison.StateCapGainsNow = Rate(state);
    return in;
}

TEST(Conversion, WorkedFigures)
{
    const ConversionCase cases[] = {
        {"defaults, half of the sale gain",
         Defaults(),
         0.5,
         true,
         {{771.20, 140813.98, 171699.75, 30885.77, 12.89, 9.26},
          {856.89, 118678.87, 98135.95, -20542.92, 42.84, 40.46},
          {876.36, 143727.25, 171699.75, 27972.51, 14.59, 11.03}}},
        // No additional tax on the withholding: the break-even is the combined rate now.
        {"age now 60",
         Retiring(60, 70),
         0.5,
         true,
         {{771.20, 8459.60, 8822.87, 363.27, 26.76, 23.71},
          {771.20, 6098.37, 5420.77, -677.60, 38.56, 36.00},
          {876.36, 8676.42, 8822.87, 146.45, 29.22, 26.27}}},
        {"retirement 50",
         Retiring(35, 50),
         0.5,
         true,
         {{771.20, 15087.21, 11773.15, -3314.06, 196.58, 200.61},
          {856.89, 10955.55, 6729.01, -4226.54, 77.41, 76.47},
          {876.36, 15545.45, 11773.15, -3772.30, 219.50, 224.47}}},
        // Taken out within five years of the conversion and before 59 1/2.
        {"age now 56, retirement 59",
         Retiring(56, 59),
         0.5,
         true,
         {{771.20, 2924.45, 2463.20, -461.24, 53.94, 52.02},
          {856.89, 1845.60, 1407.86, -437.75, 48.53, 46.38},
          {876.36, 2966.40, 2463.20, -503.20, 56.04, 54.21}}},
        {"rules left out, retirement 50",
         Retiring(35, 50),
         0.5,
         false,
         {{771.20, 16940.31, 18531.04, 1590.73, 22.30, 19.06},
          {771.20, 12808.66, 11385.47, -1423.18, 38.56, 36.00},
          {876.36, 17398.56, 18531.04, 1132.48, 24.77, 21.63}}},
        {"all gain, capital gains rates of 60 % + 40 % now",
         CapitalGainsNow(60, 40),
         1.0,
         true,
         {{771.20, 119781.89, 171699.75, 51917.87, 0.64, -3.50},
          {856.89, 118678.87, 98135.95, -20542.92, 42.84, 40.46},
          {}},
         false},
    };
    for (const ConversionCase& c : cases) {
        Request request = With(Contributions::Conversion, false, c.counted);
        request.GainShare = c.gainShare;
        const analysis::Analysis a = analysis::Analyse(c.inputs, request);
        for (std::size_t w = 0; w < 3; ++w) {
            const analysis::ConversionFigures& f = a.Ways[w];
            const std::string name = std::string(c.name) + ", way " + std::to_string(w + 1);
            EXPECT_EQ(f.Way, static_cast<ConversionWay>(w)) << name;
            const bool possible = w < 2 || c.sellingPossible;
            EXPECT_EQ(f.Possible, possible) << name;
            if (!possible) {
                EXPECT_EQ(f.Keep, 0.0) << name;
                EXPECT_EQ(f.Convert, 0.0) << name;
                continue;
            }
            ExpectShowsCents(f.PaidNow, c.ways[w].paidNow, name + ": paid now");
            ExpectShowsCents(f.Keep, c.ways[w].keep, name + ": keep");
            ExpectShowsCents(f.Convert, c.ways[w].convert, name + ": convert");
            ExpectShowsCents(f.Difference, c.ways[w].difference, name + ": difference");
            ExpectShowsPercent(f.BreakEven.Combined, c.ways[w].combined, name + ": r*");
            ExpectShowsPercent(f.BreakEven.Federal, c.ways[w].federal, name + ": f*");
        }
    }
}

// Paying from savings is the panels' comparison itself; selling investments with no gain in
// them is paying from savings: bit for bit, on every page.
TEST(Conversion, TheWaysThatAreThePanels)
{
    for (const auto& in : {Defaults(), Retiring(35, 50), Retiring(56, 59), Retiring(0, 99)}) {
        Request request = With(Contributions::Conversion);
        request.GainShare = 0;
        const analysis::Analysis savings = analysis::Analyse(in, request);
        request.Way = ConversionWay::BySelling;
        const analysis::Analysis selling = analysis::Analyse(in, request);
        const analysis::ConversionFigures& one = savings.Ways[0];
        const analysis::ConversionFigures& three = savings.Ways[2];
        for (const auto& [x, y] : {std::pair{one.PaidNow, three.PaidNow}, std::pair{one.Keep, three.Keep},
                                   std::pair{one.Convert, three.Convert}, std::pair{one.Difference, three.Difference},
                                   std::pair{one.BreakEven.Combined, three.BreakEven.Combined},
                                   std::pair{one.BreakEven.Federal, three.BreakEven.Federal}})
            EXPECT_TRUE(SameBits(x, y)) << x << " against " << y;
        ASSERT_EQ(savings.Years.size(), selling.Years.size());
        for (std::size_t k = 0; k < savings.Years.size(); ++k) {
            EXPECT_TRUE(SameBits(savings.Years[k].Ordinary, selling.Years[k].Ordinary)) << k;
            EXPECT_TRUE(SameBits(savings.Years[k].Roth, selling.Years[k].Roth)) << k;
        }
        for (std::size_t k = 0; k < savings.AcrossRates.size(); ++k) {
            EXPECT_TRUE(SameBits(savings.AcrossRates[k].Ordinary, selling.AcrossRates[k].Ordinary)) << k;
            EXPECT_TRUE(SameBits(savings.AcrossRates[k].Roth, selling.AcrossRates[k].Roth)) << k;
        }
    }
    // Where the rules change nothing, paying from savings is the panels' figures exactly.
    const analysis::Analysis a = analysis::Analyse(Defaults(), With(Contributions::Conversion));
    EXPECT_TRUE(SameBits(a.Ways[0].Keep, a.Results.ComparableValue));
    EXPECT_TRUE(SameBits(a.Ways[0].Convert, a.Results.RothComparableValue));
    EXPECT_TRUE(SameBits(a.Ways[0].PaidNow, a.Results.TaxSavings));
    const analysis::Analysis panels = analysis::Analyse(Defaults());
    EXPECT_TRUE(SameBits(a.Ways[0].BreakEven.Combined, panels.Treatments[0].BreakEven.Combined));
}

// Each way's break-even against the way itself at that rate; and g x the rates at or above 1.
TEST(Conversion, LevelAtTheBreakEvenAndNoSaleThatCannotPay)
{
    for (const auto& in : {Defaults(), Retiring(60, 70), Retiring(56, 59), Retiring(62, 65)})
        for (const ConversionWay way :
             {ConversionWay::FromSavings, ConversionWay::FromBalance, ConversionWay::BySelling}) {
            Request request = With(Contributions::Conversion);
            request.Way = way;
            const analysis::Analysis a = analysis::Analyse(in, request);
            const analysis::BreakEven& be = a.Ways[static_cast<std::size_t>(way)].BreakEven;
            if (be.Kind != BreakEvenKind::Within)
                continue;
            AnalysisInputs at = in;
            at.Comparison.FedIncomeRet = be.Federal;
            const analysis::ConversionFigures f = analysis::Analyse(at, request).Ways[static_cast<std::size_t>(way)];
            EXPECT_NEAR(f.Keep / f.Convert, 1.0, 1e-12) << in.Comparison.AgeNow << " way " << static_cast<int>(way);
        }
    // g x rates exactly 1, and above it: no sale pays the tax; the pages then show nothing
    // converted rather than a figure of no meaning.
    for (const auto& [fed, state] : {std::pair{80.0L, 20.0L}, std::pair{99.99L, 9.99L}}) {
        Request request = With(Contributions::Conversion);
        request.Way = ConversionWay::BySelling;
        request.GainShare = 1.0;
        const analysis::Analysis a = analysis::Analyse(CapitalGainsNow(fed, state), request);
        EXPECT_FALSE(a.Ways[2].Possible) << fed;
        EXPECT_TRUE(a.Ways[0].Possible);
        for (double x : fixtures::AllFigures(a))
            EXPECT_TRUE(std::isfinite(x));
    }
}

}  // namespace
