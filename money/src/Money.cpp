#include "money/Money.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

// Significant digits that a money value keeps before it is rounded to cents.
constexpr int kSignificantDigits = 18;
// A money text shorter than this gets blanks on its left.
constexpr std::size_t kMinimumWidth = 14;

// A non-negative decimal 0.d1d2...dn x 10^exponent; `exponent` is the number of digits
// before the decimal point (1 for 1 up to 9.99..., 0 for 0.1 up to 0.99..., -1 below).
struct Decimal {
    char digits[kSignificantDigits] = {};
    int count = 0;  // significant digits kept, 0 for zero
    int exponent = 0;
    bool negative = false;
};

// The magnitude's nearest 18-digit decimal. std::to_chars with a precision is exact: it
// rounds the exact binary value to nearest (an exact tie goes to the even digit) and does
// not depend on the locale or the floating-point rounding mode.
Decimal ToDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0) {
        d.negative = false;
        return d;
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                      kSignificantDigits - 1);
    // text is "d.ddddddddddddddddde[+-]x..."; the buffer is large enough for every double.
    const char* p = text;
    d.digits[0] = *p++;
    ++p;  // the point
    for (int i = 1; i < kSignificantDigits; ++i)
        d.digits[i] = *p++;
    ++p;  // 'e'
    const bool negativeExponent = *p++ == '-';
    int exponent = 0;
    while (p < result.ptr)
        exponent = exponent * 10 + (*p++ - '0');
    d.count = kSignificantDigits;
    d.exponent = (negativeExponent ? -exponent : exponent) + 1;
    return d;
}

// Keeps the digits up to the cents, rounding half away from zero on the 18-digit decimal.
void RoundToCents(Decimal& d)
{
    if (d.count == 0)
        return;
    const int keep = d.exponent + 2;
    if (keep < 0) {  // below 0.001: zero, and positive
        d = Decimal{};
        return;
    }
    if (keep >= kSignificantDigits)
        return;
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (!up)
        return;
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9')
        --i;
    if (i < 0) {  // the carry ran out of the first digit (or nothing was kept)
        d.digits[0] = '1';
        d.count = 1;
        d.exponent += 1;
    } else {
        ++d.digits[i];
        d.count = i + 1;
    }
}

char32_t DigitAt(const Decimal& d, int position)
{
    return position >= 0 && position < d.count ? char32_t(d.digits[position]) : U'0';
}

// The unsigned number text: grouped integer digits, the decimal separator, two decimals.
std::u32string NumberText(const Decimal& d, const RegionalSettings& settings)
{
    std::u32string text;
    if (d.exponent <= 0) {
        text += U'0';
    } else {
        for (int i = 0; i < d.exponent; ++i) {
            if (i > 0 && (d.exponent - i) % 3 == 0)
                text += settings.ThousandsSep;
            text += DigitAt(d, i);
        }
    }
    text += settings.DecimalSep;
    text += DigitAt(d, d.exponent);
    text += DigitAt(d, d.exponent + 1);
    return text;
}

// The general form of a value too large for money, e.g. 1.5E20 or -2E19.
std::u32string GeneralText(const Decimal& d, const RegionalSettings& settings)
{
    std::u32string text;
    if (d.negative)
        text += U'-';
    int last = d.count;
    while (last > 1 && d.digits[last - 1] == '0')
        --last;
    text += char32_t(d.digits[0]);
    if (last > 1) {
        text += settings.DecimalSep;
        for (int i = 1; i < last; ++i)
            text += char32_t(d.digits[i]);
    }
    text += U'E';
    const int exponent = d.exponent - 1;
    if (exponent < 0)
        text += U'-';
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, exponent < 0 ? -exponent : exponent);
    for (const char* p = digits; p < result.ptr; ++p)
        text += char32_t(*p);
    return text;
}

int Clamp(int layout, int highest)
{
    return layout < 0 ? 0 : layout > highest ? highest : layout;
}

std::u32string PositiveLayout(int layout, const std::u32string& s, const std::u32string& n)
{
    switch (Clamp(layout, 3)) {
    case 0:
        return s + n;
    case 1:
        return n + s;
    case 2:
        return s + U' ' + n;
    default:
        return n + U' ' + s;
    }
}

std::u32string NegativeLayout(int layout, const std::u32string& s, const std::u32string& n)
{
    switch (Clamp(layout, 15)) {
    case 0:
        return U'(' + s + n + U')';
    case 1:
        return U'-' + s + n;
    case 2:
        return s + U'-' + n;
    case 3:
        return s + n + U'-';
    case 4:
        return U'(' + n + s + U')';
    case 5:
        return U'-' + n + s;
    case 6:
        return n + U'-' + s;
    case 7:
        return n + s + U'-';
    case 8:
        return U'-' + n + U' ' + s;
    case 9:
        return U'-' + s + U' ' + n;
    case 10:
        return n + U' ' + s + U'-';
    case 11:
        return s + U' ' + n + U'-';
    case 12:
        return s + U' ' + U'-' + n;
    case 13:
        return n + U'-' + U' ' + s;
    case 14:
        return U'(' + s + U' ' + n + U')';
    default:
        return U'(' + n + U' ' + s + U')';
    }
}

std::u32string UnpaddedText(double value, const RegionalSettings& settings)
{
    if (std::isnan(value))
        return U"NAN";
    if (std::isinf(value))
        return value < 0 ? U"-INF" : U"INF";
    Decimal d = ToDecimal(value);
    RoundToCents(d);
    if (d.exponent > kSignificantDigits)
        return GeneralText(d, settings);
    const std::u32string number = NumberText(d, settings);
    return d.negative ? NegativeLayout(settings.NegCurrencyLayout, settings.CurrencySymbol, number)
                      : PositiveLayout(settings.CurrencyLayout, settings.CurrencySymbol, number);
}

}  // namespace

std::u32string FormatMoney(double value, const RegionalSettings& settings)
{
    std::u32string text = UnpaddedText(value, settings);
    if (text.size() < kMinimumWidth)
        text.insert(0, kMinimumWidth - text.size(), U' ');
    return text;
}
