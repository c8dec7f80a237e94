#pragma once
// An independent reference of the comparison for the tests, written as generic steps: each
// step can be computed in extended (as the program must) or in plain double, so that a test
// can show that its inputs tell the two apart.

#include <bitset>
#include <cstdint>

#include "calc/Comparison.h"

namespace reference {

enum Step {
    kGrowth,  // GrowthBase and Growth (and the power's products)
    kEarnings,
    kTotal,
    kTaxLiability,
    kCashValue,
    kTaxSavings,
    kYearCapGains,
    kYearDividends,
    kYearTax,
    kSavingsBalance,
    kSavingsEarnings,
    kComparableValue,
    kStepCount
};

constexpr const char* kStepNames[kStepCount] = {"Growth",    "Earnings",       "Total",           "TaxLiability",
                                                "CashValue", "TaxSavings",     "YearCapGains",    "YearDividends",
                                                "YearTax",   "SavingsBalance", "SavingsEarnings", "ComparableValue"};

using DoubleSteps = std::bitset<kStepCount>;  // the steps computed in double

// Right-to-left binary power: squares the base, multiplies the result at each set bit.
template <class T> T Power(T base, std::int32_t n)
{
    std::int64_t k = n < 0 ? -static_cast<std::int64_t>(n) : n;
    T result = 1;
    T square = base;
    bool first = true;
    while (k != 0) {
        if (!first)
            square = square * square;
        first = false;
        if (k % 2 == 1)
            result = result * square;
        k /= 2;
    }
    return n < 0 ? T(1) / result : result;
}

struct Outcome {
    double growth;  // Growth rounded to double, for printing only
    double earnings, total, taxLiability, cashValue, taxSavings, savingsEarnings, comparableValue;
    double savingsBalance;
};

// f(T{}) computes one step in type T; the step's result is stored as a double.
template <class F> double StepIn(bool inDouble, F f)
{
    return inDouble ? static_cast<double>(f(0.0)) : static_cast<double>(f(0.0L));
}

inline Outcome Compute(const ComparisonInputs& in, DoubleSteps asDouble = {})
{
    Outcome o{};
    const std::int32_t years = in.RetireAge - in.AgeNow;
    long double growth;
    if (asDouble[kGrowth]) {
        const double base = (1.0 + in.CapGainsROI) + in.DividendROI;
        growth = Power<double>(base, years);
    } else {
        const long double base = (1.0L + in.CapGainsROI) + static_cast<long double>(in.DividendROI);
        growth = Power<long double>(base, years);
    }
    o.growth = static_cast<double>(growth);
    o.earnings = StepIn(asDouble[kEarnings], [&](auto z) {
        using T = decltype(z);
        return (static_cast<T>(growth) - T(1)) * T(in.Amount);
    });
    o.total = StepIn(asDouble[kTotal], [&](auto z) {
        using T = decltype(z);
        return T(in.Amount) + T(o.earnings);
    });
    o.taxLiability = StepIn(asDouble[kTaxLiability], [&](auto z) {
        using T = decltype(z);
        const T p = T(o.total) * T(in.StateIncomeRet);
        const T q = T(o.total) - p;
        const T r = q * T(in.FedIncomeRet);
        const T s = T(o.total) * T(in.StateIncomeRet);
        return r + s;
    });
    o.cashValue = StepIn(asDouble[kCashValue], [&](auto z) {
        using T = decltype(z);
        return T(o.total) - T(o.taxLiability);
    });
    o.taxSavings = StepIn(asDouble[kTaxSavings], [&](auto z) {
        using T = decltype(z);
        const T p = T(in.Amount) * T(in.StateIncomeNow);
        const T q = T(in.Amount) - p;
        const T r = q * T(in.FedIncomeNow);
        const T s = T(in.Amount) * T(in.StateIncomeNow);
        return r + s;
    });
    double balance = o.taxSavings;
    for (std::int32_t age = in.AgeNow + 1; age <= in.RetireAge; ++age) {
        const double capGains = StepIn(asDouble[kYearCapGains], [&](auto z) {
            using T = decltype(z);
            return T(balance) * T(in.CapGainsROI);
        });
        const double dividends = StepIn(asDouble[kYearDividends], [&](auto z) {
            using T = decltype(z);
            return T(balance) * T(in.DividendROI);
        });
        const double tax = StepIn(asDouble[kYearTax], [&](auto z) {
            using T = decltype(z);
            T sum = T(dividends) * T(in.FedIncomeNow);
            sum = sum + T(dividends) * T(in.StateIncomeNow);
            sum = sum + T(capGains) * T(in.FedCapGainsNow);
            sum = sum + T(capGains) * T(in.StateCapGainsNow);
            return sum;
        });
        balance = StepIn(asDouble[kSavingsBalance], [&](auto z) {
            using T = decltype(z);
            T sum = T(balance) + T(capGains);
            sum = sum + T(dividends);
            return sum - T(tax);
        });
    }
    o.savingsBalance = balance;
    o.savingsEarnings = StepIn(asDouble[kSavingsEarnings], [&](auto z) {
        using T = decltype(z);
        return T(balance) - T(o.taxSavings);
    });
    o.comparableValue = StepIn(asDouble[kComparableValue], [&](auto z) {
        using T = decltype(z);
        const T sum = T(o.cashValue) + T(o.taxSavings);
        return sum + T(o.savingsEarnings);
    });
    return o;
}

}  // namespace reference
