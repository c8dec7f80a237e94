#pragma once
// The steps of the comparison that other computations repeat on figures of their own: the tax
// at retirement, the comparable value, and a year of the side fund that invests the tax saved
// now. ComputeComparison is made of them, so that a figure built from them agrees with it bit
// for bit.

#include "calc/Comparison.h"
#include "calc/Precision.h"

namespace calc {

// State tax on the total, plus federal tax on what the state tax leaves.
inline double TaxAtRetirement(double total, double stateIncomeRet, double fedIncomeRet)
{
    return Store((X(total) - X(total) * X(stateIncomeRet)) * X(fedIncomeRet) + X(total) * X(stateIncomeRet));
}

inline double CashValue(double total, double taxLiability)
{
    return Store(X(total) - X(taxLiability));
}

inline double ComparableValue(double cashValue, double taxSavings, double savingsEarnings)
{
    return Store((X(cashValue) + X(taxSavings)) + X(savingsEarnings));
}

// One year of the side fund.
struct SideFundYear {
    double CapGains = 0;
    double Dividends = 0;
    double Tax = 0;      // the tax paid during the year
    double Balance = 0;  // after the year's returns and its tax
};

namespace detail {

inline SideFundYear Returns(double balance, const ComparisonInputs& in)
{
    SideFundYear year;
    year.CapGains = Store(X(balance) * X(in.CapGainsROI));
    year.Dividends = Store(X(balance) * X(in.DividendROI));
    return year;
}

inline double BalanceAfter(double balance, const SideFundYear& year)
{
    return Store(((X(balance) + X(year.CapGains)) + X(year.Dividends)) - X(year.Tax));
}

}  // namespace detail

// A year of the comparison's side fund: dividends and capital gains both taxed every year at
// the rates of now, federal and state added plainly.
inline SideFundYear TaxedEveryYear(double balance, const ComparisonInputs& in)
{
    SideFundYear year = detail::Returns(balance, in);
    year.Tax = Store(((X(year.Dividends) * X(in.FedIncomeNow) + X(year.Dividends) * X(in.StateIncomeNow))
                      + X(year.CapGains) * X(in.FedCapGainsNow))
                     + X(year.CapGains) * X(in.StateCapGainsNow));
    year.Balance = detail::BalanceAfter(balance, year);
    return year;
}

// A year of an account that pays the income tax of now on its dividends every year and leaves
// its capital gains untaxed until it is sold.
inline SideFundYear DividendsTaxedEveryYear(double balance, const ComparisonInputs& in)
{
    SideFundYear year = detail::Returns(balance, in);
    year.Tax = Store(X(year.Dividends) * X(in.FedIncomeNow) + X(year.Dividends) * X(in.StateIncomeNow));
    year.Balance = detail::BalanceAfter(balance, year);
    return year;
}

}  // namespace calc
