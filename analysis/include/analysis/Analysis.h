#pragma once
// What the two result panels leave to the reader: who comes out ahead and by how much, the
// retirement tax rate at which the two accounts come out equal, how much the taxation of the
// side fund matters, and the comparison across retirement rates and over the years. Built on
// ComputeComparison itself, so that every figure agrees with the panels; no window code, no
// state, and no NaN or infinity for any input the window accepts.

#include <array>
#include <cstdint>
#include <vector>

#include "calc/Comparison.h"
#include "fields/Inputs.h"

namespace analysis {

// The inputs of one Compute, as the fields hold them (rates are fractions).
using AnalysisInputs = fields::EnteredValues;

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

struct YearRow {  // one year, from age now + 1 to the retirement age
    std::int32_t Age = 0;
    double IraTotal = 0;  // Total at a retirement age of Age
    double Tax = 0;       // TaxLiability
    double SideFund = 0;  // TaxSavings + SavingsEarnings (taxed every year)
    double OrdinaryComparable = 0;
    double RothTotal = 0;
};

struct Analysis {
    ComparisonResults Results;  // exactly the window's ComputeComparison
    analysis::Verdict Verdict;
    std::array<Treatment, 3> Treatments;  // in SideFund order; [0].BreakEven is the break-even
    std::vector<RatePoint> AcrossRates;   // 51 points
    std::vector<YearRow> Years;           // empty when RetireAge <= AgeNow
};

// The highest federal retirement rate of AcrossRates, in percent.
constexpr int kAcrossRatesMaxPercent = 50;

Analysis Analyse(const AnalysisInputs& inputs);

// The pieces of Analyse, for checking them on their own.
Verdict JudgeComparableValues(double ordinaryComparable, double rothComparable);
// sideFund / total against the state and federal income rates at retirement.
BreakEven FindBreakEven(double sideFund, double total, double stateIncomeRet, double fedIncomeRet);

}  // namespace analysis
