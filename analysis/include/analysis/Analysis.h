#pragma once
// What the two result panels leave to the reader: who comes out ahead and by how much, the
// retirement tax rate at which the two accounts come out equal, how much the taxation of the
// side fund matters, and the comparison across retirement rates and over the years, for the
// one contribution of the panels or for the same amount paid in every year until retirement.
// Built on ComputeComparison itself, so that every figure agrees with the panels (every year:
// adds up from the panels' comparison over each shorter horizon); no window code, no state,
// and no NaN or infinity for any input the window accepts. The rules for taking the money out
// before 59 1/2 or within five years, and converting an ordinary IRA balance into a Roth IRA,
// are figured from the same results.

#include <array>
#include <cstdint>
#include <optional>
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
    // The two values compared (see YearRow::Ordinary and YearRow::Roth).
    double Ordinary = 0;
    double Roth = 0;
};

struct YearRow {  // one year, from age now + 1 to the retirement age (sums: see Analysis::Years)
    std::int32_t Age = 0;
    double IraTotal = 0;  // Total at a retirement age of Age
    double Tax = 0;       // TaxLiability
    double SideFund = 0;  // TaxSavings + SavingsEarnings (taxed every year)
    double OrdinaryComparable = 0;
    double RothTotal = 0;
    // The two values compared at this age: the panels' comparable values less what the
    // withdrawal rules take (when counted); converting, keep and convert of the way chosen.
    double Ordinary = 0;
    double Roth = 0;
    double AdditionalTax = 0;  // the ordinary IRA's additional tax (keep's, converting)
    double RothTax = 0;        // what the Roth IRA pays when taken out (convert's, converting)
    bool RulesTouch = false;   // taken out at this age, the money is early or not qualified
};

// One contribution of the amount at the age now, or the same amount at every age from the
// age now to the year before retirement (the one paid in at age a grows for RetireAge - a
// years, as the panels' comparison of that horizon), or an ordinary IRA balance of the amount
// converted into a Roth IRA at the age now.
enum class Contributions { Once, EveryYear, Conversion };

// The rules for taking the money out. Ages are whole years: a retirement age of 59 or less is
// before 59 1/2.
struct WithdrawalRules {
    bool Counted = true;        // false: an exception applies, the money comes out as at 65
    bool FiveYearsMet = false;  // a Roth IRA of the user's had its first contribution five years ago
};

// The additional federal tax on a withdrawal before 59 1/2, as a fraction.
double AdditionalTaxRate();

// What the rules make of money taken out at one retirement age.
struct RulesAt {
    bool BeforeAge = false;  // counted and a retirement age of 59 or less
    bool Qualified = true;   // the Roth IRA's earnings come out free
    // Counted, before 59 1/2 and less than five years after the age now: a conversion taken
    // out pays the additional tax on the converted amount (its own clock, whatever other
    // Roth IRA the user has).
    bool ConversionEarly = false;
};
RulesAt RulesAtAge(const WithdrawalRules& rules, std::int32_t ageNow, std::int32_t retireAge);

// What taking the money out costs beyond the panels' figures.
struct WithdrawalTaxes {
    double OrdinaryAdditional = 0;   // 10 % of the ordinary IRA's total before 59 1/2
    double RothIncome = 0;           // the combined income tax at retirement on unqualified earnings
    double RothAdditional = 0;       // 10 % of them before 59 1/2, plus 10 % of a converted amount
    bool RothEarningsTaxed = false;  // unqualified and positive: the Roth IRA's value falls with the rate
};
// total: the ordinary IRA's; paidIn and earnings: the Roth IRA's (earnings = its total less
// what was paid in); the income rates at retirement are fractions.
WithdrawalTaxes TaxesOnTakingOut(const RulesAt& at, double total, double paidIn, double earnings, bool conversion,
                                 double stateIncomeRet, double fedIncomeRet);

// The three ways of paying the tax on converting a balance now.
enum class ConversionWay { FromSavings, FromBalance, BySelling };

struct ConversionFigures {
    ConversionWay Way = ConversionWay::FromSavings;
    // False when the tax cannot be paid this way: FromBalance when the tax withheld exceeds the
    // balance, BySelling when 1 - g x the capital gains rates now is zero or less. The figures
    // below are then zero.
    bool Possible = true;
    // The tax now: FromSavings the panels' tax saving, FromBalance the part withheld (W),
    // BySelling the investments sold (S).
    double PaidNow = 0;
    double Keep = 0;        // left in the ordinary IRA, with what paying the tax would have taken
    double Convert = 0;     // the Roth IRA's value
    double Difference = 0;  // Convert - Keep
    // Of the two lines in the combined income rate at retirement; above it converting wins.
    analysis::BreakEven BreakEven;
};

