#pragma once
// The window's thirteen inputs, described once: their order (the fields' order, MaskEdit1 ..
// MaskEdit13), the kind of number each holds, its caption, the values its field takes and its
// default text; and the struct of the values they stand for. The form, the reader and whatever
// shows or checks an input take these facts from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/Comparison.h"

namespace fields {

// In field order.
enum class Input : std::uint8_t {
    FedIncomeNow,
    FedIncomeRet,
    FedCapGainsNow,
    FedCapGainsRet,
    StateIncomeNow,
    StateIncomeRet,
    StateCapGainsNow,
    StateCapGainsRet,
    AgeNow,
    RetireAge,
    CapGainsROI,
    DividendROI,
    Amount,
};
inline constexpr std::size_t kInputCount = 13;

enum class Kind : std::uint8_t {
    Rate,    // a percent with two decimals, used as a fraction (the percent times 0.01)
    Age,     // whole years
    Amount,  // money with two decimals, used as it is
};

// The values a field's mask lets through, in the unit it is typed in (percent, years, money).
struct Range {
    long double Lowest = 0;
    long double Highest = 0;
    int Decimals = 0;
};

// The edit mask of a field of each kind, in the masked field's notation (maskmodel/), and
// the length of the text it holds: a rate "-9.99" to "99.99", an age "0" to "99", an amount
// of a sign and ten digits or eleven digits, with two decimals. The limits below are what
// these masks let through.
struct FieldMask {
    const char* EditMask;
    int Length;
};

constexpr FieldMask MaskOf(Kind kind)
{
    switch (kind) {
    case Kind::Rate:
        return {"!##.99;1;_", 5};
    case Kind::Age:
        return {"!00;1;_", 2};
    case Kind::Amount:
        return {"!###########.99;1;_", 14};
    }
    return {"", 0};
}

struct InputDescription {
    Input Which;
    fields::Kind Kind;
    const char* Caption;  // the field's name on the window, which a screen reader announces
    const char* Name;     // the short name a sentence or a table row uses
    const char* Row;      // the row of a table of the inputs: a tax's two rates share one, as do the ages
    Range Limits;
    const char* DefaultText;  // as the field holds it, with "." for the decimal point
};

namespace detail {

// A sign and one digit before the point, or two digits; two after it.
inline constexpr Range kRateRange{-9.99L, 99.99L, 2};
inline constexpr Range kAgeRange{0, 99, 0};
// A sign and ten digits before the point, or eleven; two after it.
inline constexpr Range kAmountRange{-9999999999.99L, 99999999999.99L, 2};

}  // namespace detail

// clang-format off
inline constexpr std::array<InputDescription, kInputCount> kDescriptions{{
    // input                   kind           caption                                                    name                                        row                           limits                 default text
    {Input::FedIncomeNow,      Kind::Rate,    "Federal income tax rate, now, percent",                   "Federal income tax now",                   "Federal income tax",         detail::kRateRange,    "36.00"},
    {Input::FedIncomeRet,      Kind::Rate,    "Federal income tax rate, at retirement, percent",         "Federal income tax at retirement",         "Federal income tax",         detail::kRateRange,    "28.00"},
    {Input::FedCapGainsNow,    Kind::Rate,    "Federal capital gains tax rate, now, percent",            "Federal capital gains tax now",            "Federal capital gains tax",  detail::kRateRange,    "20.00"},
    {Input::FedCapGainsRet,    Kind::Rate,    "Federal capital gains tax rate, at retirement, percent",  "Federal capital gains tax at retirement",  "Federal capital gains tax",  detail::kRateRange,    "20.00"},
    {Input::StateIncomeNow,    Kind::Rate,    "State income tax rate, now, percent",                     "State income tax now",                     "State income tax",           detail::kRateRange,    " 4.00"},
    {Input::StateIncomeRet,    Kind::Rate,    "State income tax rate, at retirement, percent",           "State income tax at retirement",           "State income tax",           detail::kRateRange,    " 4.00"},
    {Input::StateCapGainsNow,  Kind::Rate,    "State capital gains tax rate, now, percent",              "State capital gains tax now",              "State capital gains tax",    detail::kRateRange,    " 4.00"},
    {Input::StateCapGainsRet,  Kind::Rate,    "State capital gains tax rate, at retirement, percent",    "State capital gains tax at retirement",    "State capital gains tax",    detail::kRateRange,    " 4.00"},
    {Input::AgeNow,            Kind::Age,     "Age, now, years",                                         "Age now",                                  "Age",                        detail::kAgeRange,     "35"},
    {Input::RetireAge,         Kind::Age,     "Age, at retirement, years",                               "Retirement age",                           "Age",                        detail::kAgeRange,     "65"},
    {Input::CapGainsROI,       Kind::Rate,    "Capital gains return per year, percent",                  "Capital gains return per year",            "Capital gains return",       detail::kRateRange,    "14.00"},
    {Input::DividendROI,       Kind::Rate,    "Dividend return per year, percent",                       "Dividend return per year",                 "Dividend return",            detail::kRateRange,    " 2.00"},
    {Input::Amount,            Kind::Amount,  "Contribution or transfer amount",                         "Amount",                                   "Amount",                     detail::kAmountRange,  "       2000.00"},
}};
// clang-format on

constexpr std::size_t Index(Input input)
{
    return static_cast<std::size_t>(input);
}

// Every input, in field order.
inline constexpr std::array<Input, kInputCount> kAllInputs = [] {
    std::array<Input, kInputCount> all{};
    for (std::size_t i = 0; i < kInputCount; ++i)
        all[i] = static_cast<Input>(i);
    return all;
}();

constexpr bool RowsAreInFieldOrder()
{
    for (std::size_t i = 0; i < kInputCount; ++i)
        if (Index(kDescriptions[i].Which) != i)
            return false;
    return Index(Input::Amount) + 1 == kInputCount;
}
static_assert(RowsAreInFieldOrder(), "one row per input, in the order of the enum");

constexpr const InputDescription& Describe(Input input)
{
    return kDescriptions[Index(input)];
}
constexpr Kind KindOf(Input input)
{
    return Describe(input).Kind;
}
constexpr const char* Caption(Input input)
{
    return Describe(input).Caption;
}
constexpr const char* Name(Input input)
{
    return Describe(input).Name;
}
constexpr FieldMask MaskOf(Input input)
{
    return MaskOf(KindOf(input));
}
constexpr const char* RowName(Input input)
{
    return Describe(input).Row;
}
constexpr Range Limits(Input input)
{
    return Describe(input).Limits;
}
constexpr const char* DefaultText(Input input)
{
    return Describe(input).DefaultText;
}

// The thirteen field texts in field order (index them by Index(input)), exactly as the fields
// return them.
using FieldTexts = std::array<std::u32string, kInputCount>;

// The default texts, with decimalSep for the point.
FieldTexts DefaultTexts(char32_t decimalSep = U'.');

// Everything the thirteen fields hold: the comparison's inputs, and the two capital gains
// rates at retirement, which no result of the window uses (only the details' gains-deferred
// treatment does). Rates are fractions.
struct EnteredValues {
    ComparisonInputs Comparison;
    double FedCapGainsRet = 0;
    double StateCapGainsRet = 0;
};

}  // namespace fields
