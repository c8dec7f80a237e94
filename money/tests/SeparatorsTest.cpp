#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <locale.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Conventions.h"
#include "TestText.h"
#include "money/Money.h"
#include "money/RegionalSettings.h"

// A money text must read one way only: the thousands separator never equals the decimal
// separator, whatever the locale's conventions leave empty.

namespace {

LocaleConventions WithSeparators(std::optional<std::u32string> thousands, std::optional<std::u32string> decimal,
                                 std::optional<std::u32string> monetaryThousands)
{
    LocaleConventions c = EuroConventions();
    c.ThousandsSep = std::move(thousands);
    c.DecimalSep = std::move(decimal);
    c.MonThousandsSep = std::move(monetaryThousands);
    return c;
}

TEST(SettingsFromConventions, ThousandsSeparatorNeverEqualsTheDecimalSeparator)
{
    using Text = std::optional<std::u32string>;
    struct Case {
        const char* what;
        Text thousands, decimal, monetary;
        char32_t expectedThousands, expectedDecimal;
    };
    const Case cases[] = {
        // The ambiguous ones: the default "," beside a decimal comma.
        {"empty, monetary full stop (pt_PT)", U"", U",", U".", U'.', U','},
        {"empty, monetary narrow no-break space (bg_BG.utf8)", U"", U",", U"\u202F", U'\u202F', U','},
        {"empty, monetary empty too (kab_DZ)", U"", U",", U"", U'.', U','},
        {"empty, monetary also a comma", U"", U",", U",", U'.', U','},
        {"empty, monetary of two characters", U"", U",", U"\u00A0\u00A0", U'.', U','},
        {"empty, monetary not decodable", U"", U",", std::nullopt, U'.', U','},
        {"too long, monetary full stop", U"\u00A0\u00A0", U",", U".", U'.', U','},
        {"equal to the decimal comma", U",", U",", U"\u00A0", U'\u00A0', U','},
        {"equal to the decimal comma, nothing else", U",", U",", U",", U'.', U','},
        {"equal to another decimal character", U"\u066B", U"\u066B", std::nullopt, U',', U'\u066B'},
        // Already unambiguous: unchanged, whatever the monetary separator says.
        {"de_DE", U".", U",", U".", U'.', U','},
        {"empty beside a decimal point (C, aa_DJ)", U"", U".", U"\u202F", U',', U'.'},
        {"numeric differs from monetary (fr_FR)", U"\u202F", U",", U"\u00A0", U'\u202F', U','},
        {"a decimal point of two characters: the defaults", U"", U"..", U".", U',', U'.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RegionalSettings s = SettingsFromConventions(WithSeparators(c.thousands, c.decimal, c.monetary));
        EXPECT_EQ(std::uint32_t(s.ThousandsSep), std::uint32_t(c.expectedThousands));
        EXPECT_EQ(std::uint32_t(s.DecimalSep), std::uint32_t(c.expectedDecimal));
    }
}

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The amount in cents that a reader takes an unsigned number text for, knowing only the two
// separators: digit groups of three (the first of one to three digits) joined by the
// thousands separator, the decimal separator exactly once, then two decimals. nullopt when
// the text does not read as such.
std::optional<std::int64_t> ReadNumber(const std::u32string& number, const RegionalSettings& s)
{
    if (s.ThousandsSep == s.DecimalSep || IsDigit(s.ThousandsSep) || IsDigit(s.DecimalSep))
        return std::nullopt;
    const std::size_t point = number.find(s.DecimalSep);
    if (point == std::u32string::npos || number.find(s.DecimalSep, point + 1) != std::u32string::npos)
        return std::nullopt;
    const std::u32string whole = number.substr(0, point);
    const std::u32string cents = number.substr(point + 1);
    if (cents.size() != 2 || !IsDigit(cents[0]) || !IsDigit(cents[1]))
        return std::nullopt;

    std::vector<std::u32string> groups{{}};
    for (char32_t c : whole) {
        if (c == s.ThousandsSep)
            groups.emplace_back();
        else if (IsDigit(c))
            groups.back() += c;
        else
            return std::nullopt;
    }
    std::int64_t value = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::size_t size = groups[i].size();
        if (i == 0 ? (size < 1 || size > 3) : size != 3)
            return std::nullopt;
        for (char32_t digit : groups[i])
            value = value * 10 + (digit - U'0');
    }
    return value * 100 + (cents[0] - U'0') * 10 + (cents[1] - U'0');
}

// Every reading of a positive money text: the blanks on its left are padding, and the
// symbol stands before or after the number, with or without one blank between them.
std::set<std::int64_t> ReadPositiveMoney(const std::u32string& text, const RegionalSettings& s)
{
    const std::u32string unpadded = text.substr(std::min(text.find_first_not_of(U' '), text.size()));
    const std::u32string& symbol = s.CurrencySymbol;
    std::vector<std::u32string> numbers;
    for (const std::u32string& blank : {std::u32string(), std::u32string(U" ")}) {
        const std::u32string before = symbol + blank;
        const std::u32string after = blank + symbol;
        if (unpadded.size() >= before.size() && unpadded.compare(0, before.size(), before) == 0)
            numbers.push_back(unpadded.substr(before.size()));
        if (unpadded.size() >= after.size()
            && unpadded.compare(unpadded.size() - after.size(), after.size(), after) == 0)
            numbers.push_back(unpadded.substr(0, unpadded.size() - after.size()));
    }
    std::set<std::int64_t> readings;
    for (const std::u32string& number : numbers)
        if (const auto value = ReadNumber(number, s))
            readings.insert(*value);
    return readings;
}

// The names that `locale -a` lists.
std::vector<std::string> ListedLocales()
{
    std::vector<std::string> names;
    const std::unique_ptr<FILE, int (*)(FILE*)> list(popen("locale -a", "r"), pclose);
    if (!list)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, list.get())) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

