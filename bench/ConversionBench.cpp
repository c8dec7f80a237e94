// Field text conversion and rewrite, as done on each decimal key, field exit and Compute.
#include <string>

#include <benchmark/benchmark.h>

#include "entry/Conversion.h"

namespace {

void BM_ParseNumber_Rate(benchmark::State& state)
{
    const std::u32string text = U" 4.00";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumber(text, U'.'));
}
BENCHMARK(BM_ParseNumber_Rate);

void BM_ParseNumber_Amount(benchmark::State& state)
{
    const std::u32string text = U"99999999999.99";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumber(text, U'.'));
}
BENCHMARK(BM_ParseNumber_Amount);

void BM_ReformatFieldText_Rate(benchmark::State& state)
{
    const std::u32string text = U"5 . 5";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReformatFieldText(text, "%5.2f", U'.'));
}
BENCHMARK(BM_ReformatFieldText_Rate);

void BM_ReformatFieldText_Amount(benchmark::State& state)
{
    const std::u32string text = U"2500   2000.00";
    for (auto _ : state)
        benchmark::DoNotOptimize(ReformatFieldText(text, "%14.2f", U'.'));
}
BENCHMARK(BM_ReformatFieldText_Amount);

}  // namespace
