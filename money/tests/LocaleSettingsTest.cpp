#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

#include "TestText.h"
#include "money/Money.h"
#include "money/RegionalSettings.h"

// The expected values below are the POSIX conventions of each locale as
// `LC_ALL=<name> locale -k LC_MONETARY LC_NUMERIC` shows them, mapped by the layout rules:
// symbol before (p_cs_precedes 1) or after, the sign's place (n_sign_posn), and a blank
// between symbol and number for sep_by_space 1, or 2 with the sign between them.

namespace {

bool Installed(const char* name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (locale == locale_t(0))
        return false;
    freelocale(locale);
    return true;
}

struct Expected {
    const char* locale;
    const char* symbol;  // UTF-8
    int layout, negLayout;
    char32_t thousands, decimal;
};

void Check(const RegionalSettings& s, const Expected& e)
{
    EXPECT_EQ(Utf8(s.CurrencySymbol), e.symbol);
    EXPECT_EQ(s.CurrencyLayout, e.layout);
    EXPECT_EQ(s.NegCurrencyLayout, e.negLayout);
    EXPECT_EQ(std::uint32_t(s.ThousandsSep), std::uint32_t(e.thousands));
    EXPECT_EQ(std::uint32_t(s.DecimalSep), std::uint32_t(e.decimal));
}

const Expected kLocales[] = {
    // p: precedes 1, sep 0; n: precedes 1, sep 0, sign_posn 1 (before all): -$1.10
    {"en_US.UTF-8", "$", 0, 1, U',', U'.'},
    // p: follows, sep 1; n: follows, sep 1, sign_posn 1: -1.10 $
    {"de_DE.UTF-8", "\u20AC", 3, 8, U'.', U','},
    // as de_DE; thousands_sep is U+202F NARROW NO-BREAK SPACE (three bytes, one character)
    {"fr_FR.UTF-8", "\u20AC", 3, 8, U'\u202F', U','},
    // p: precedes, sep 1; n: precedes, sep 1, sign_posn 4 (after the symbol): $ -1.10 is
    // the layout with that order and a blank; thousands_sep U+2019
    {"de_CH.UTF-8", "CHF", 2, 12, U'\u2019', U'.'},
    // p: precedes, sep 1; n: precedes, sep 2, sign_posn 4: "€ -1,10"
    {"nl_NL.UTF-8", "\u20AC", 2, 12, U'.', U','},
    // p: precedes, sep 0; n: precedes, sep 0, sign_posn 4: $-1.10; symbol U+FFE5
    {"ja_JP.UTF-8", "\uFFE5", 0, 2, U',', U'.'},
    // the same conventions in EUC-JP (symbol bytes A1 EF)
    {"ja_JP.eucjp", "\uFFE5", 0, 2, U',', U'.'},
    // ISO-8859-1: the symbol is the text EUR
    {"de_DE", "EUR", 3, 8, U'.', U','},
    // ISO-8859-15: symbol byte A4 is the euro sign
    {"de_DE@euro", "\u20AC", 3, 8, U'.', U','},
    // ISO-8859-15: thousands_sep byte A0 is U+00A0
    {"fr_FR@euro", "\u20AC", 3, 8, U'\u00A0', U','},
    {"en_US.ISO-8859-15", "$", 0, 1, U',', U'.'},
    // no symbol, every number unspecified, an empty thousands_sep: defaults (decimal ".")
    {"C", "", 0, 0, U',', U'.'},
    {"POSIX", "", 0, 0, U',', U'.'},
    {"C.UTF-8", "", 0, 0, U',', U'.'},
};

TEST(ReadRegionalSettingsOf, RealLocales)
{
    for (const Expected& e : kLocales) {
        SCOPED_TRACE(e.locale);
        if (!Installed(e.locale)) {
            ADD_FAILURE() << e.locale << " is not installed (package locales-all)";
            continue;
        }
        Check(ReadRegionalSettingsOf(e.locale), e);
    }
}

TEST(ReadRegionalSettingsOf, UnknownLocaleGivesDefaults)
{
    Check(ReadRegionalSettingsOf("xx_NOWHERE.UTF-8"), {"", "", 0, 0, U',', U'.'});
    Check(ReadRegionalSettingsOf(nullptr), {"", "", 0, 0, U',', U'.'});
}

TEST(ReadRegionalSettingsOf, MoneyInRealLocales)
{
    struct Case {
        const char* locale;
        double value;
        const char* text;  // after the blanks up to 14 characters
        int blanks;
    };
    const Case cases[] = {
        {"en_US.UTF-8", -1234.5, "-$1,234.50", 4},
        {"de_DE.UTF-8", -1234.5, "-1.234,50 \u20AC", 3},
        {"fr_FR.UTF-8", 1234.5, "1\u202F234,50 \u20AC", 4},
        {"de_CH.UTF-8", -1234.5, "CHF -1\u2019234.50", 1},
        {"nl_NL.UTF-8", -1234.5, "\u20AC -1.234,50", 3},
        {"ja_JP.eucjp", -1234.5, "\uFFE5-1,234.50", 4},
        {"C", -1234.5, "(1,234.50)", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        if (!Installed(c.locale)) {
            ADD_FAILURE() << c.locale << " is not installed";
            continue;
        }
        EXPECT_EQ(Utf8(FormatMoney(c.value, ReadRegionalSettingsOf(c.locale))), Blanks(c.blanks, c.text));
    }
}

// Sets locale variables for one test and puts the old ones back.
class Environment : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        globalBefore_ = std::setlocale(LC_ALL, nullptr);
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), globalBefore_) << "the process's locale changed";
    }
    static void Set(const char* name, const char* value) { setenv(name, value, 1); }

    static constexpr const char* kNames[] = {"LC_ALL", "LC_MONETARY", "LC_NUMERIC", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
    std::string globalBefore_;
};

TEST_F(Environment, LcAllNamesTheLocale)
{
    Set("LANG", "en_US.UTF-8");
    Set("LC_MONETARY", "ja_JP.UTF-8");
    Set("LC_ALL", "de_DE.UTF-8");
    Check(ReadRegionalSettings(), {"", "\u20AC", 3, 8, U'.', U','});
}

TEST_F(Environment, LangAlone)
{
    Set("LANG", "nl_NL.UTF-8");
    Check(ReadRegionalSettings(), {"", "\u20AC", 2, 12, U'.', U','});
}

TEST_F(Environment, CategoriesFromDifferentLocales)
{
    // money from LC_MONETARY, separators from LANG
    Set("LANG", "en_US.UTF-8");
    Set("LC_MONETARY", "de_DE.UTF-8");
    Check(ReadRegionalSettings(), {"", "\u20AC", 3, 8, U',', U'.'});

    // each text in its own category's character set, whatever LC_CTYPE says
    Set("LC_MONETARY", "de_DE@euro");
    Set("LC_NUMERIC", "fr_FR.UTF-8");
    Set("LC_CTYPE", "ja_JP.eucjp");
    Check(ReadRegionalSettings(), {"", "\u20AC", 3, 8, U'\u202F', U','});
}

TEST_F(Environment, UnknownOrMissingLocale)
{
    Set("LC_ALL", "xx_NOWHERE.UTF-8");
    Check(ReadRegionalSettings(), {"", "", 0, 0, U',', U'.'});
    unsetenv("LC_ALL");
    Check(ReadRegionalSettings(), {"", "", 0, 0, U',', U'.'});  // nothing set: the C locale
}

}  // namespace
