#pragma once
// Snapshots of a Compute for the details window's tests and benchmark: field texts as the
// window's fields hold them, read by the window's own reader.

#include <initializer_list>
#include <string>
#include <utility>

#include "details/api/DetailsSnapshot.h"
#include "fields/FieldInputs.h"

namespace fixtures {

using FieldTexts = fields::FieldTexts;

// The window's default field texts, in field order.
inline FieldTexts DefaultFieldTexts()
{
    return fields::DefaultTexts();
}

// The snapshot of a Compute of these texts, under these settings (texts written with a
// point, which becomes the settings' decimal separator).
inline details::DetailsSnapshot SnapshotOf(FieldTexts texts, const RegionalSettings& settings)
{
    for (std::u32string& text : texts)
        for (char32_t& c : text)
            if (c == U'.')
                c = settings.DecimalSep;
    details::DetailsSnapshot snapshot;
    snapshot.Inputs = fields::ReadEnteredValues(texts, settings.DecimalSep);
    snapshot.FieldTexts = texts;
    snapshot.Settings = settings;
    return snapshot;
}

// The defaults with some fields changed.
inline details::DetailsSnapshot SnapshotWith(std::initializer_list<std::pair<fields::Input, std::u32string>> changes,
                                             const RegionalSettings& settings)
{
    FieldTexts texts = DefaultFieldTexts();
    for (const auto& [input, text] : changes)
        texts[fields::Index(input)] = text;
    return SnapshotOf(texts, settings);
}

}  // namespace fixtures
