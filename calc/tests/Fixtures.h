#pragma once
// Field texts shared by the comparison tests.

#include <string>

#include "calc/Comparison.h"

namespace fixtures {

inline std::u32string U32(const std::string& s) { return std::u32string(s.begin(), s.end()); }

// The form's default field texts, MaskEdit1 .. MaskEdit13, as the fields return them.
inline ComparisonFieldTexts DefaultTexts()
{
    return {U"36.00", U"28.00", U"20.00", U"20.00", U" 4.00", U" 4.00", U" 4.00", U" 4.00",
            U"35",    U"65",    U"14.00", U" 2.00", U"       2000.00"};
}

inline ComparisonInputs DefaultInputs() { return ReadComparisonInputs(DefaultTexts(), U'.'); }

// The extended value nearest to 0.01, built from integers: round(2^70 / 100) * 2^-70
// (0.01 lies in [2^-7, 2^-6), so a 64-bit significand has the unit 2^-70).
inline long double NearestExtendedHundredth()
{
    __extension__ typedef unsigned __int128 Uint128;
    const Uint128 twoTo70 = static_cast<Uint128>(1) << 70;
    const auto m = static_cast<unsigned long long>((twoTo70 + 50) / 100);
    long double value = static_cast<long double>(m);
    for (int i = 0; i < 70; ++i)
        value /= 2;  // exact
    return value;
}

}  // namespace fixtures
