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

// The highest rate a rate field takes.
double HighestRate()
{
    return RateFromPercent(fields::Limits(fields::Input::FedIncomeRet).Highest);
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

// What is compared at one retirement age, before the withdrawal rules: the ordinary IRA's
// total and the fund beside it (the tax saving invested, the investments kept, or nothing),
// and the Roth IRA's total with what was paid into it. Summed over the contributions in the
// mode of every year.
struct Sides {
    std::int32_t Age = 0;
    double Total = 0;
    double FundStart = 0;
    double FundEarnings = 0;
    double GainTax = 0;   // the capital gains tax the fund pays when cashed at retirement
    double Ordinary = 0;  // its comparable value at the entered federal rate at retirement
    double RothTotal = 0;
    double RothPaidIn = 0;
    double RothEarnings = 0;
};

Sides SidesOf(std::int32_t age, const ComparisonResults& r)
{
    return {age,         r.Total,      r.TaxSavings,  r.SavingsEarnings, 0.0, r.ComparableValue,
            r.RothTotal, r.RothAmount, r.RothEarnings};
}

// The ordinary side's comparable value at another federal rate at retirement; at the entered
// rate, the comparison's own steps give Sides::Ordinary bit for bit.
double OrdinaryAt(const Sides& sides, double stateIncomeRet, double fedIncomeRet)
{
    const double tax = calc::TaxAtRetirement(sides.Total, stateIncomeRet, fedIncomeRet);
    const double comparable =
        calc::ComparableValue(calc::CashValue(sides.Total, tax), sides.FundStart, sides.FundEarnings);
    return Store(X(comparable) - X(sides.GainTax));
}

struct TakenOut {
    double Ordinary = 0;
    double Roth = 0;
    WithdrawalTaxes Taxes;
};

// Both sides taken out under the rules; without them, the panels' values unchanged.
TakenOut TakeOut(const Sides& sides, double ordinaryBefore, const RulesAt& at, bool conversion, double stateIncomeRet,
                 double fedIncomeRet)
{
    TakenOut out;
    out.Taxes = TaxesOnTakingOut(at, sides.Total, sides.RothPaidIn, sides.RothEarnings, conversion, stateIncomeRet,
                                 fedIncomeRet);
    out.Ordinary = Store(X(ordinaryBefore) - X(out.Taxes.OrdinaryAdditional));
    out.Roth = Store((X(sides.RothTotal) - X(out.Taxes.RothIncome)) - X(out.Taxes.RothAdditional));
    return out;
}

// Both values stay linear in the combined income rate at retirement r: the ordinary side
// loses r x Total, the Roth side r x its earnings when they are taxed. The lines meet where
// r x (the difference of the slopes) is the ordinary side's lead at r = 0.
BreakEven BreakEvenTakenOut(Ext fund, const Sides& sides, const WithdrawalTaxes& taxes, const ComparisonInputs& in)
{
    const Ext leadAtZero =
        ((((X(sides.Total) - X(sides.RothTotal)) + fund) - X(sides.GainTax)) - X(taxes.OrdinaryAdditional))
        + X(taxes.RothAdditional);
    const Ext slope = X(sides.Total) - (taxes.RothEarningsTaxed ? X(sides.RothEarnings) : 0.0L);
    return FindBreakEven(Store(leadAtZero), Store(slope), in.StateIncomeRet, in.FedIncomeRet);
}

Ext FundOf(const Sides& sides)
{
    return X(sides.FundStart) + X(sides.FundEarnings);
}

// The comparison over each horizon of 1 .. yearCount years, each computed once: retiring at
// age now + k for the single contribution's years, and the contribution made k years before
// retirement for the contributions of every year.
std::vector<ComparisonResults> Horizons(const ComparisonInputs& in, std::int64_t yearCount, double amount)
{
    std::vector<ComparisonResults> horizons;
    horizons.reserve(static_cast<std::size_t>(yearCount));
    for (std::int64_t k = 1; k <= yearCount; ++k) {
        ComparisonInputs at = in;
        at.RetireAge = static_cast<std::int32_t>(in.AgeNow + k);
        at.Amount = amount;
        horizons.push_back(ComputeComparison(at));
    }
    return horizons;
}

std::int32_t AgeAfter(const ComparisonInputs& in, std::size_t k)
{
    return static_cast<std::int32_t>(in.AgeNow + static_cast<std::int64_t>(k) + 1);
}

// The panels' results at each retirement age: every row is the comparison itself at an
// earlier retirement, or the contributions made before it, so the last one is the results.
std::vector<ComparisonResults> ResultsByAge(const std::vector<ComparisonResults>& horizons, bool everyYear)
{
    if (!everyYear)
        return horizons;
    std::vector<ComparisonResults> rows;
    rows.reserve(horizons.size());
    ResultSums sofar;
    for (const ComparisonResults& h : horizons) {
        sofar.Add(h);
        rows.push_back(sofar.Stored());
    }
    return rows;
}

std::vector<std::int32_t> ContributionAges(const ComparisonInputs& in, bool everyYear)
{
    std::vector<std::int32_t> ages;
    if (everyYear)
        for (std::int32_t age = in.AgeNow; age < in.RetireAge; ++age)
            ages.push_back(age);
    else
        ages.push_back(in.AgeNow);
    return ages;
}

// What a way of converting pays now, and whether it can.
struct ConversionPlan {
    bool Possible = true;
    double PaidNow = 0;
};

ConversionPlan PlanConversion(ConversionWay way, const AnalysisInputs& inputs, const Request& request, double taxNow)
{
    const ComparisonInputs& in = inputs.Comparison;
    ConversionPlan plan;
    switch (way) {
    case ConversionWay::FromSavings:
        plan.PaidNow = taxNow;
        break;
    case ConversionWay::FromBalance:
        // The part withheld is itself taken out early, and its additional tax is withheld too.
        plan.PaidNow =
            request.Rules.Counted && in.AgeNow <= 59 ? Store(X(taxNow) / (1.0L - X(AdditionalTaxRate()))) : taxNow;
        plan.Possible = !(plan.PaidNow > in.Amount);
        break;
    case ConversionWay::BySelling: {
        // The sale pays the conversion's tax and the capital gains tax on its own gain.
        const Ext left = 1.0L - X(request.GainShare) * (X(in.FedCapGainsNow) + X(in.StateCapGainsNow));
        plan.Possible = left > 0;
        if (plan.Possible)
            plan.PaidNow = Store(X(taxNow) / left);
        break;
    }
    }
    if (!plan.Possible)
        plan.PaidNow = 0;
    return plan;
}

// Keep and convert before the rules at each retirement age from horizon `first` on, for one
// way of paying the tax now.
std::vector<Sides> ConversionSides(ConversionWay way, const ConversionPlan& plan, const AnalysisInputs& inputs,
                                   const Request& request, const std::vector<ComparisonResults>& horizons,
                                   std::size_t first)
{
    const ComparisonInputs& in = inputs.Comparison;
    std::vector<Sides> rows;
    rows.reserve(horizons.size() - first);
    switch (way) {
    case ConversionWay::FromSavings:
        for (std::size_t k = first; k < horizons.size(); ++k)
            rows.push_back(SidesOf(AgeAfter(in, k), horizons[k]));
        break;
    case ConversionWay::FromBalance: {
        // Kept, the whole balance and nothing beside it; converted, what the withholding leaves.
        const double converted = Store(X(in.Amount) - X(plan.PaidNow));
        for (std::size_t k = first; k < horizons.size(); ++k) {
            ComparisonInputs at = in;
            at.RetireAge = AgeAfter(in, k);
            at.Amount = converted;
            const ComparisonResults c = ComputeComparison(at);
            const ComparisonResults& h = horizons[k];
            rows.push_back({at.RetireAge, h.Total, 0.0, 0.0, 0.0, calc::ComparableValue(h.CashValue, 0.0, 0.0),
                            c.RothTotal, c.RothAmount, c.RothEarnings});
        }
        break;
    }
    case ConversionWay::BySelling: {
        // Kept, the investments stay in the taxable account as the side fund does, and the
        // gain they held when they would have been sold pays its tax when they are cashed.
        const double gain = Store(X(request.GainShare) * X(plan.PaidNow));
        const double gainTax =
            gain > 0 ? Store(X(gain) * X(inputs.FedCapGainsRet) + X(gain) * X(inputs.StateCapGainsRet)) : 0.0;
        double balance = plan.PaidNow;
        for (std::size_t k = 0; k < horizons.size(); ++k) {
            balance = calc::TaxedEveryYear(balance, in).Balance;
            if (k < first)
                continue;
            const ComparisonResults& h = horizons[k];
            const double earnings = Store(X(balance) - X(plan.PaidNow));
            const double ordinary = Store(X(calc::ComparableValue(h.CashValue, plan.PaidNow, earnings)) - X(gainTax));
            rows.push_back({AgeAfter(in, k), h.Total, plan.PaidNow, earnings, gainTax, ordinary, h.RothTotal,
                            h.RothAmount, h.RothEarnings});
        }
        break;
    }
    }
    return rows;
}

// The compared sides at each retirement age, for the contributions or the way of converting.
std::vector<Sides> ComparedSides(const AnalysisInputs& inputs, const Request& request,
                                 const std::vector<ComparisonResults>& horizons,
                                 const std::vector<ComparisonResults>& byAge)
{
    if (request.Mode == Contributions::Conversion) {
        const ConversionPlan plan = PlanConversion(request.Way, inputs, request, horizons.front().TaxSavings);
        if (plan.Possible)
            return ConversionSides(request.Way, plan, inputs, request, horizons, 0);
        // Nothing to convert this way: the pages show the balance kept against itself.
        return ConversionSides(ConversionWay::FromSavings, plan, inputs, request, horizons, 0);
    }
    std::vector<Sides> rows;
    rows.reserve(byAge.size());
    for (std::size_t k = 0; k < byAge.size(); ++k)
        rows.push_back(SidesOf(AgeAfter(inputs.Comparison, k), byAge[k]));
    return rows;
}

YearRow MakeYearRow(const ComparisonResults& r, const Sides& sides, const RulesAt& at, bool counted, bool conversion,
                    const ComparisonInputs& in)
{
    const TakenOut out = TakeOut(sides, sides.Ordinary, at, conversion, in.StateIncomeRet, in.FedIncomeRet);
    YearRow row;
    row.Age = sides.Age;
    row.IraTotal = r.Total;
    row.Tax = r.TaxLiability;
    row.SideFund = Store(X(r.TaxSavings) + X(r.SavingsEarnings));
    row.OrdinaryComparable = r.ComparableValue;
    row.RothTotal = r.RothTotal;
    row.Ordinary = out.Ordinary;
    row.Roth = out.Roth;
    row.AdditionalTax = out.Taxes.OrdinaryAdditional;
    row.RothTax = Store(X(out.Taxes.RothIncome) + X(out.Taxes.RothAdditional));
    row.RulesTouch = counted && (at.BeforeAge || !at.Qualified);
    return row;
}

std::vector<YearRow> YearRows(const std::vector<ComparisonResults>& byAge, const std::vector<Sides>& sides,
                              const Request& request, const ComparisonInputs& in)
{
    std::vector<YearRow> rows;
    rows.reserve(byAge.size());
    for (std::size_t k = 0; k < byAge.size(); ++k)
        rows.push_back(MakeYearRow(byAge[k], sides[k], RulesAtAge(request.Rules, in.AgeNow, sides[k].Age),
                                   request.Rules.Counted, request.Mode == Contributions::Conversion, in));
    return rows;
}

Treatment MakeTreatment(SideFund kind, double sideFund, Ext fund, double ordinaryBefore, const Sides& sides,
                        const TakenOut& out, const ComparisonInputs& in)
{
    Treatment t;
    t.Kind = kind;
    t.SideFundValue = sideFund;
    t.OrdinaryComparable = Store(X(ordinaryBefore) - X(out.Taxes.OrdinaryAdditional));
    t.DifferenceToRoth = Store(X(t.OrdinaryComparable) - X(out.Roth));
    t.BreakEven = BreakEvenTakenOut(fund, sides, out.Taxes, in);
    return t;
}

// The three treatments of the tax saved now, each taken out under the rules of the last row.
std::array<Treatment, 3> Treatments(const AnalysisInputs& inputs, const ComparisonResults& r, const Sides& last,
                                    const TakenOut& out, const std::vector<ComparisonResults>& horizons, bool everyYear)
{
    const ComparisonInputs& in = inputs.Comparison;
    std::array<Treatment, 3> treatments;
    const double taxedFund = Store(X(r.TaxSavings) + X(r.SavingsEarnings));
    treatments[0] = MakeTreatment(SideFund::TaxedEveryYear, taxedFund, FundOf(last), r.ComparableValue, last, out, in);
    // Every contribution saves the same tax now, so each one's deferred fund is a year of the
    // same account.
    const std::vector<double> deferredFunds =
        GainsDeferredFunds(inputs, horizons.front().TaxSavings, static_cast<std::int64_t>(horizons.size()));
    double deferredFund = deferredFunds.back();
    if (everyYear) {
        Sum sum;
        for (double fund : deferredFunds)
            sum.Add(fund);
        deferredFund = sum.Stored();
    }
    treatments[1] = MakeTreatment(SideFund::GainsDeferred, deferredFund, X(deferredFund),
                                  Store(X(r.CashValue) + X(deferredFund)), last, out, in);
    treatments[2] = MakeTreatment(SideFund::SavingSpent, 0.0, 0.0L, r.CashValue, last, out, in);
    return treatments;
}

SideFund LowestTreatment(const std::array<Treatment, 3>& treatments)
{
    SideFund lowest = SideFund::TaxedEveryYear;
    for (const Treatment& t : treatments)
        if (Cents(t.OrdinaryComparable) < Cents(treatments[static_cast<std::size_t>(lowest)].OrdinaryComparable))
            lowest = t.Kind;
    return lowest;
}

// Only the taxes at retirement depend on the federal rate then: the rest of each horizon's
// comparison stays as computed, so each point is the comparison at that rate bit for bit.
// legs: the sides summed into the last row (each contribution's, or the last row itself).
std::vector<RatePoint> AcrossRates(const std::vector<Sides>& legs, const Sides& last, const RulesAt& at,
                                   bool conversion, const ComparisonInputs& in)
{
    std::vector<RatePoint> points;
    points.reserve(kAcrossRatesMaxPercent + 1);
    for (int percent = 0; percent <= kAcrossRatesMaxPercent; ++percent) {
        const double fedIncomeRet = RateFromPercent(percent);
        Sum ordinary;
        for (const Sides& leg : legs)
            ordinary.Add(OrdinaryAt(leg, in.StateIncomeRet, fedIncomeRet));
        const TakenOut out = TakeOut(last, ordinary.Stored(), at, conversion, in.StateIncomeRet, fedIncomeRet);
        points.push_back({static_cast<double>(percent), out.Ordinary, out.Roth});
    }
    return points;
}

// The three ways of converting at the entered retirement age, each taken out under the rules.
std::array<ConversionFigures, 3> ConversionWays(const AnalysisInputs& inputs, const Request& request,
                                                const std::vector<ComparisonResults>& horizons, const RulesAt& at)
{
    const ComparisonInputs& in = inputs.Comparison;
    std::array<ConversionFigures, 3> ways;
    for (const ConversionWay way : {ConversionWay::FromSavings, ConversionWay::FromBalance, ConversionWay::BySelling}) {
        ConversionFigures& f = ways[static_cast<std::size_t>(way)];
        f.Way = way;
        const ConversionPlan plan = PlanConversion(way, inputs, request, horizons.front().TaxSavings);
        f.Possible = plan.Possible;
        if (!plan.Possible)
            continue;
        f.PaidNow = plan.PaidNow;
        const Sides last = ConversionSides(way, plan, inputs, request, horizons, horizons.size() - 1).back();
        const TakenOut out = TakeOut(last, last.Ordinary, at, true, in.StateIncomeRet, in.FedIncomeRet);
        f.Keep = out.Ordinary;
        f.Convert = out.Roth;
        f.Difference = Store(X(out.Roth) - X(out.Ordinary));
        f.BreakEven = BreakEvenTakenOut(FundOf(last), last, out.Taxes, in);
    }
    return ways;
}

PanelsFigures Panels(const ComparisonResults& r, const std::vector<YearRow>& years, const ComparisonInputs& in)
{
    PanelsFigures p;
    p.Verdict = JudgeComparableValues(r.ComparableValue, r.RothComparableValue);
    p.BreakEven =
        FindBreakEven(Store(X(r.TaxSavings) + X(r.SavingsEarnings)), r.Total, in.StateIncomeRet, in.FedIncomeRet);
    p.RothAheadFromAge = RothAheadFrom(years, &YearRow::OrdinaryComparable, &YearRow::RothTotal);
    return p;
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

double AdditionalTaxRate()
{
    return RateFromPercent(10);
}

RulesAt RulesAtAge(const WithdrawalRules& rules, std::int32_t ageNow, std::int32_t retireAge)
{
    RulesAt at;
    if (!rules.Counted)
        return at;
    const std::int64_t years = static_cast<std::int64_t>(retireAge) - ageNow;
    at.BeforeAge = retireAge <= 59;
    at.Qualified = retireAge >= 60 && (years >= 5 || rules.FiveYearsMet);
    at.ConversionEarly = at.BeforeAge && years < 5;
    return at;
}

WithdrawalTaxes TaxesOnTakingOut(const RulesAt& at, double total, double paidIn, double earnings, bool conversion,
                                 double stateIncomeRet, double fedIncomeRet)
{
    WithdrawalTaxes t;
    const Ext rate = X(AdditionalTaxRate());
    if (at.BeforeAge && total > 0)
        t.OrdinaryAdditional = Store(X(total) * rate);
    Ext additional = 0;
    // What was paid in comes out free; earnings of zero or less pay nothing.
    if (!at.Qualified && earnings > 0) {
        t.RothEarningsTaxed = true;
        t.RothIncome = calc::TaxAtRetirement(earnings, stateIncomeRet, fedIncomeRet);
        if (at.BeforeAge)
            additional += X(earnings) * rate;
    }
    if (conversion && at.ConversionEarly && paidIn > 0)
        additional += X(paidIn) * rate;
    t.RothAdditional = Store(additional);
    return t;
}

std::optional<std::int32_t> RothAheadFrom(const std::vector<YearRow>& rows, double YearRow::*ordinary,
                                          double YearRow::*roth)
{
    // Where the lead starts for good: walk back from the last row.
    std::optional<std::int32_t> from;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (JudgeComparableValues((*row).*ordinary, (*row).*roth).Ahead != Leader::Roth)
            break;
        from = row->Age;
    }
    return from;
}

Analysis Analyse(const AnalysisInputs& inputs, Contributions mode)
{
    Request request;
    request.Mode = mode;
    request.Rules.Counted = false;
    return Analyse(inputs, request);
}

Analysis Analyse(const AnalysisInputs& inputs, const Request& request)
{
    const ComparisonInputs& in = inputs.Comparison;
    Analysis a;
    a.Mode = request.Mode;
    a.Rules = request.Rules;
    a.Way = request.Way;
    a.GainShare = request.GainShare;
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
    const bool everyYear = request.Mode == Contributions::EveryYear;
    const bool conversion = request.Mode == Contributions::Conversion;

    const std::vector<ComparisonResults> horizons = Horizons(in, yearCount, in.Amount);
    const std::vector<ComparisonResults> byAge = ResultsByAge(horizons, everyYear);
    a.Results = byAge.back();
    const ComparisonResults& r = a.Results;
    a.ContributionAges = ContributionAges(in, everyYear);

    const std::vector<Sides> sides = ComparedSides(inputs, request, horizons, byAge);
    a.Years = YearRows(byAge, sides, request, in);
    const Sides& last = sides.back();
    a.RulesThen = RulesAtAge(request.Rules, in.AgeNow, in.RetireAge);
    const TakenOut then = TakeOut(last, last.Ordinary, a.RulesThen, conversion, in.StateIncomeRet, in.FedIncomeRet);
    a.TaxesThen = then.Taxes;
    a.RulesChangeFigures =
        then.Taxes.OrdinaryAdditional != 0 || then.Taxes.RothIncome != 0 || then.Taxes.RothAdditional != 0
        || (conversion && request.Rules.Counted && in.AgeNow <= 59 && request.Way == ConversionWay::FromBalance);
    a.Verdict = JudgeComparableValues(then.Ordinary, then.Roth);
    a.Panels = Panels(r, a.Years, in);

    if (conversion) {
        a.Ways = ConversionWays(inputs, request, horizons, a.RulesThen);
    } else {
        a.Treatments = Treatments(inputs, r, last, then, horizons, everyYear);
        a.Lowest = LowestTreatment(a.Treatments);
    }

    std::vector<Sides> legs{last};
    if (everyYear) {
        legs.clear();
        for (std::size_t k = 0; k < horizons.size(); ++k)
            legs.push_back(SidesOf(AgeAfter(in, k), horizons[k]));
    }
    a.AcrossRates = AcrossRates(legs, last, a.RulesThen, conversion, in);
    a.RothAheadFromAge = RothAheadFrom(a.Years, &YearRow::Ordinary, &YearRow::Roth);
    return a;
}

}  // namespace analysis
