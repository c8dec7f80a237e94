#include "entry/Conversion.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "utf8/Utf8.h"

namespace {

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

[[noreturn]] void RefuseFloat(std::u32string_view text)
{
    throw EConvertError("'" + utf8::ToUtf8(text) + "' is not a valid floating point value");
}

[[noreturn]] void RefuseInteger(std::u32string_view text)
{
    throw EConvertError("'" + utf8::ToUtf8(text) + "' is not a valid integer value");
}

// 10^k for k <= 27 is exact in the 64-bit significand (5^27 < 2^64), and so is every
// product on the way, so the table holds the exact powers.
constexpr std::size_t kMaxExactPower = 27;
constexpr std::array<long double, kMaxExactPower + 1> MakePowersOfTen()
{
    std::array<long double, kMaxExactPower + 1> powers{};
    long double p = 1.0L;
    for (auto& entry : powers) {
        entry = p;
        p *= 10.0L;
    }
    return powers;
}
constexpr auto kPowersOfTen = MakePowersOfTen();

// The integer of `digits` divided by 10^fractionDigits, correctly rounded to extended.
long double DecimalValue(const std::string& digits, std::size_t fractionDigits)
{
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0.0L;
    const std::size_t significant = digits.size() - first;
    if (significant <= 19 && fractionDigits <= kMaxExactPower) {
        // Up to 19 digits the integer is below 2^64, so it and the power of ten are exact
        // extended values and the one division is correctly rounded. Every text that an
        // entry field can hold (at most 13 digits) takes this path.
        std::uint64_t integer = 0;
        for (std::size_t i = first; i < digits.size(); ++i)
            integer = integer * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        const long double numerator = static_cast<long double>(integer);
        return fractionDigits == 0 ? numerator : numerator / kPowersOfTen[fractionDigits];
    }
    // Longer numbers: the C library's conversion rounds the exact decimal value correctly.
    // The text has no decimal point, so the locale's point does not matter.
    std::string scientific = digits.substr(first);
    scientific += "e-";
    scientific += std::to_string(fractionDigits);
    return std::strtold(scientific.c_str(), nullptr);
}

struct FixedFormat {
    std::size_t width = 0;
};

// Accepts "%<width>.2f", the only formats the numeric fields use.
FixedFormat ParseFixedFormat(std::string_view format)
{
    FixedFormat result;
    std::size_t i = 0;
    if (format.size() < 5 || format[i++] != '%')
        throw std::invalid_argument("unsupported field format");
    std::size_t widthDigits = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9' && widthDigits < 4) {
        result.width = result.width * 10 + static_cast<std::size_t>(format[i] - '0');
        ++i;
        ++widthDigits;
    }
    if (format.substr(i) != ".2f")
        throw std::invalid_argument("unsupported field format");
    return result;
}

// v with exactly two decimals, rounded half away from zero from the exact binary value of v.
std::u32string FormatFixedTwoDecimals(double v, std::size_t width, char32_t decimalSep)
{
    if (std::isinf(v)) {
        // Only a text of more than 308 integer digits gets here; no field holds one.
        std::u32string text = v < 0 ? U"-INF" : U"INF";
        if (text.size() < width)
            text.insert(0, width - text.size(), U' ');
        return text;
    }
    // Exact: a 53-bit significand times 100 = 25 * 4 needs at most 58 bits.
    const long double hundredths = static_cast<long double>(v) * 100.0L;
    const long double rounded = std::fabs(std::roundl(hundredths));

    std::string digits;
    if (rounded < 1e18L) {
        // The common case, every field value among it: the integer is exact in 64 bits.
        digits = std::to_string(static_cast<std::uint64_t>(rounded));
    } else {
        // printf writes the exact decimal digits of an integral extended value.
        const int length = std::snprintf(nullptr, 0, "%.0Lf", rounded);
        digits.resize(static_cast<std::size_t>(length) + 1);
        std::snprintf(digits.data(), digits.size(), "%.0Lf", rounded);
        digits.resize(static_cast<std::size_t>(length));
    }
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');

    std::u32string text;
    // A negative value keeps its sign even when it rounds to zero; zero of either sign has none.
    if (v < 0)
        text += U'-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i == digits.size() - 2)
            text += decimalSep;
        text += static_cast<char32_t>(digits[i]);
    }
    if (text.size() < width)
        text.insert(0, width - text.size(), U' ');
    return text;
}

// Passes leading blanks and one optional sign; whether the sign was "-".
bool skipBlanksAndSign(std::u32string_view text, std::size_t& i)
{
    while (i < text.size() && text[i] == U' ')
        ++i;
    if (i < text.size() && (text[i] == U'+' || text[i] == U'-'))
        return text[i++] == U'-';
    return false;
}

}  // namespace

long double ParseNumber(std::u32string_view text, char32_t decimalSep)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = skipBlanksAndSign(text, i);
    std::string digits;
    bool readSomething = false;
    while (i < n && IsDigit(text[i])) {
        digits += static_cast<char>(text[i]);
        readSomething = true;
        ++i;
    }
    std::size_t fractionDigits = 0;
    if (i < n && text[i] == decimalSep) {
        readSomething = true;
        ++i;
        while (i < n && IsDigit(text[i])) {
            digits += static_cast<char>(text[i]);
            ++fractionDigits;
            ++i;
        }
    }
    if (!readSomething)
        RefuseFloat(text);
    while (i < n && text[i] == U' ')
        ++i;
    if (i != n)
        RefuseFloat(text);
    const long double magnitude = DecimalValue(digits, fractionDigits);
    return negative ? -magnitude : magnitude;
}

std::u32string ReformatFieldText(std::u32string_view text, std::string_view format, char32_t decimalSep)
{
    const FixedFormat fixed = ParseFixedFormat(format);
    const std::size_t length = text.size();

    std::u32string work;
    work.reserve(length);
    for (char32_t c : text)
        if (c != U' ')
            work += c;

    const double v = static_cast<double>(ParseNumber(work, decimalSep));
    std::u32string result = FormatFixedTwoDecimals(v, fixed.width, decimalSep);

    // A typed minus survives on a zero value, so the field shows -0.00.
    if (!work.empty() && work.front() == U'-' && !(v < 0)) {
        result.erase(0, result.find_first_not_of(U' '));
        result.insert(0, 1, U'-');
        if (result.size() < length)
            result.insert(0, length - result.size(), U' ');
    }
    return result;
}

std::int32_t ParseInteger(std::u32string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = skipBlanksAndSign(text, i);
    if (i == n)
        RefuseInteger(text);
    constexpr std::int64_t kLimit = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text[i]))
            RefuseInteger(text);
        magnitude = magnitude * 10 + static_cast<std::int64_t>(text[i] - U'0');
        if (magnitude > kLimit)
            RefuseInteger(text);  // out of the 32-bit range
    }
    if (!negative && magnitude == kLimit)
        RefuseInteger(text);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
