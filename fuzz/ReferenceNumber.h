#pragma once
// The number grammar of the entry fields, written again from its rules so that the
// fuzzers can compare the program's conversion with it: blanks, an optional sign, digits,
// the separator and more digits, blanks, and at least one digit or the separator.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"

namespace fuzz {

struct ReferenceNumber {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    long double value = 0;  // correctly rounded to extended precision
};

inline std::optional<ReferenceNumber> ReferenceParse(std::u32string_view t, char32_t sep)
{
    ReferenceNumber n;
    std::size_t i = 0;
    while (i < t.size() && t[i] == U' ')
        ++i;
    if (i < t.size() && (t[i] == U'+' || t[i] == U'-'))
        n.negative = t[i++] == U'-';
    while (i < t.size() && t[i] >= U'0' && t[i] <= U'9')
        n.integerDigits += static_cast<char>(t[i++]);
    bool sawSep = false;
    if (i < t.size() && t[i] == sep) {
        sawSep = true;
        ++i;
        while (i < t.size() && t[i] >= U'0' && t[i] <= U'9')
            n.fractionDigits += static_cast<char>(t[i++]);
    }
    if (n.integerDigits.empty() && n.fractionDigits.empty() && !sawSep)
        return std::nullopt;
    while (i < t.size() && t[i] == U' ')
        ++i;
    if (i != t.size())
        return std::nullopt;
    // The C library's conversion rounds correctly; the process runs in the C locale.
    std::string ascii = (n.negative ? "-" : "") + (n.integerDigits.empty() ? std::string("0") : n.integerDigits) + "."
                        + (n.fractionDigits.empty() ? std::string("0") : n.fractionDigits);
    n.value = std::strtold(ascii.c_str(), nullptr);
    return n;
}

inline bool SameValue(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

// The refusal's message quotes the whole text it was given.
inline void CheckFloatRefusal(const char* what, std::u32string_view quoted)
{
    const std::string message = "'" + Utf8(quoted) + "' is not a valid floating point value";
    // what() ends at a NUL that the text may hold.
    Check(what == std::string(message.c_str()), std::string("message \"") + what + "\", not \"" + message + "\"");
}

inline std::string Show(long double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.21Lg", v);
    return buf;
}

}  // namespace fuzz
