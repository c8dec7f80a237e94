#pragma once
// Inputs of the comparison tests, written as a person types them into the window.

#include <array>
#include <string>

#include "calc/Comparison.h"
#include "fields/FieldInputs.h"

namespace fixtures {

// Thirteen texts in the window's field order, read as the window reads them.
using Texts = ComparisonFieldTexts;

inline Texts DefaultTexts()
{
    // clang-format off
    return {U"36.00", U"28.00", U"20.00", U"20.00", U" 4.00", U" 4.00", U" 4.00", U" 4.00",
            U"35",    U"65",    U"14.00", U" 2.00", U"       2000.00"};
    // clang-format on
}

inline ComparisonInputs FromTexts(const Texts& t)
{
    return ReadComparisonInputs(t, U'.');
}

inline ComparisonInputs DefaultInputs()
{
    return FromTexts(DefaultTexts());
}

// All sixteen results, the ordinary IRA's eight rows and then the Roth IRA's, for checks that
// hold for every value.
inline std::array<double, 16> AllValues(const ComparisonResults& r)
{
    // clang-format off
    return {r.Amount,     r.Earnings,     r.Total,         r.TaxLiability,     r.CashValue,     r.TaxSavings,
            r.SavingsEarnings, r.ComparableValue, r.RothAmount, r.RothEarnings, r.RothTotal, r.RothTaxLiability,
            r.RothCashValue, r.RothTaxSavings, r.RothSavingsEarnings, r.RothComparableValue};
    // clang-format on
}

}  // namespace fixtures
