#pragma once
// Reading the window's thirteen entry field texts into the numbers they stand for.

#include "entry/Conversion.h"  // EConvertError
#include "fields/Inputs.h"

namespace fields {

// Converts the texts in field order, each by its input's kind: ages by ParseInteger, rates by
// ParseNumber and RateFromPercent, the amount by ParseNumber alone. Throws the EConvertError of
// the first text that does not convert.
EnteredValues ReadEnteredValues(const FieldTexts& fieldTexts, char32_t decimalSep);

// The comparison's inputs alone; the two capital gains rates at retirement are still
// converted, in their place.
ComparisonInputs ReadComparisonInputs(const FieldTexts& fieldTexts, char32_t decimalSep);

}  // namespace fields
