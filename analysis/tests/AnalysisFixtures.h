#pragma once
// Inputs and checks that the analysis suites share: the window's default inputs and the
// comparison of a figure with the money or percent it shows.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/Analysis.h"

namespace fixtures {

inline double Rate(long double percent)
{
    return RateFromPercent(percent);
}

// The window's default inputs: 36, 28, 20, 20, 4, 4, 4, 4 %, ages 35 and 65, 14 and 2 %, 2000.
inline analysis::AnalysisInputs Defaults()
{
    analysis::AnalysisInputs in;
    in.Comparison = {Rate(36), Rate(28), Rate(20), Rate(4), Rate(4), Rate(4), 35, 65, Rate(14), Rate(2), 2000.0};
    in.FedCapGainsRet = Rate(20);
    in.StateCapGainsRet = Rate(4);
    return in;
}

inline analysis::AnalysisInputs WithAges(std::int32_t now, std::int32_t retire)
{
    analysis::AnalysisInputs in = Defaults();
    in.Comparison.AgeNow = now;
    in.Comparison.RetireAge = retire;
    return in;
}

// The value shows the given amount of money: it lies strictly within half a cent of it.
inline void ExpectShowsCents(double value, double cents, const std::string& what)
{
    EXPECT_LT(std::fabs(value - cents), 0.005) << what << " = " << value << ", expected to show " << cents;
}

// A fraction shown as a percent with two decimals.
inline void ExpectShowsPercent(double fraction, double percent, const std::string& what)
{
    EXPECT_LT(std::fabs(fraction * 100 - percent), 0.005) << what << " = " << fraction * 100 << " %";
}

inline bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The sixteen results, each as its bits.
inline std::array<std::uint64_t, 16> Bits(const ComparisonResults& r)
{
    return std::bit_cast<std::array<std::uint64_t, 16>>(r);
}

// Every double the analysis holds.
inline std::vector<double> AllFigures(const analysis::Analysis& a)
{
    std::vector<double> v;
    // The results are sixteen doubles and nothing else.
    for (double x : std::bit_cast<std::array<double, 16>>(a.Results))
        v.push_back(x);
    v.insert(v.end(), {a.Verdict.Difference, a.Verdict.FractionOfSmaller});
    for (const auto& t : a.Treatments)
        v.insert(v.end(), {t.SideFundValue, t.OrdinaryComparable, t.DifferenceToRoth, t.BreakEven.Combined,
                           t.BreakEven.Federal, t.BreakEven.FederalGap});
    for (const auto& p : a.AcrossRates)
        v.insert(v.end(), {p.FederalRetPercent, p.Ordinary, p.Roth});
    for (const auto& y : a.Years)
        v.insert(v.end(), {y.IraTotal, y.Tax, y.SideFund, y.OrdinaryComparable, y.RothTotal, y.Ordinary, y.Roth,
                           y.AdditionalTax, y.RothTax});
    return v;
}

}  // namespace fixtures
