#include "money/RegionalSettings.h"

#include <langinfo.h>
#include <locale.h>

#include "LocaleText.h"

#ifndef __GLIBC__
#error "The regional settings are read with the glibc items of nl_langinfo_l."
#endif

namespace {

constexpr std::size_t kLongestSymbol = 255;

bool Within(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

// Whether POSIX puts the sign between the currency symbol and the number.
bool SignBetween(int csPrecedes, int signPosn)
{
    return (csPrecedes == 1 && signPosn == 4) || (csPrecedes == 0 && signPosn == 3);
}

bool BlankBetween(int csPrecedes, int sepBySpace, int signPosn)
{
    return sepBySpace == 1 || (sepBySpace == 2 && SignBetween(csPrecedes, signPosn));
}

std::optional<char32_t> SingleCharacter(const std::optional<std::u32string>& text)
{
    if (!text || text->size() != 1)
        return std::nullopt;
    return (*text)[0];
}

// Frees the locale object however the reading ends.
class LocaleHandle {
public:
    explicit LocaleHandle(locale_t locale) : locale_(locale) {}
    ~LocaleHandle()
    {
        if (locale_ != locale_t(0))
            freelocale(locale_);
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    locale_t get() const { return locale_; }

private:
    locale_t locale_;
};

// A one-byte number item; glibc marks "unspecified" with CHAR_MAX or '\377', both of which
// fall outside every POSIX range.
int NumberItem(nl_item item, locale_t locale)
{
    const char* value = nl_langinfo_l(item, locale);
    return value != nullptr ? static_cast<signed char>(value[0]) : -1;
}

std::optional<std::u32string> TextItem(nl_item item, nl_item codesetItem, locale_t locale)
{
    const char* value = nl_langinfo_l(item, locale);
    const char* codeset = nl_langinfo_l(codesetItem, locale);
    if (value == nullptr || codeset == nullptr)
        return std::nullopt;
    return DecodeLocaleText(value, codeset);
}

}  // namespace

std::optional<int> PositiveLayoutFromPosix(int csPrecedes, int sepBySpace, int signPosn)
{
    if (!Within(csPrecedes, 0, 1) || !Within(sepBySpace, 0, 2))
        return std::nullopt;
    // The sign's place matters only for a space that follows it.
    if (sepBySpace == 2 && !Within(signPosn, 0, 4))
        return std::nullopt;
    const bool blank = BlankBetween(csPrecedes, sepBySpace, signPosn);
    if (csPrecedes == 1)
        return blank ? 2 : 0;
    return blank ? 3 : 1;
}

std::optional<int> NegativeLayoutFromPosix(int csPrecedes, int sepBySpace, int signPosn)
{
    if (!Within(csPrecedes, 0, 1) || !Within(sepBySpace, 0, 2) || !Within(signPosn, 0, 4))
        return std::nullopt;
    // For each order of symbol, sign and number: the layout without and with the blank.
    struct Pair {
        int tight, spaced;
    };
    static constexpr Pair kSymbolFirst[5] = {
        {0, 14},  // ($1.10)   ($ 1.10)
        {1, 9},   // -$1.10    -$ 1.10
        {3, 11},  // $1.10-    $ 1.10-
        {1, 9},   // sign just before the symbol: as above
        {2, 12},  // $-1.10    $ -1.10
    };
    static constexpr Pair kNumberFirst[5] = {
        {4, 15},  // (1.10$)   (1.10 $)
        {5, 8},   // -1.10$    -1.10 $
        {7, 10},  // 1.10$-    1.10 $-
        {6, 13},  // 1.10-$    1.10- $
        {7, 10},  // sign just after the symbol: as sign after all
    };
    const Pair pair = csPrecedes == 1 ? kSymbolFirst[signPosn] : kNumberFirst[signPosn];
    return BlankBetween(csPrecedes, sepBySpace, signPosn) ? pair.spaced : pair.tight;
}

RegionalSettings SettingsFromConventions(const LocaleConventions& conventions)
{
    RegionalSettings settings;
    if (conventions.CurrencySymbol && conventions.CurrencySymbol->size() <= kLongestSymbol)
        settings.CurrencySymbol = *conventions.CurrencySymbol;
    if (const auto layout =
            PositiveLayoutFromPosix(conventions.PCsPrecedes, conventions.PSepBySpace, conventions.PSignPosn))
        settings.CurrencyLayout = *layout;
    if (const auto layout =
            NegativeLayoutFromPosix(conventions.NCsPrecedes, conventions.NSepBySpace, conventions.NSignPosn))
        settings.NegCurrencyLayout = *layout;
    if (const auto sep = SingleCharacter(conventions.ThousandsSep))
        settings.ThousandsSep = *sep;
    if (const auto sep = SingleCharacter(conventions.DecimalSep))
        settings.DecimalSep = *sep;
    // 1,234,567,89 could be read two ways: a money text must not be. Only the settings that
    // would give such a text change; every other locale keeps the numeric separator (or the
    // default) even where its monetary one differs.
    if (settings.ThousandsSep == settings.DecimalSep) {
        const auto monetary = SingleCharacter(conventions.MonThousandsSep);
        if (monetary && *monetary != settings.DecimalSep)
            settings.ThousandsSep = *monetary;
        else
            settings.ThousandsSep = settings.DecimalSep == U',' ? U'.' : U',';
    }
    return settings;
}

RegionalSettings ReadRegionalSettingsOf(const char* localeName)
{
    if (localeName == nullptr)
        return RegionalSettings{};
    // Only the two categories are loaded, so LC_CTYPE of the environment plays no part:
    // each text is decoded with the character set of its own category.
    const LocaleHandle locale(newlocale(LC_MONETARY_MASK | LC_NUMERIC_MASK, localeName, locale_t(0)));
    if (locale.get() == locale_t(0))
        return RegionalSettings{};
    LocaleConventions conventions;
    conventions.CurrencySymbol = TextItem(CURRENCY_SYMBOL, _NL_MONETARY_CODESET, locale.get());
    conventions.PCsPrecedes = NumberItem(P_CS_PRECEDES, locale.get());
    conventions.PSepBySpace = NumberItem(P_SEP_BY_SPACE, locale.get());
    conventions.PSignPosn = NumberItem(P_SIGN_POSN, locale.get());
    conventions.NCsPrecedes = NumberItem(N_CS_PRECEDES, locale.get());
    conventions.NSepBySpace = NumberItem(N_SEP_BY_SPACE, locale.get());
    conventions.NSignPosn = NumberItem(N_SIGN_POSN, locale.get());
    conventions.ThousandsSep = TextItem(THOUSEP, _NL_NUMERIC_CODESET, locale.get());
    conventions.DecimalSep = TextItem(RADIXCHAR, _NL_NUMERIC_CODESET, locale.get());
    conventions.MonThousandsSep = TextItem(MON_THOUSANDS_SEP, _NL_MONETARY_CODESET, locale.get());
    return SettingsFromConventions(conventions);
}

RegionalSettings ReadRegionalSettings()
{
    return ReadRegionalSettingsOf("");
}
