// ParseInteger: the whole number of an age field's text.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "entry/Conversion.h"
#include "utf8/Utf8.h"

namespace {

// One table row: the text given to ParseInteger, whether it must convert, and the value it must
// give. For refused rows, expected is 0 and is never read. The name also becomes the generated
// test's name.
struct IntegerRow {
    const char* name;
    std::u32string text;
    bool accepted;
    std::int32_t expected;
};

// Prints only the row's name, so a failing parameter is shown by its name rather than as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const IntegerRow& row)
{
    return os << row.name;
}

class ParseIntegerTable : public testing::TestWithParam<IntegerRow> {};

TEST_P(ParseIntegerTable, ConvertsOrRefusesQuotingTheText)
{
    const IntegerRow& row = GetParam();
    // Accepted rows are checked on their value alone. Refused rows must throw EConvertError, and
    // its message quotes the whole text in UTF-8 between single quotes.
    if (row.accepted) {
        EXPECT_EQ(ParseInteger(row.text), row.expected);
        return;
    }
    try {
        ParseInteger(row.text);
        // Reached only if ParseInteger returned instead of throwing.
        FAIL() << "accepted";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + utf8::ToUtf8(row.text) + "' is not a valid integer value");
    }
}

// The rows set out the grammar. Blanks (U+0020 only, not a tab) are allowed before the number. One
// sign may come right before the digits, and leading zeros are allowed. Nothing may follow the
// digits. The value must fit in int32: 2147483647 and -2147483648 are accepted, 2147483648 is
// refused. The lambda turns each row's name into its test name, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    AgeTexts, ParseIntegerTable,
    testing::Values(IntegerRow{"TwoDigits", U"35", true, 35}, IntegerRow{"LeadingZeroAsTyped", U"03", true, 3},
                    IntegerRow{"DoubleZero", U"00", true, 0}, IntegerRow{"Ninetynine", U"99", true, 99},
                    IntegerRow{"LeadingBlankSkipped", U" 5", true, 5}, IntegerRow{"PlusSign", U"+7", true, 7},
                    IntegerRow{"MinusSign", U"-7", true, -7}, IntegerRow{"BlanksThenSign", U"  -12", true, -12},
                    IntegerRow{"LargestInteger", U"2147483647", true, 2147483647},
                    IntegerRow{"SmallestInteger", U"-2147483648", true, INT32_MIN}, IntegerRow{"Empty", U"", false, 0},
                    IntegerRow{"BlanksOnly", U"  ", false, 0}, IntegerRow{"TrailingBlank", U"3 ", false, 0},
                    IntegerRow{"LoneSign", U"-", false, 0}, IntegerRow{"SignThenBlank", U"- 5", false, 0},
                    IntegerRow{"TwoSigns", U"+-5", false, 0}, IntegerRow{"BlankInside", U"1 2", false, 0},
                    IntegerRow{"Point", U"3.", false, 0}, IntegerRow{"Letter", U"3a", false, 0},
                    IntegerRow{"TabIsNoBlank", U"\t3", false, 0}, IntegerRow{"AboveTheRange", U"2147483648", false, 0},
                    IntegerRow{"BelowTheRange", U"-2147483649", false, 0},
                    IntegerRow{"FarAboveTheRange", U"99999999999999999999999", false, 0}),
    [](const testing::TestParamInfo<IntegerRow>& info) { return std::string(info.param.name); });

}  // namespace
