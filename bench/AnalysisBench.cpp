// The whole analysis behind the details window: the comparison, the three treatments, 51
// retirement rates and one comparison per year.
#include <benchmark/benchmark.h>

#include "analysis/Analysis.h"

namespace {

void BM_Analyse_Default(benchmark::State& state)
{
    // The window's default inputs: 30 years.
    const auto rate = [](long double percent) { return RateFromPercent(percent); };
    analysis::AnalysisInputs in;
    in.Comparison = {rate(36), rate(28), rate(20), rate(4), rate(4), rate(4), 35, 65, rate(14), rate(2), 2000.0};
    in.FedCapGainsRet = rate(20);
    in.StateCapGainsRet = rate(4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(analysis::Analyse(in));
    }
}
BENCHMARK(BM_Analyse_Default);

}  // namespace
