#pragma once
// The regional settings that shape every number the program reads and writes.

#include <optional>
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

// The same for a named locale ("" names the environment's); an unknown name or a null
// pointer gives the defaults. The process's locale is left alone.
RegionalSettings ReadRegionalSettingsOf(const char* localeName);

// A locale's monetary and numeric conventions as POSIX describes them, texts decoded.
// A text that could not be had is nullopt; a number outside its POSIX range (CHAR_MAX
// for "unspecified") counts as not had.
struct LocaleConventions {
    std::optional<std::u32string> CurrencySymbol;
    int PCsPrecedes = -1;  // 1: the symbol precedes a positive value, 0: it follows
    int PSepBySpace = -1;  // 0, 1, 2 as in POSIX
    int PSignPosn = -1;    // 0 parentheses, 1 before all, 2 after all, 3 before symbol, 4 after symbol
    int NCsPrecedes = -1;
    int NSepBySpace = -1;
    int NSignPosn = -1;
    std::optional<std::u32string> ThousandsSep;     // LC_NUMERIC thousands_sep
    std::optional<std::u32string> DecimalSep;       // LC_NUMERIC decimal_point
    std::optional<std::u32string> MonThousandsSep;  // LC_MONETARY mon_thousands_sep
};

// The layout number (0..3 positive, 0..15 negative) whose form has the symbol, the sign and
// the number in the order that POSIX gives them, with a blank between symbol and number
// exactly when POSIX puts a space somewhere between them: sep_by_space 1, or 2 with the
// sign standing between symbol and number. nullopt when a value it needs is not had.
std::optional<int> PositiveLayoutFromPosix(int csPrecedes, int sepBySpace, int signPosn);
std::optional<int> NegativeLayoutFromPosix(int csPrecedes, int sepBySpace, int signPosn);

// The settings for the conventions: a symbol of up to 255 characters, the two layouts,
// and separators of exactly one character; anything else keeps its default. The thousands
// separator never equals the decimal separator: where it would (an empty or unusable
// thousands_sep beside a decimal comma, as in pt_PT), mon_thousands_sep takes its place if
// it is one character other than the decimal separator, and otherwise a full stop after a
// decimal comma, a comma after any other decimal separator.
RegionalSettings SettingsFromConventions(const LocaleConventions& conventions);
