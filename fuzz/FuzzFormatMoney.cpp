// FormatMoney on any double bit pattern with any regional settings. Every finite value
// gives the money text worked out again here from the rules: 18 significant digits, cents
// rounded half away from zero on them, groups of three, the currency layouts (above the
// last layout: the last), the general form from 10^18 on, at least 14 characters. Values
// that are no number must not break it either.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "money/Money.h"

namespace {

const char* const kPositive[] = {"SN", "NS", "S N", "N S"};
const char* const kNegative[] = {"(SN)", "-SN",  "S-N",  "SN-",  "(NS)", "-NS",  "N-S",   "NS-",
                                 "-N S", "-S N", "N S-", "S N-", "S -N", "N- S", "(S N)", "(N S)"};

// Rebuilds the expected text independently of FormatMoney: the value is reduced to 18 significant
// digits and a decimal exponent, rounded to cents, then laid out either in currency form or, for
// large values, in exponent form.
std::u32string Expected(double value, const RegionalSettings& rs)
{
    std::string digits = "0";  // significant digits; the value is 0.d1d2... x 10^E
    int e = 0;
    bool negative = false;
    if (value != 0) {
        char buf[64];
        // "%.17e" gives one digit, a point and 17 more, so 1234.5 becomes 1.23450000000000000e+03,
        // giving digits 123450000000000000 and e = 3 + 1 = 4.
        std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
        digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
        e = std::atoi(std::strchr(buf, 'e') + 1) + 1;
        negative = value < 0;
        // keep is the digit count through the cents: e digits before the point plus two. At 18 or
        // more, all digits are already kept and no rounding happens.
        const int keep = e + 2;
        // Below about 0.001, no digit reaches the cents, so the value becomes plain zero and loses
        // its sign.
        if (keep < 0) {
            digits = "0";
            e = 0;
            negative = false;
        } else if (keep < 18) {
            // Rounds half away from zero on the magnitude. For 0.006, e = -2 and keep = 0, so
            // digits[0] = '6' rounds up. The loop runs out of digits, giving "1" with e = -1,
            // which prints as 0.01.
            const bool up = digits[keep] >= '5';
            digits.resize(keep);
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9')
                    digits[i--] = '0';
                if (i < 0) {
                    digits = "1";
                    ++e;
                } else {
                    ++digits[i];
                }
            }
        }
    }
    std::u32string out;
    // An exponent above 18 means the value is at least 10^18. For 1.5e20, digits start "15", e =
    // 21 and rest trims to "5", giving 1.5E20.
    if (e > 18) {
        std::string rest = digits.substr(1);
        while (!rest.empty() && rest.back() == '0')
            rest.pop_back();
        if (negative)
            out += U'-';
        out += static_cast<char32_t>(digits[0]);
        if (!rest.empty()) {
            out += rs.DecimalSep;
            for (char c : rest)
                out += static_cast<char32_t>(c);
        }
        out += U'E';
        for (char c : std::to_string(e - 1))
            out += static_cast<char32_t>(c);
    } else {
        auto digitAt = [&](int i) -> char32_t {
            // Positions outside the kept digits read as '0'. This supplies the padding zeros for e
            // <= 0 and for cents that were cut away.
            return i >= 0 && i < static_cast<int>(digits.size()) ? static_cast<char32_t>(digits[i]) : U'0';
        };
        std::u32string number;
        if (e <= 0) {
            number = U"0";
        } else {
            for (int i = 0; i < e; ++i) {
                // A separator goes before position i when e - i, the digits still to come, is a
                // multiple of 3. For e = 7, that is before i = 1 and i = 4, giving 1,234,567.
                if (i > 0 && (e - i) % 3 == 0)
                    number += rs.ThousandsSep;
                number += digitAt(i);
            }
        }
        number += rs.DecimalSep;
        number += digitAt(e);
        number += digitAt(e + 1);
        const char* layout =
            negative ? kNegative[std::min(rs.NegCurrencyLayout, 15)] : kPositive[std::min(rs.CurrencyLayout, 3)];
        // In a layout, 'S' is the symbol, 'N' is the number, and every other character is copied
        // as it is.
        for (const char* p = layout; *p; ++p) {
            if (*p == 'S')
                out += rs.CurrencySymbol;
            else if (*p == 'N')
                out += number;
            else
                out += static_cast<char32_t>(*p);
        }
    }
    if (out.size() < 14)
        out.insert(0, 14 - out.size(), U' ');
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    // Any bit pattern is used, so NaN, infinities, subnormals and negative zero all reach
    // FormatMoney.
    const std::uint64_t bits = in.Bits64();
    double value;
    std::memcpy(&value, &bits, sizeof value);

    RegionalSettings rs;
    // Bits 0-2 of this byte choose the positive layout, bits 3-5 the symbol length, and bit 7
    // whether the separators are replaced.
    const std::uint8_t b = in.Byte();
    rs.CurrencyLayout = b & 7;
    rs.NegCurrencyLayout = in.Byte() % 24;
    auto character = [&]() -> char32_t {
        std::uint8_t c = in.Byte();
        return c < 0x80 ? static_cast<char32_t>(c) : fuzz::WideChar(c);
    };
    if (b & 0x80) {
        rs.ThousandsSep = character();
        rs.DecimalSep = character();
    }
    const std::size_t symbolLength = (b >> 3) & 7;
    // The symbol is shorter than asked when the input runs out first.
    for (std::size_t i = 0; i < symbolLength && !in.Empty(); ++i)
        rs.CurrencySymbol += character();
    // A length of 0 selects "$" and a length of 7 selects an empty symbol, so only lengths 1-6 use
    // input characters.
    if (symbolLength == 0)
        rs.CurrencySymbol = U"$";
    if (symbolLength == 7)
        rs.CurrencySymbol.clear();

    std::u32string text;
    try {
        text = FormatMoney(value, rs);
    } catch (const std::exception& error) {
        fuzz::Fail(std::string("FormatMoney threw: ") + error.what());
    }
    // For non-finite values, the only requirement is that no exception is thrown. Their text is
    // not compared.
    if (!std::isfinite(value))
        return 0;
    const std::u32string expected = Expected(value, rs);
    char shown[64];
    // "%.17g" prints enough digits to identify the failing double exactly.
    std::snprintf(shown, sizeof shown, "%.17g", value);
    fuzz::Check(text == expected,
                std::string(shown) + " gave '" + fuzz::Utf8(text) + "', not '" + fuzz::Utf8(expected) + "'");
    return 0;
}
