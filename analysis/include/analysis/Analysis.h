#pragma once
// What the two result panels leave to the reader: who comes out ahead and by how much, the
// retirement tax rate at which the two accounts come out equal, how much the taxation of the
// side fund matters, and the comparison across retirement rates and over the years. Built on
// ComputeComparison itself, so that every figure agrees with the panels; no window code, no
// state, and no NaN or infinity for any input the window accepts.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/Comparison.h"

namespace analysis {

// The inputs of one Compute: what the comparison uses plus the two capital gains rates at
// retirement, which only the gains-deferred treatment uses. Rates are fractions.
struct AnalysisInputs {
    ComparisonInputs Comparison;
    double FedCapGainsRet = 0;
    double StateCapGainsRet = 0;
};

// Equal: the two comparable values round to the same cent.
enum class Leader { Ordinary, Roth, Equal };

struct Verdict {
    Leader Ahead = Leader::Equal;
    double Difference = 0;         // |Roth comparable - ordinary comparable|, >= 0
    bool HasFraction = false;      // false unless the smaller comparable value is a cent or more
    double FractionOfSmaller = 0;  // Difference / the smaller comparable value (0.2193 = 21.93 %)
};

enum class BreakEvenKind {
    None,                     // Total <= 0: no break-even
    Within,                   // a federal retirement rate of 0.00 .. 99.99 % reaches it
    RothAtAnyFederalRate,     // f* < 0
    OrdinaryAtAnyFederalRate  // f* > 99.99 %
};

// Where the ordinary IRA's comparable value, linear in the combined retirement income rate
// r = s + f(1 - s), equals the Roth IRA's.
struct BreakEven {
    BreakEvenKind Kind = BreakEvenKind::None;
    double Combined = 0;    // r* = side fund / Total (fraction); 0 when Kind == None
    double Federal = 0;     // f* = (r* - s) / (1 - s); 0 when Kind == None
    double FederalGap = 0;  // entered FedIncomeRet - f*; 0 when Kind == None
};

enum class SideFund { TaxedEveryYear, GainsDeferred, SavingSpent };

// One way of investing (or not) the tax the ordinary IRA saves now.
struct Treatment {
    SideFund Kind = SideFund::TaxedEveryYear;
    double SideFundValue = 0;       // what the tax saving is worth at retirement
    double OrdinaryComparable = 0;  // CashValue + SideFundValue
    double DifferenceToRoth = 0;    // OrdinaryComparable - Roth comparable (> 0: ordinary ahead)
    analysis::BreakEven BreakEven;
};

struct RatePoint {                 // one federal retirement rate, 0 .. 50 % in whole points
    double FederalRetPercent = 0;  // 0, 1, ..., 50
    double Ordinary = 0;           // the ordinary IRA's comparable value (taxed every year)
    double Roth = 0;               // the Roth IRA's comparable value
};

struct YearRow {  // one year, from age now + 1 to the retirement age (sums: see Analysis::Years)
    std::int32_t Age = 0;
    double IraTotal = 0;  // Total at a retirement age of Age
    double Tax = 0;       // TaxLiability
    double SideFund = 0;  // TaxSavings + SavingsEarnings (taxed every year)
    double OrdinaryComparable = 0;
    double RothTotal = 0;
};

// One contribution of the amount at the age now, or the same amount at every age from the
// age now to the year before retirement.
enum class Contributions { Once, EveryYear };

// Why the inputs leave nothing to compare: no year to grow in, or nothing paid in. The
// retirement age is looked at first.
enum class NothingToCompare { No, RetirementNotAfterNow, AmountNotPositive };

struct Analysis {
    Contributions Mode = Contributions::Once;
    // Not No: Results holds the window's own figures and nothing else is filled in (the
    // verdict, the treatments and Lowest keep their defaults, every vector is empty).
    NothingToCompare Nothing = NothingToCompare::No;
    // Once: exactly the window's ComputeComparison. EveryYear: each of the sixteen results
    // summed over the contributions (in extended precision, rounded once). Even with
    // Nothing set, the window's ComputeComparison in either mode.
    ComparisonResults Results;
    // Of Results' comparable values, in both modes.
    analysis::Verdict Verdict;
    // In SideFund order; [0].BreakEven is the break-even. EveryYear: each side fund the sum
    // of the contributions' funds, each break-even that sum over the summed Total.
    std::array<Treatment, 3> Treatments;
    // The treatment whose ordinary comparable value shows the lowest cents; of treatments
    // showing the same cents, the first in SideFund order.
    SideFund Lowest = SideFund::TaxedEveryYear;
    // 51 points; EveryYear: the sums over the contributions at each rate.
    std::vector<RatePoint> AcrossRates;
    // One row for each retirement age from the age now + 1 to the entered one. EveryYear:
    // at age A, every contribution made before A, that of age a grown for A - a years.
    // The last row is Results.
    std::vector<YearRow> Years;
    // The lowest age A of Years such that, at every row from A up to the entered retirement
    // age, the Roth IRA's comparable value shows more cents than the ordinary IRA's (taxed
    // every year), as the verdict judges it. None when the Roth IRA does not lead at the
    // entered retirement age itself. Leading at some earlier ages and then falling behind
    // again does not count: the answer is where the lead starts for good.
    std::optional<std::int32_t> RothAheadFromAge;
    // The ages at which the amount is paid in. Once: {AgeNow}; EveryYear: AgeNow ..
    // RetireAge - 1. Empty when Nothing is set.
    std::vector<std::int32_t> ContributionAges;
};

// The highest federal retirement rate of AcrossRates, in percent.
constexpr int kAcrossRatesMaxPercent = 50;

Analysis Analyse(const AnalysisInputs& inputs, Contributions mode = Contributions::Once);

// The pieces of Analyse, for checking them on their own.
Verdict JudgeComparableValues(double ordinaryComparable, double rothComparable);
// sideFund / total against the state and federal income rates at retirement.
BreakEven FindBreakEven(double sideFund, double total, double stateIncomeRet, double fedIncomeRet);

}  // namespace analysis
