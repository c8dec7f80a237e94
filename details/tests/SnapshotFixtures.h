#pragma once
// Snapshots of a Compute for the details window's tests and benchmark: field texts as the
// window's fields hold them, converted as Compute converts them.

#include <array>
#include <string>

#include "calc/Comparison.h"
#include "details/api/DetailsSnapshot.h"
#include "entry/Conversion.h"

namespace fixtures {

using FieldTexts = std::array<std::u32string, 13>;

// The window's default field texts, MaskEdit1 .. MaskEdit13.
inline FieldTexts DefaultFieldTexts()
{
    return {U"36.00", U"28.00", U"20.00", U"20.00", U" 4.00", U" 4.00",         U" 4.00",
            U" 4.00", U"35",    U"65",    U"14.00", U" 2.00", U"       2000.00"};
}

// The snapshot of a Compute of these texts, under these settings (texts written with a
// point, which becomes the settings' decimal separator).
inline details::DetailsSnapshot SnapshotOf(FieldTexts texts, const RegionalSettings& settings)
{
    for (std::u32string& text : texts)
        for (char32_t& c : text)
            if (c == U'.')
                c = settings.DecimalSep;
    const auto rate = [&](int i) {
        return RateFromPercent(ParseNumber(texts[static_cast<std::size_t>(i)], settings.DecimalSep));
    };
    details::DetailsSnapshot snapshot;
    ComparisonInputs& in = snapshot.Inputs.Comparison;
    in.FedIncomeNow = rate(0);
    in.FedIncomeRet = rate(1);
    in.FedCapGainsNow = rate(2);
    snapshot.Inputs.FedCapGainsRet = rate(3);
    in.StateIncomeNow = rate(4);
    in.StateIncomeRet = rate(5);
    in.StateCapGainsNow = rate(6);
    snapshot.Inputs.StateCapGainsRet = rate(7);
    in.AgeNow = ParseInteger(texts[8]);
    in.RetireAge = ParseInteger(texts[9]);
    in.CapGainsROI = rate(10);
    in.DividendROI = rate(11);
    in.Amount = static_cast<double>(ParseNumber(texts[12], settings.DecimalSep));
    snapshot.FieldTexts = texts;
    snapshot.Settings = settings;
    return snapshot;
}

// The defaults with some fields changed: {index, text} pairs.
inline details::DetailsSnapshot SnapshotWith(std::initializer_list<std::pair<int, std::u32string>> changes,
                                             const RegionalSettings& settings)
{
    FieldTexts texts = DefaultFieldTexts();
    for (const auto& [index, text] : changes)
        texts[static_cast<std::size_t>(index)] = text;
    return SnapshotOf(texts, settings);
}

}  // namespace fixtures
