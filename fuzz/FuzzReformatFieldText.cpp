// ReformatFieldText on field texts and on any text: the canonical fixed-point form of the
// text's number (its blanks removed), rounded half away from zero from the double's exact
// value, padded to the format's width, with the sign of a typed negative zero kept; texts
// that are no number are refused with the error that quotes them without their blanks.
// A text shaped like a field (its length, the point in its place) comes back with exactly
// that length and the point where it was.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "ReferenceNumber.h"
#include "entry/Conversion.h"

namespace {

// Two decimals of the exact binary value of |v|, rounded half away from zero.
std::string TwoDecimals(double v)
{
    static char buf[1200];
    std::snprintf(buf, sizeof buf, "%.1100f", std::fabs(v));
    std::string s(buf);
    const std::size_t point = s.find('.');
    std::string digits = s.substr(0, point) + s.substr(point + 1, 2);
    if (s[point + 3] >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t shape = in.Byte();
    const char32_t sep = fuzz::Separator(in);
    std::size_t width = shape % 3 == 0 ? 5 : shape % 3 == 1 ? 14 : in.Byte() % 24;
    const bool fieldShaped = (shape & 0x80) != 0 && width >= 3;
    const std::string format = "%" + std::to_string(width) + ".2f";

    static constexpr char32_t alphabet[] = {U' ', U' ', U' ', U'0', U'1', U'2', U'5', U'9',
                                            U'+', U'-', U'.', U',', U'x', U'0', U'4', U'-'};
    std::u32string text;
    const std::size_t length = fieldShaped ? width : in.Left();
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t b = in.Byte();
        char32_t c = b < 0x80 ? static_cast<char32_t>(b) : (b < 0xC0 ? alphabet[b % 16] : sep);
        if (fieldShaped && i == width - 3)
            c = sep;
        else if (fieldShaped && c == sep)
            c = U' ';
        text += c;
    }

    std::u32string work;
    for (char32_t c : text)
        if (c != U' ')
            work += c;
    const auto expected = fuzz::ReferenceParse(work, sep);

    std::u32string result;
    try {
        result = ReformatFieldText(text, format, sep);
    } catch (const EConvertError& error) {
        fuzz::Check(!expected.has_value(), "refused '" + fuzz::Utf8(text) + "'");
        fuzz::CheckFloatRefusal(error.what(), work);
        return 0;
    }
    fuzz::Check(expected.has_value(), "accepted '" + fuzz::Utf8(text) + "'");

    const double v = static_cast<double>(expected->value);
    if (!std::isfinite(v))
        return 0;  // no field holds a number that large
    std::string number = TwoDecimals(v);
    const bool roundsToZero = number.find_first_not_of("0.") == std::string::npos;
    if (v != 0 && roundsToZero)
        return 0;  // whether a tiny negative shows "-" is left open
    if (v < 0)
        number = "-" + number;
    std::u32string canonical;
    for (char ch : number)
        canonical += ch == '.' ? sep : static_cast<char32_t>(ch);
    if (canonical.size() < width)
        canonical.insert(0, width - canonical.size(), U' ');
    if (!work.empty() && work[0] == U'-' && v == 0) {
        canonical = U"-" + canonical.substr(canonical.find_first_not_of(U' '));
        if (canonical.size() < text.size())
            canonical.insert(0, text.size() - canonical.size(), U' ');
    }
    fuzz::Check(result == canonical, "'" + fuzz::Utf8(text) + "' by " + format + " gave '" + fuzz::Utf8(result)
                                         + "', not '" + fuzz::Utf8(canonical) + "'");
    // The width invariant: in a field no wider than the amount field, a number that fits
    // its integer positions (at least one digit, and the sign of a negative one) comes
    // back in exactly the field's length.
    const std::size_t integerChars =
        std::max<std::size_t>(expected->integerDigits.size(), 1) + (expected->negative ? 1 : 0);
    if (fieldShaped && width <= 14 && integerChars <= width - 3)
        fuzz::Check(result.size() == text.size() && result[width - 3] == sep,
                    "'" + fuzz::Utf8(text) + "' lost its shape: '" + fuzz::Utf8(result) + "'");
    return 0;
}
