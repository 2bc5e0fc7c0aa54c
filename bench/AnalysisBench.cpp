// Screen measures: every level of a screen (tone, spectrum, RAPS,
// anisotropy, peak, dots and holes in both connectivities), as the report
// computes them, on white-noise orders of growing size.

#include "ScreenMeasures.h"
#include "TurnOnOrder.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

veltrix::TurnOnOrder randomOrder(int side)
{
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    std::iota(keys.begin(), keys.end(), 0u);
    std::mt19937 random(20240601u + unsigned(side));
    for (std::size_t i = keys.size() - 1; i > 0; --i)
        std::swap(keys[i], keys[random() % (i + 1)]);
    return veltrix::turnOnOrderFromKeys(side, side, keys);
}

void MeasureScreen(benchmark::State& state)
{
    const veltrix::TurnOnOrder order = randomOrder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(veltrix::measureScreen(order, veltrix::standardPictureLevels()));
}
BENCHMARK(MeasureScreen)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Arg(251)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
