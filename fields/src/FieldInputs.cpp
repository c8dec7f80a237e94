/*
 * Converts the thirteen field texts into EnteredValues. TargetOf maps each input to exactly one
 * member pointer: a double in ComparisonInputs, a double kept only in EnteredValues, or an int32
 * age in ComparisonInputs. ReadEnteredValues walks kAllInputs in field order and parses each text
 * by its input's Kind. It writes the result through Place, or through the Whole pointer for ages,
 * and the first text that fails throws and ends the read. A static_assert checks at compile time
 * that the targets agree with the kinds. DefaultTexts builds the starting texts from the
 * descriptions, using the chosen separator.
 */
#include "fields/FieldInputs.h"

namespace fields {

namespace {

// Where each input's value goes: a number of the comparison's, one of the two rates only the
// entered values keep, or an age.
struct Target {
    double ComparisonInputs::*Number = nullptr;
    double EnteredValues::*Kept = nullptr;
    std::int32_t ComparisonInputs::*Whole = nullptr;
};

// Aggregate initialisation leaves the unnamed pointers null, so {&C::X} sets only Number.
constexpr Target TargetOf(Input input)
{
    using C = ComparisonInputs;
    switch (input) {
    case Input::FedIncomeNow:
        return {&C::FedIncomeNow};
    case Input::FedIncomeRet:
        return {&C::FedIncomeRet};
    case Input::FedCapGainsNow:
        return {&C::FedCapGainsNow};
    case Input::FedCapGainsRet:
        return {nullptr, &EnteredValues::FedCapGainsRet};
    case Input::StateIncomeNow:
        return {&C::StateIncomeNow};
    case Input::StateIncomeRet:
        return {&C::StateIncomeRet};
    case Input::StateCapGainsNow:
        return {&C::StateCapGainsNow};
    case Input::StateCapGainsRet:
        return {nullptr, &EnteredValues::StateCapGainsRet};
    case Input::AgeNow:
        return {nullptr, nullptr, &C::AgeNow};
    case Input::RetireAge:
        return {nullptr, nullptr, &C::RetireAge};
    case Input::CapGainsROI:
        return {&C::CapGainsROI};
    case Input::DividendROI:
        return {&C::DividendROI};
    case Input::Amount:
        return {&C::Amount};
    }
    return {};
}

// Each input has exactly one target, a whole number exactly for the ages.
constexpr bool EveryInputHasOneTargetOfItsKind()
{
    for (const Input input : kAllInputs) {
        const Target t = TargetOf(input);
        // Each non-null pointer counts as 1. Whole must be set exactly for the Age inputs, so
        // Place only ever gets a rate or amount target.
        const int targets = (t.Number != nullptr) + (t.Kept != nullptr) + (t.Whole != nullptr);
        if (targets != 1 || (t.Whole != nullptr) != (KindOf(input) == Kind::Age))
            return false;
    }
    return true;
}
static_assert(EveryInputHasOneTargetOfItsKind());

double& Place(EnteredValues& values, const Target& target)
{
    // Number is taken when set, otherwise Kept. The static_assert ensures one of them is set for
    // every target reaching here.
    return target.Number ? values.Comparison.*target.Number : values.*target.Kept;
}

}  // namespace

FieldTexts DefaultTexts(char32_t decimalSep)
{
    FieldTexts texts;
    for (const Input input : kAllInputs)
        for (const char* c = DefaultText(input); *c; ++c)
            texts[Index(input)] += *c == '.' ? decimalSep : static_cast<char32_t>(*c);
    return texts;
}

EnteredValues ReadEnteredValues(const FieldTexts& t, char32_t decimalSep)
{
    // Strictly in field order, so that the first text that does not convert is the one
    // reported.
    EnteredValues values;
    for (const Input input : kAllInputs) {
        const std::u32string& text = t[Index(input)];
        const Target target = TargetOf(input);
        switch (KindOf(input)) {
        case Kind::Rate:
            // ParseNumber gives the percent as a long double, and RateFromPercent turns it into
            // the fraction. The amount below is only narrowed to double.
            Place(values, target) = RateFromPercent(ParseNumber(text, decimalSep));
            break;
        case Kind::Amount:
            Place(values, target) = static_cast<double>(ParseNumber(text, decimalSep));
            break;
        case Kind::Age:
            values.Comparison.*target.Whole = ParseInteger(text);
            break;
        }
    }
    return values;
}

ComparisonInputs ReadComparisonInputs(const FieldTexts& t, char32_t decimalSep)
{
    // All thirteen texts are still parsed, so a bad capital gains rate at retirement still throws
    // here.
    return ReadEnteredValues(t, decimalSep).Comparison;
}

}  // namespace fields