// What Analyse is asked for beyond the inputs.
struct Request {
    Contributions Mode = Contributions::Once;
    WithdrawalRules Rules;
    // Converting: the way the pages follow, and the gain share g of the investments sold
    // (what would be sold, less what was paid for it, as a share of the sale; 0 .. 1).
    ConversionWay Way = ConversionWay::FromSavings;
    double GainShare = 0.5;
};

// The figures of the panels, without the rules, so that a reader sees where both come from.
struct PanelsFigures {
    analysis::Verdict Verdict;
    analysis::BreakEven BreakEven;
    std::optional<std::int32_t> RothAheadFromAge;
};

// Why the inputs leave nothing to compare: no year to grow in, or nothing paid in. The
// retirement age is looked at first.
enum class NothingToCompare { No, RetirementNotAfterNow, AmountNotPositive };

struct Analysis {
    Contributions Mode = Contributions::Once;
    WithdrawalRules Rules;
    ConversionWay Way = ConversionWay::FromSavings;
    double GainShare = 0;
    // Not No: Results holds the window's own figures and nothing else is filled in (the
    // verdict, the treatments and Lowest keep their defaults, every vector is empty).
    NothingToCompare Nothing = NothingToCompare::No;
    // Once: exactly the window's ComputeComparison. EveryYear: each of the sixteen results
    // summed over the contributions (in extended precision, rounded once). Even with
    // Nothing set, the window's ComputeComparison in either mode.
    ComparisonResults Results;
    // Of the last row's Ordinary and Roth: Results' comparable values less what the rules
    // take; converting, of keep and convert of the way chosen.
    analysis::Verdict Verdict;
    // At the entered retirement age: what the rules make of it, and what they take.
    RulesAt RulesThen;
    WithdrawalTaxes TaxesThen;
    // Whether the rules change a figure at the entered retirement age.
    bool RulesChangeFigures = false;
    // Without the rules (in every mode of contributions; converting, those of the amount).
    PanelsFigures Panels;
    // Converting: the three ways in ConversionWay order, each with the rules.
    std::array<ConversionFigures, 3> Ways;
    // In SideFund order, each with the rules; [0].BreakEven is the break-even. EveryYear:
    // each side fund the sum of the contributions' funds, each break-even that sum over the
    // summed Total. Converting: left at their defaults.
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
    // The first retirement age from which the Roth IRA comes out ahead: the lowest age A of
    // Years (from AgeNow + 1) such that, at every row from A up to the entered retirement
    // age, the Roth IRA's comparable value shows more cents than the ordinary IRA's (taxed
    // every year, less what the rules take; converting, convert and keep), as the verdict
    // judges it. None when the Roth IRA does not lead at the
    // entered retirement age itself. Leading at some earlier ages and then falling behind
    // again does not count: the answer is where the lead starts for good.
    std::optional<std::int32_t> RothAheadFromAge;
    // The ages at which the amount is paid in. Once: {AgeNow}; EveryYear: AgeNow ..
    // RetireAge - 1. Empty when Nothing is set.
    std::vector<std::int32_t> ContributionAges;
};

// The highest federal retirement rate of AcrossRates, in percent.
constexpr int kAcrossRatesMaxPercent = 50;

// The panels' comparison, without the withdrawal rules.
Analysis Analyse(const AnalysisInputs& inputs, Contributions mode = Contributions::Once);
Analysis Analyse(const AnalysisInputs& inputs, const Request& request);

// The pieces of Analyse, for checking them on their own.
Verdict JudgeComparableValues(double ordinaryComparable, double rothComparable);
// sideFund / total against the state and federal income rates at retirement.
BreakEven FindBreakEven(double sideFund, double total, double stateIncomeRet, double fedIncomeRet);
// The lowest age of rows from which the Roth (or converting) is ahead at every row up to the
// last, judged on the two members given.
std::optional<std::int32_t> RothAheadFrom(const std::vector<YearRow>& rows, double YearRow::*ordinary,
                                          double YearRow::*roth);

}  // namespace analysis
