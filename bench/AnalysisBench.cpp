// The whole analysis behind the details window: the comparison, the three treatments, 51
// retirement rates and the year by year rows, for one contribution and for a contribution
// every year, over the default 30 years and over the 99 years the ages allow; and the same with
// the withdrawal rules, and for each way of converting a balance.
#include <algorithm>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "analysis/Analysis.h"

namespace {

// The window's default inputs, retiring after the given number of years (from the age of 35,
// or as late as the ages allow).
analysis::AnalysisInputs DefaultsOver(std::int32_t years)
{
    const auto rate = [](long double percent) { return RateFromPercent(percent); };
    analysis::AnalysisInputs in;
    in.Comparison = {rate(36), rate(28), rate(20), rate(4), rate(4), rate(4), 35, 65, rate(14), rate(2), 2000.0};
    in.Comparison.AgeNow = std::min(35, 99 - years);
    in.Comparison.RetireAge = in.Comparison.AgeNow + years;
    in.FedCapGainsRet = rate(20);
    in.StateCapGainsRet = rate(4);
    return in;
}

void BM_Analyse(benchmark::State& state, analysis::Contributions mode)
{
    analysis::AnalysisInputs in = DefaultsOver(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(analysis::Analyse(in, mode));
    }
}

void BM_Analyse_Once(benchmark::State& state)
{
    BM_Analyse(state, analysis::Contributions::Once);
}
void BM_Analyse_EveryYear(benchmark::State& state)
{
    BM_Analyse(state, analysis::Contributions::EveryYear);
}
BENCHMARK(BM_Analyse_Once)->Arg(30)->Arg(99);
BENCHMARK(BM_Analyse_EveryYear)->Arg(30)->Arg(99);

// With the withdrawal rules counted, retiring as the default inputs do or at the same age
// before 59 1/2 (from the age now 0 over 99 years the rules touch the first 59 rows).
void BM_AnalyseWithRules(benchmark::State& state, analysis::Request request)
{
    analysis::AnalysisInputs in = DefaultsOver(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(analysis::Analyse(in, request));
    }
}

analysis::Request Requested(analysis::Contributions mode,
                            analysis::ConversionWay way = analysis::ConversionWay::FromSavings)
{
    analysis::Request request;
    request.Mode = mode;
    request.Way = way;
    return request;
}

void BM_Rules_Once(benchmark::State& state)
{
    BM_AnalyseWithRules(state, Requested(analysis::Contributions::Once));
}
void BM_Rules_EveryYear(benchmark::State& state)
{
    BM_AnalyseWithRules(state, Requested(analysis::Contributions::EveryYear));
}
void BM_Converting_FromSavings(benchmark::State& state)
{
    BM_AnalyseWithRules(state, Requested(analysis::Contributions::Conversion, analysis::ConversionWay::FromSavings));
}
void BM_Converting_FromBalance(benchmark::State& state)
{
    BM_AnalyseWithRules(state, Requested(analysis::Contributions::Conversion, analysis::ConversionWay::FromBalance));
}
void BM_Converting_BySelling(benchmark::State& state)
{
    BM_AnalyseWithRules(state, Requested(analysis::Contributions::Conversion, analysis::ConversionWay::BySelling));
}
BENCHMARK(BM_Rules_Once)->Arg(30)->Arg(99);
BENCHMARK(BM_Rules_EveryYear)->Arg(30)->Arg(99);
BENCHMARK(BM_Converting_FromSavings)->Arg(30)->Arg(99);
BENCHMARK(BM_Converting_FromBalance)->Arg(30)->Arg(99);
BENCHMARK(BM_Converting_BySelling)->Arg(30)->Arg(99);

}  // namespace
