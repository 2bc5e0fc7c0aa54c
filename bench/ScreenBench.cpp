// Make Screen timings: the engine against the literal run on one seed, and
// the engine alone on growing seeds. Seeds are black-and-white with about
// half the pixels white, the matrix size is 8.

#include "FrameFill.h"
#include "PictureStatistics.h"
#include "ScreenGenerator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kMatrixSize = 8;

veltrix::Image halfWhiteSeed(int side)
{
    std::mt19937 random(20240601u + unsigned(side));
    std::bernoulli_distribution white(0.5);
    veltrix::Image seed(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            std::memset(seed.scanLine(y) + x * 3, white(random) ? 255 : 0, 3);
    return seed;
}

veltrix::WorkingState openedState(int side)
{
    veltrix::WorkingState state;
    state.createImages();
    *state.SourceBitmap = halfWhiteSeed(side);
    state.MatrixSize = kMatrixSize;
    state.WhiteCount = veltrix::whiteCountOf(veltrix::firstByteSum(*state.SourceBitmap));
    veltrix::prepareFrameAndPlanes(state);
    return state;
}

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

template <typename Run>
double seconds(Run run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One literal run against the median of five engine runs, in one process.
void SpeedupOverLiteral(benchmark::State& state)
{
    const int side = int(state.range(0));
    double literal = 0.0;
    double engine = 0.0;
    for (auto _ : state) {
        veltrix::WorkingState literalState = openedState(side);
        literal = seconds([&] { benchmark::DoNotOptimize(veltrix::makeScreenLiteral(literalState)); });
        std::vector<double> engineTimes;
        for (int i = 0; i < 5; ++i) {
            veltrix::WorkingState engineState = openedState(side);
            engineTimes.push_back(seconds([&] { benchmark::DoNotOptimize(veltrix::makeScreen(engineState)); }));
        }
        std::sort(engineTimes.begin(), engineTimes.end());
        engine = engineTimes[2];
        state.SetIterationTime(literal + engine);
    }
    state.counters["literal_s"] = literal;
    state.counters["engine_s"] = engine;
    state.counters["speedup"] = literal / engine;
}
BENCHMARK(SpeedupOverLiteral)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void Engine(benchmark::State& state)
{
    const int side = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        veltrix::WorkingState screenState = openedState(side);
        state.ResumeTiming();
        benchmark::DoNotOptimize(veltrix::makeScreen(screenState));
    }
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}
BENCHMARK(Engine)->Arg(16)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
