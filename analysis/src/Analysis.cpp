#include "analysis/Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace analysis {

namespace {

using Ext = long double;

// As in the comparison itself: each step reads doubles, computes in extended, left to right,
// and rounds once to double when it stores the result.
inline Ext X(double value)
{
    return static_cast<Ext>(value);
}
inline double Store(Ext value)
{
    return static_cast<double>(value);
}

// The value in whole cents, an exact tie away from zero as the money text rounds. A double
// times 100 needs at most 60 significant bits, so the product is exact in extended.
Ext Cents(double value)
{
    return std::round(X(value) * 100.0L);
}

// The highest rate a rate field takes.
double HighestRate()
{
    return RateFromPercent(fields::Limits(fields::Input::FedIncomeRet).Highest);
}

// The tax saving invested in an account that pays tax on its dividends every year at the
// income rates of now, but on its capital gains only once, at retirement, at the capital
// gains rates then. The yearly lines follow the comparison's own yearly loop.
double GainsDeferredFund(const AnalysisInputs& inputs, double taxSavings)
{
    const ComparisonInputs& in = inputs.Comparison;
    double balance = taxSavings;
    double basis = taxSavings;
    const std::int64_t yearCount = static_cast<std::int64_t>(in.RetireAge) - in.AgeNow;
    for (std::int64_t year = 0; year < yearCount; ++year) {
        const double capGains = Store(X(balance) * X(in.CapGainsROI));
        const double dividends = Store(X(balance) * X(in.DividendROI));
        const double dividendTax = Store(X(dividends) * X(in.FedIncomeNow) + X(dividends) * X(in.StateIncomeNow));
        balance = Store(((X(balance) + X(capGains)) + X(dividends)) - X(dividendTax));
        // Taxed dividends that stay in the account are bought in at their value.
        basis = Store((X(basis) + X(dividends)) - X(dividendTax));
    }
    const double gain = Store(X(balance) - X(basis));
    // A loss gets no refund.
    const double gainTax =
        gain > 0 ? Store(X(gain) * X(inputs.FedCapGainsRet) + X(gain) * X(inputs.StateCapGainsRet)) : 0.0;
    return Store(X(balance) - X(gainTax));
}

Treatment MakeTreatment(SideFund kind, double sideFund, double ordinaryComparable, const ComparisonResults& r,
                        const ComparisonInputs& in)
{
    Treatment t;
    t.Kind = kind;
    t.SideFundValue = sideFund;
    t.OrdinaryComparable = ordinaryComparable;
    t.DifferenceToRoth = Store(X(ordinaryComparable) - X(r.RothComparableValue));
    t.BreakEven = FindBreakEven(sideFund, r.Total, in.StateIncomeRet, in.FedIncomeRet);
    return t;
}

}  // namespace

Verdict JudgeComparableValues(double ordinaryComparable, double rothComparable)
{
    Verdict v;
    const Ext ordinaryCents = Cents(ordinaryComparable);
    const Ext rothCents = Cents(rothComparable);
    v.Ahead = ordinaryCents == rothCents ? Leader::Equal : ordinaryCents > rothCents ? Leader::Ordinary : Leader::Roth;
    v.Difference = Store(std::fabs(X(rothComparable) - X(ordinaryComparable)));
    // A share of nothing, or of a debt, means nothing.
    const double smaller = std::min(ordinaryComparable, rothComparable);
    if (Cents(smaller) >= 1) {
        const double fraction = Store(X(v.Difference) / X(smaller));
        if (std::isfinite(fraction)) {
            v.HasFraction = true;
            v.FractionOfSmaller = fraction;
        }
    }
    return v;
}

BreakEven FindBreakEven(double sideFund, double total, double stateIncomeRet, double fedIncomeRet)
{
    // The ordinary IRA's comparable value is total x (1 - r) + side fund, r the combined income
    // rate at retirement s + f(1 - s); the Roth IRA's is the total. They meet at
    // r* = side fund / total. Without a positive total there is nothing to meet.
    BreakEven b;
    if (!(total > 0))
        return b;
    const double combined = Store(X(sideFund) / X(total));
    const Ext stateShareLeft = 1.0L - X(stateIncomeRet);
    const double federal = Store((X(combined) - X(stateIncomeRet)) / stateShareLeft);
    if (!std::isfinite(combined) || !(stateShareLeft > 0) || !std::isfinite(federal)) {
        // Beyond what the fields allow (a state rate of 100 % or more, or a total next to
        // nothing): no federal rate is the break-even; the side that r* favours wins.
        b.Kind =
            combined < stateIncomeRet ? BreakEvenKind::RothAtAnyFederalRate : BreakEvenKind::OrdinaryAtAnyFederalRate;
        return b;
    }
    b.Combined = combined;
    b.Federal = federal;
    b.FederalGap = Store(X(fedIncomeRet) - X(federal));
    b.Kind = federal < 0               ? BreakEvenKind::RothAtAnyFederalRate
             : federal > HighestRate() ? BreakEvenKind::OrdinaryAtAnyFederalRate
                                       : BreakEvenKind::Within;
    return b;
}

Analysis Analyse(const AnalysisInputs& inputs)
{
    const ComparisonInputs& in = inputs.Comparison;
    Analysis a;
    a.Results = ComputeComparison(in);
    const ComparisonResults& r = a.Results;

    a.Verdict = JudgeComparableValues(r.ComparableValue, r.RothComparableValue);

    const double taxedFund = Store(X(r.TaxSavings) + X(r.SavingsEarnings));
    a.Treatments[0] = MakeTreatment(SideFund::TaxedEveryYear, taxedFund, r.ComparableValue, r, in);
    const double deferredFund = GainsDeferredFund(inputs, r.TaxSavings);
    a.Treatments[1] =
        MakeTreatment(SideFund::GainsDeferred, deferredFund, Store(X(r.CashValue) + X(deferredFund)), r, in);
    a.Treatments[2] = MakeTreatment(SideFund::SavingSpent, 0.0, r.CashValue, r, in);

    a.AcrossRates.reserve(kAcrossRatesMaxPercent + 1);
    for (int percent = 0; percent <= kAcrossRatesMaxPercent; ++percent) {
        ComparisonInputs at = in;
        at.FedIncomeRet = RateFromPercent(percent);
        const ComparisonResults atRate = ComputeComparison(at);
        a.AcrossRates.push_back({static_cast<double>(percent), atRate.ComparableValue, atRate.RothComparableValue});
    }

    // Every row is the comparison itself at an earlier retirement, so the last one is the panels.
    const std::int64_t yearCount = static_cast<std::int64_t>(in.RetireAge) - in.AgeNow;
    if (yearCount > 0) {
        a.Years.reserve(static_cast<std::size_t>(yearCount));
        for (std::int64_t k = 1; k <= yearCount; ++k) {
            ComparisonInputs at = in;
            at.RetireAge = static_cast<std::int32_t>(in.AgeNow + k);
            const ComparisonResults year = ComputeComparison(at);
            a.Years.push_back({at.RetireAge, year.Total, year.TaxLiability,
                               Store(X(year.TaxSavings) + X(year.SavingsEarnings)), year.ComparableValue,
                               year.RothTotal});
        }
    }
    return a;
}

}  // namespace analysis
