// The computation behind Compute: reading the thirteen texts and the comparison itself.
#include <benchmark/benchmark.h>

#include "calc/Comparison.h"

namespace {

ComparisonFieldTexts DefaultTexts()
{
    return {U"36.00", U"28.00", U"20.00", U"20.00", U" 4.00", U" 4.00", U" 4.00", U" 4.00",
            U"35",    U"65",    U"14.00", U" 2.00", U"       2000.00"};
}

void BM_ComputeComparison_Default(benchmark::State& state)
{
    ComparisonInputs in = ReadComparisonInputs(DefaultTexts(), U'.');  // 30 years
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(ComputeComparison(in));
    }
}
BENCHMARK(BM_ComputeComparison_Default);

void BM_ComputeComparison_99Years(benchmark::State& state)
{
    ComparisonInputs in = ReadComparisonInputs(DefaultTexts(), U'.');
    in.AgeNow = 0;
    in.RetireAge = 99;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(ComputeComparison(in));
    }
}
BENCHMARK(BM_ComputeComparison_99Years);

void BM_ReadComparisonInputs(benchmark::State& state)
{
    const ComparisonFieldTexts texts = DefaultTexts();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadComparisonInputs(texts, U'.'));
}
BENCHMARK(BM_ReadComparisonInputs);

}  // namespace
