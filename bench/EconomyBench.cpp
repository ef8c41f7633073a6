#include <benchmark/benchmark.h>

#include <array>

#include "economy/DoubleExtensions.h"

namespace {

// Amounts as the screens show them: small counts written in full, then every magnitude band up
// to the largest double.
constexpr std::array<double, 12> kAmounts = {
    7.0,         999.9,  65536.5, 1000001.0, 1234567.0, 123456789.0,
    999999999.0, 1.5e12, 4.56e19, 1e93,      4.56e100,  1.7e308,
};

void BM_ToReadableString_Spread(benchmark::State& state) {
    DoubleExtensions::LevelToSuffix(0);  // the table is built once, outside the timing
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DoubleExtensions::ToReadableString(kAmounts[i]));
        i = (i + 1) % kAmounts.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ToReadableString_Spread);

void BM_ToReadableString_Large(benchmark::State& state) {
    const double d = state.range(0) == 0 ? 1234567.0 : 4.56e100;
    for (auto _ : state) benchmark::DoNotOptimize(DoubleExtensions::ToReadableString(d));
}
BENCHMARK(BM_ToReadableString_Large)->Arg(0)->Arg(1);

}  // namespace
