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
// The value is the integer of all digits divided by 10^(fraction digits), correctly rounded to
// extended precision; "-" negates it (so "-0" is negative zero).
long double ParseNumber(std::u32string_view text, char32_t decimalSep);

// The canonical fixed-point text of a numeric field; format is "%5.2f" or "%14.2f" (any
// "%<width>.2f" works; another format throws std::invalid_argument). The value is rounded to
// a double and then to two decimals half away from zero, from the double's exact binary value.
// Refuses with ParseNumber's error for the text without its spaces.
std::u32string ReformatFieldText(std::u32string_view text, std::string_view format, char32_t decimalSep);

// An age field's whole number: blanks, an optional sign, then digits to the end of the text.
// "'%s' is not a valid integer value" otherwise, or when it lies outside the 32-bit range.
std::int32_t ParseInteger(std::u32string_view text);
