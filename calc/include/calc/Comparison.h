#pragma once
// The comparison of one contribution in an ordinary IRA with the same contribution in a Roth
// IRA. Every step is computed in 80-bit extended precision on the doubles it reads and rounded
// to a double when stored; no window code, no state.

#include <cstdint>

#include "calc/Precision.h"

// The values one computation uses. Rates are fractions (the entered percent times 0.01).
struct ComparisonInputs {
    double FedIncomeNow = 0;
    double FedIncomeRet = 0;
    double FedCapGainsNow = 0;
    double StateIncomeNow = 0;
    double StateIncomeRet = 0;
    double StateCapGainsNow = 0;
    std::int32_t AgeNow = 0;
    std::int32_t RetireAge = 0;
    double CapGainsROI = 0;
    double DividendROI = 0;
    double Amount = 0;
};

// The sixteen results: the ordinary IRA's eight rows, then the Roth IRA's. The Roth IRA's tax
// liability, tax savings and earnings on tax savings are always positive zero.
struct ComparisonResults {
    double Amount = 0;
    double Earnings = 0;
    double Total = 0;
    double TaxLiability = 0;
    double CashValue = 0;
    double TaxSavings = 0;
    double SavingsEarnings = 0;
    double ComparableValue = 0;

    double RothAmount = 0;
    double RothEarnings = 0;
    double RothTotal = 0;
    double RothTaxLiability = 0;
    double RothCashValue = 0;
    double RothTaxSavings = 0;
    double RothSavingsEarnings = 0;
    double RothComparableValue = 0;
};

// Working quantities of one computation, for checking it step by step.
struct ComparisonTrace {
    std::int32_t Years = 0;
    long double GrowthBase = 0;
    long double Growth = 0;
    // The first year of the savings account (all zero when the yearly loop does not run).
    double FirstYearCapGains = 0;
    double FirstYearDividends = 0;
    double FirstYearTax = 0;
    double FirstYearBalance = 0;
    // The savings account after the last year (TaxSavings when the loop does not run).
    double FinalSavingsBalance = 0;
};

ComparisonResults ComputeComparison(const ComparisonInputs& inputs);
ComparisonResults ComputeComparison(const ComparisonInputs& inputs, ComparisonTrace& trace);

// base^n by binary exponentiation in extended precision; 1/base^|n| for negative n.
long double IntegralPower(long double base, std::int32_t n);

// A rate entered in percent as the fraction that the computation uses: the percent times
// the extended value nearest to 0.01, rounded to a double.
double RateFromPercent(long double percent);
