#pragma once
// The regional settings that shape every number the program reads and writes.

#include <string>

struct RegionalSettings {
    std::u32string CurrencySymbol;  // may be empty
    int CurrencyLayout = 0;         // positive layout 0..3
    int NegCurrencyLayout = 0;      // negative layout 0..15
    char32_t ThousandsSep = U',';
    char32_t DecimalSep = U'.';
};

// The settings of the locale that the process's environment names (LC_ALL, LC_MONETARY,
// LC_NUMERIC, LANG); a setting that cannot be had keeps its default above.
RegionalSettings ReadRegionalSettings();
