#pragma once
// Conversion of entry field texts into numbers, and their canonical rewrite.
// A field text holds one character per position of its mask.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the conversions need the 80-bit extended type for long double");

// A text that does not convert. what() is UTF-8.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'%s' is not a valid floating point value" unless text is a number with decimalSep as its point.
long double ParseNumber(std::u32string_view text, char32_t decimalSep);

// The canonical fixed-point text of a numeric field; format is "%5.2f" or "%14.2f".
std::u32string ReformatFieldText(std::u32string_view text, std::string_view format, char32_t decimalSep);

// An age field's whole number: "'%s' is not a valid integer value" otherwise.
std::int32_t ParseInteger(std::u32string_view text);

std::string ToUtf8(std::u32string_view text);
