#pragma once
// Inputs of the comparison tests, written as a person types them into the window.

#include <array>
#include <string>

#include "calc/Comparison.h"
#include "fields/FieldInputs.h"

namespace fixtures {

// Thirteen texts in the window's field order, read as the window reads them.
using Texts = fields::FieldTexts;

inline Texts DefaultTexts()
{
    return fields::DefaultTexts();
}

inline ComparisonInputs FromTexts(const Texts& t)
{
    return fields::ReadComparisonInputs(t, U'.');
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
