#include "fields/FieldInputs.h"

namespace {

double ReadRate(const std::u32string& text, char32_t decimalSep)
{
    return RateFromPercent(ParseNumber(text, decimalSep));
}

}  // namespace

EnteredValues ReadEnteredValues(const ComparisonFieldTexts& t, char32_t decimalSep)
{
    // Read strictly in field order, so that the first text that does not convert is the one
    // reported.
    EnteredValues values;
    ComparisonInputs& in = values.Comparison;
    in.FedIncomeNow = ReadRate(t[0], decimalSep);
    in.FedIncomeRet = ReadRate(t[1], decimalSep);
    in.FedCapGainsNow = ReadRate(t[2], decimalSep);
    values.FedCapGainsRet = ReadRate(t[3], decimalSep);
    in.StateIncomeNow = ReadRate(t[4], decimalSep);
    in.StateIncomeRet = ReadRate(t[5], decimalSep);
    in.StateCapGainsNow = ReadRate(t[6], decimalSep);
    values.StateCapGainsRet = ReadRate(t[7], decimalSep);
    in.AgeNow = ParseInteger(t[8]);
    in.RetireAge = ParseInteger(t[9]);
    in.CapGainsROI = ReadRate(t[10], decimalSep);
    in.DividendROI = ReadRate(t[11], decimalSep);
    in.Amount = static_cast<double>(ParseNumber(t[12], decimalSep));
    return values;
}

ComparisonInputs ReadComparisonInputs(const ComparisonFieldTexts& t, char32_t decimalSep)
{
    return ReadEnteredValues(t, decimalSep).Comparison;
}
