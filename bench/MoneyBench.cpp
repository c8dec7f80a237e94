// The money text of one result label, with United States settings.
#include <benchmark/benchmark.h>

#include "money/Money.h"

namespace {

RegionalSettings UnitedStates()
{
    return RegionalSettings{U"$", 0, 0, U',', U'.'};
}

void BM_FormatMoney(benchmark::State& state)
{
    const RegionalSettings settings = UnitedStates();
    double value = 171699.7538175259;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(FormatMoney(value, settings));
    }
}
BENCHMARK(BM_FormatMoney);

void BM_FormatMoney_GeneralForm(benchmark::State& state)
{
    const RegionalSettings settings = UnitedStates();
    double value = 1.7066e58;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(FormatMoney(value, settings));
    }
}
BENCHMARK(BM_FormatMoney_GeneralForm);

}  // namespace
