#pragma once
// Reading the window's thirteen entry field texts into the numbers they stand for.

#include <array>
#include <string>

#include "calc/Comparison.h"
#include "entry/Conversion.h"  // EConvertError

// The thirteen field texts, MaskEdit1 .. MaskEdit13, exactly as the fields return them.
using ComparisonFieldTexts = std::array<std::u32string, 13>;

// Everything the thirteen fields hold: the comparison's inputs, and the two capital gains
// rates at retirement (MaskEdit4, MaskEdit8), which no result of the window uses.
struct EnteredValues {
    ComparisonInputs Comparison;
    double FedCapGainsRet = 0;
    double StateCapGainsRet = 0;
};

// Converts the field texts in order MaskEdit1 .. MaskEdit13: the ages (MaskEdit9, MaskEdit10) by
// ParseInteger, the others by ParseNumber, rates by RateFromPercent. Throws the EConvertError
// of the first text that does not convert.
EnteredValues ReadEnteredValues(const ComparisonFieldTexts& fieldTexts, char32_t decimalSep);

// The comparison's inputs alone; MaskEdit4 and MaskEdit8 are still converted, in their place.
ComparisonInputs ReadComparisonInputs(const ComparisonFieldTexts& fieldTexts, char32_t decimalSep);
