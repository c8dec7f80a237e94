#include "analysis/Analysis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/Precision.h"
#include "calc/Steps.h"

namespace analysis {

namespace {

using calc::Ext;
using calc::Store;
using calc::X;

// The value in whole cents, an exact tie away from zero as the money text rounds. A double
// times 100 needs at most 60 significant bits, so the product is exact in extended.
Ext Cents(double value)
{
    return std::round(X(value) * 100.0L);
}

// The highest rate a rate field takes, 99.99 %.
double HighestRate()
{
    return RateFromPercent(99.99L);
}

// The tax saving invested in an account that pays tax on its dividends every year at the
// income rates of now, but on its capital gains only once, at retirement, at the capital
// gains rates then: what it is worth after each of the years 1 .. yearCount.
std::vector<double> GainsDeferredFunds(const AnalysisInputs& inputs, double taxSavings, std::int64_t yearCount)
{
    const ComparisonInputs& in = inputs.Comparison;
    std::vector<double> funds;
    funds.reserve(static_cast<std::size_t>(yearCount));
    double balance = taxSavings;
    double basis = taxSavings;
    for (std::int64_t year = 0; year < yearCount; ++year) {
        const calc::SideFundYear y = calc::DividendsTaxedEveryYear(balance, in);
        balance = y.Balance;
        // Taxed dividends that stay in the account are bought in at their value.
        basis = Store((X(basis) + X(y.Dividends)) - X(y.Tax));
        const double gain = Store(X(balance) - X(basis));
        // A loss gets no refund.
        const double gainTax =
            gain > 0 ? Store(X(gain) * X(inputs.FedCapGainsRet) + X(gain) * X(inputs.StateCapGainsRet)) : 0.0;
        funds.push_back(Store(X(balance) - X(gainTax)));
    }
    return funds;
}

// Figures added up in extended precision, the first taken as it is, so that the sum of one
// figure is that figure, the sign of a zero included.
class Sum {
public:
    void Add(double value)
    {
        m_sum = m_empty ? X(value) : m_sum + X(value);
        m_empty = false;
    }
    double Stored() const { return Store(m_sum); }

private:
    Ext m_sum = 0;
    bool m_empty = true;
};

// The sixteen results of several comparisons, each added up.
class ResultSums {
public:
    void Add(const ComparisonResults& r)
    {
        const auto values = std::bit_cast<Values>(r);
        for (std::size_t i = 0; i < values.size(); ++i)
            m_sums[i].Add(values[i]);
    }
    ComparisonResults Stored() const
    {
        Values values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = m_sums[i].Stored();
        return std::bit_cast<ComparisonResults>(values);
    }

private:
    using Values = std::array<double, 16>;
    static_assert(sizeof(Values) == sizeof(ComparisonResults), "the results are sixteen doubles and nothing else");
    std::array<Sum, 16> m_sums{};
};

YearRow MakeYearRow(std::int32_t age, const ComparisonResults& r)
{
    return {age,        r.Total, r.TaxLiability, Store(X(r.TaxSavings) + X(r.SavingsEarnings)), r.ComparableValue,
            r.RothTotal};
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

Analysis Analyse(const AnalysisInputs& inputs, Contributions mode)
{
    const ComparisonInputs& in = inputs.Comparison;
    Analysis a;
    a.Mode = mode;
    a.Results = ComputeComparison(in);

    const std::int64_t yearCount = static_cast<std::int64_t>(in.RetireAge) - in.AgeNow;
    if (yearCount <= 0) {
        a.Nothing = NothingToCompare::RetirementNotAfterNow;
        return a;
    }
    if (!(in.Amount > 0)) {
        a.Nothing = NothingToCompare::AmountNotPositive;
        return a;
    }
    const bool everyYear = mode == Contributions::EveryYear;

    // The comparison over each horizon of 1 .. yearCount years, each computed once: retiring at
    // age now + k for the single contribution's years, and the contribution made k years before
    // retirement for the contributions of every year.
    std::vector<ComparisonResults> horizons;
    horizons.reserve(static_cast<std::size_t>(yearCount));
    for (std::int64_t k = 1; k <= yearCount; ++k) {
        ComparisonInputs at = in;
        at.RetireAge = static_cast<std::int32_t>(in.AgeNow + k);
        horizons.push_back(ComputeComparison(at));
    }

    // Every row is the comparison itself at an earlier retirement (or the contributions made
    // before it), so the last one is the results.
    a.Years.reserve(horizons.size());
    ResultSums sofar;
    for (std::size_t k = 0; k < horizons.size(); ++k) {
        const auto age = static_cast<std::int32_t>(in.AgeNow + static_cast<std::int64_t>(k) + 1);
        sofar.Add(horizons[k]);
        a.Years.push_back(MakeYearRow(age, everyYear ? sofar.Stored() : horizons[k]));
    }
    if (everyYear)
        a.Results = sofar.Stored();
    const ComparisonResults& r = a.Results;

    if (everyYear)
        for (std::int32_t age = in.AgeNow; age < in.RetireAge; ++age)
            a.ContributionAges.push_back(age);
    else
        a.ContributionAges.push_back(in.AgeNow);

    a.Verdict = JudgeComparableValues(r.ComparableValue, r.RothComparableValue);

    const double taxedFund = Store(X(r.TaxSavings) + X(r.SavingsEarnings));
    a.Treatments[0] = MakeTreatment(SideFund::TaxedEveryYear, taxedFund, r.ComparableValue, r, in);
    // Every contribution saves the same tax now, so each one's deferred fund is a year of the
    // same account.
    const std::vector<double> deferredFunds = GainsDeferredFunds(inputs, horizons.front().TaxSavings, yearCount);
    double deferredFund = deferredFunds.back();
    if (everyYear) {
        Sum sum;
        for (double fund : deferredFunds)
            sum.Add(fund);
        deferredFund = sum.Stored();
    }
    a.Treatments[1] =
        MakeTreatment(SideFund::GainsDeferred, deferredFund, Store(X(r.CashValue) + X(deferredFund)), r, in);
    a.Treatments[2] = MakeTreatment(SideFund::SavingSpent, 0.0, r.CashValue, r, in);
    for (const Treatment& t : a.Treatments)
        if (Cents(t.OrdinaryComparable) < Cents(a.Treatments[static_cast<std::size_t>(a.Lowest)].OrdinaryComparable))
            a.Lowest = t.Kind;

    // Only the tax at retirement depends on the federal rate then: the rest of each horizon's
    // comparison stays as computed, so each point is the comparison at that rate bit for bit.
    a.AcrossRates.reserve(kAcrossRatesMaxPercent + 1);
    const std::size_t firstHorizon = everyYear ? 0 : horizons.size() - 1;
    for (int percent = 0; percent <= kAcrossRatesMaxPercent; ++percent) {
        const double fedIncomeRet = RateFromPercent(percent);
        Sum ordinary;
        for (std::size_t k = firstHorizon; k < horizons.size(); ++k) {
            const ComparisonResults& h = horizons[k];
            const double tax = calc::TaxAtRetirement(h.Total, in.StateIncomeRet, fedIncomeRet);
            ordinary.Add(calc::ComparableValue(calc::CashValue(h.Total, tax), h.TaxSavings, h.SavingsEarnings));
        }
        a.AcrossRates.push_back({static_cast<double>(percent), ordinary.Stored(), r.RothComparableValue});
    }

    // Where the Roth IRA's lead starts for good: walk back from the entered retirement age.
    for (auto row = a.Years.rbegin(); row != a.Years.rend(); ++row) {
        if (JudgeComparableValues(row->OrdinaryComparable, row->RothTotal).Ahead != Leader::Roth)
            break;
        a.RothAheadFromAge = row->Age;
    }
    return a;
}

}  // namespace analysis
