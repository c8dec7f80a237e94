#include "calc/Comparison.h"

#include <cstdint>

#include "calc/Precision.h"
#include "calc/Steps.h"

namespace {

using calc::Ext;
using calc::Store;
using calc::X;

// The extended value nearest to 0.01, by which entered percentages are multiplied.
constexpr Ext kOneHundredth = 0.01L;

ComparisonResults Compute(const ComparisonInputs& in, ComparisonTrace* trace)
{
    // Years: integer subtraction; the wrap of out-of-range ages is defined instead of undefined.
    const auto years =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(in.RetireAge) - static_cast<std::uint32_t>(in.AgeNow));

    // GrowthBase and Growth stay extended into the step that uses them.
    const Ext growthBase = (1.0L + X(in.CapGainsROI)) + X(in.DividendROI);
    const Ext growth = IntegralPower(growthBase, years);

    const double earnings = Store((growth - 1.0L) * X(in.Amount));
    const double total = Store(X(in.Amount) + X(earnings));

    const double taxLiability = calc::TaxAtRetirement(total, in.StateIncomeRet, in.FedIncomeRet);
    const double cashValue = calc::CashValue(total, taxLiability);
    // The income tax saved now: state tax on the amount, plus federal tax on what it leaves.
    const double taxSavings = Store((X(in.Amount) - X(in.Amount) * X(in.StateIncomeNow)) * X(in.FedIncomeNow)
                                    + X(in.Amount) * X(in.StateIncomeNow));

    // The tax savings invested in a taxable account, taxed every year at the rates of now:
    // once for each year from AgeNow + 1 up to RetireAge.
    const std::int64_t yearCount = static_cast<std::int64_t>(in.RetireAge) - in.AgeNow;
    double savingsBalance = taxSavings;
    for (std::int64_t year = 0; year < yearCount; ++year) {
        const calc::SideFundYear y = calc::TaxedEveryYear(savingsBalance, in);
        savingsBalance = y.Balance;
        if (trace && year == 0) {
            trace->FirstYearCapGains = y.CapGains;
            trace->FirstYearDividends = y.Dividends;
            trace->FirstYearTax = y.Tax;
            trace->FirstYearBalance = y.Balance;
        }
    }

    const double savingsEarnings = Store(X(savingsBalance) - X(taxSavings));
    const double comparableValue = calc::ComparableValue(cashValue, taxSavings, savingsEarnings);

    // Growth, earnings and total once more on the same inputs give the Roth IRA the same earnings and total.
    const Ext rothGrowth = IntegralPower((1.0L + X(in.CapGainsROI)) + X(in.DividendROI), years);
    const double rothEarnings = Store((rothGrowth - 1.0L) * X(in.Amount));
    const double rothTotal = Store(X(in.Amount) + X(rothEarnings));

    if (trace) {
        trace->Years = years;
        trace->GrowthBase = growthBase;
        trace->Growth = growth;
        trace->FinalSavingsBalance = savingsBalance;
    }

    ComparisonResults out;
    out.Amount = in.Amount;
    out.Earnings = earnings;
    out.Total = total;
    out.TaxLiability = taxLiability;
    out.CashValue = cashValue;
    out.TaxSavings = taxSavings;
    out.SavingsEarnings = savingsEarnings;
    out.ComparableValue = comparableValue;
    out.RothAmount = in.Amount;
    out.RothEarnings = rothEarnings;
    out.RothTotal = rothTotal;
    out.RothTaxLiability = 0.0;
    out.RothCashValue = rothTotal;
    out.RothTaxSavings = 0.0;
    out.RothSavingsEarnings = 0.0;
    out.RothComparableValue = rothTotal;
    return out;
}

}  // namespace

ComparisonResults ComputeComparison(const ComparisonInputs& inputs)
{
    return Compute(inputs, nullptr);
}

ComparisonResults ComputeComparison(const ComparisonInputs& inputs, ComparisonTrace& trace)
{
    trace = ComparisonTrace{};
    return Compute(inputs, &trace);
}

long double IntegralPower(long double base, std::int32_t n)
{
    long double r = 1.0L;
    if (n == 0)
        return r;
    // |n| in unsigned arithmetic, so that the smallest 32-bit integer has a magnitude too.
    std::uint32_t k = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    long double x = base;
    for (;;) {
        const std::uint32_t bit = k & 1u;
        k >>= 1;
        if (bit) {
            r = r * x;
            if (k == 0)
                break;
        }
        x = x * x;
    }
    if (n < 0)
        r = 1.0L / r;
    return r;
}

double RateFromPercent(long double percent)
{
    return Store(percent * kOneHundredth);
}
