#pragma once
// What one Compute hands to the details window: the program and the module both read it.

#include <array>
#include <string>

#include "analysis/Analysis.h"
#include "fields/Inputs.h"
#include "money/RegionalSettings.h"

namespace details {

// What one Compute used, as the window lists it and computes from it.
struct DetailsSnapshot {
    analysis::AnalysisInputs Inputs;
    std::array<std::u32string, fields::kInputCount> FieldTexts;  // MaskEdit1 .. MaskEdit13 as shown
    RegionalSettings Settings;                                   // the program's regional settings at that Compute
};

}  // namespace details