TEST(EveryListedLocale, MoneyTextReadsBackOneWay)
{
    const std::vector<std::string> names = ListedLocales();
    const std::set<std::string> listed(names.begin(), names.end());
    // locales-all provides them all; without it the loop below would prove little.
    for (const char* needed : {"C", "en_US.utf8", "pt_PT.utf8", "kab_DZ"})
        ASSERT_TRUE(listed.count(needed)) << needed << " is not listed by locale -a (package locales-all)";

    constexpr std::int64_t kCents = 123456789;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const locale_t probe = newlocale(LC_MONETARY_MASK | LC_NUMERIC_MASK, name.c_str(), locale_t(0));
        ASSERT_NE(probe, locale_t(0)) << "listed but cannot be loaded";
        freelocale(probe);
        const RegionalSettings s = ReadRegionalSettingsOf(name.c_str());
        EXPECT_NE(std::uint32_t(s.ThousandsSep), std::uint32_t(s.DecimalSep));
        const std::u32string text = FormatMoney(1234567.89, s);
        EXPECT_EQ(ReadPositiveMoney(text, s), std::set<std::int64_t>{kCents}) << "text '" << Utf8(text) << "'";
    }
}

TEST(ReadRegionalSettingsOf, SeparatorsWhereNumericGroupingIsEmpty)
{
    struct Case {
        const char* locale;
        char32_t thousands;
        const char* text;  // 1234567.89, after the padding (none: it is 14 characters or more)
    };
    const Case cases[] = {
        {"pt_PT.UTF-8", U'.', "1.234.567,89 \u20AC"},
        {"gl_ES@euro", U'.', "\u20AC 1.234.567,89"},
        {"bg_BG.UTF-8", U'\u202F', "1\u202F234\u202F567,89 \u043B\u0432."},
        {"bg_BG", U'\u00A0', "1\u00A0234\u00A0567,89 \u043B\u0432."},  // ISO-8859-5
        {"kab_DZ.UTF-8", U'.', "1.234.567,89 DA"},                     // no grouping at all: chosen
        {"aa_DJ.UTF-8", U',', "Fdj1,234,567.89"},                      // unambiguous already: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const RegionalSettings s = ReadRegionalSettingsOf(c.locale);
        EXPECT_EQ(std::uint32_t(s.ThousandsSep), std::uint32_t(c.thousands));
        EXPECT_EQ(Utf8(FormatMoney(1234567.89, s)), c.text);
    }
}

}  // namespace
