// Make Screen timings: the engine against the literal run on one seed, and
// the engine alone on growing seeds. Seeds are black-and-white with about
// half the pixels white, the matrix size is 8.

#include "FrameFill.h"
#include "PictureStatistics.h"
#include "ScreenEngine.h"
#include "ScreenGenerator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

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

struct Timing {
    double wall = 0.0;
    double cpu = 0.0; // this thread's processor time: steadier on a busy machine
};

template <typename Run>
Timing timed(Run run)
{
    auto threadSeconds = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = threadSeconds();
    run();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
            threadSeconds() - cpuStart};
}

// One literal run against the median of five engine runs, in one process.
void SpeedupOverLiteral(benchmark::State& state)
{
    const int side = int(state.range(0));
    Timing literal;
    Timing engine;
    for (auto _ : state) {
        veltrix::WorkingState literalState = openedState(side);
        literal = timed([&] { benchmark::DoNotOptimize(veltrix::makeScreenLiteral(literalState)); });
        std::vector<Timing> engineRuns;
        for (int i = 0; i < 5; ++i) {
            veltrix::WorkingState engineState = openedState(side);
            engineRuns.push_back(timed([&] { benchmark::DoNotOptimize(veltrix::makeScreen(engineState)); }));
        }
        std::sort(engineRuns.begin(), engineRuns.end(), [](const Timing& a, const Timing& b) { return a.cpu < b.cpu; });
        engine = engineRuns[2];
        state.SetIterationTime(literal.wall + engine.wall);
    }
    state.counters["literal_cpu_s"] = literal.cpu;
    state.counters["engine_cpu_s"] = engine.cpu;
    state.counters["speedup_cpu"] = literal.cpu / engine.cpu;
    state.counters["speedup_wall"] = literal.wall / engine.wall;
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

// The engine on the portable kernel, as on a processor without AVX2.
void EngineScalarKernel(benchmark::State& state)
{
    veltrix::DensityKernelOptions scalar;
    scalar.path = veltrix::DensityKernelOptions::Path::Scalar;
    const int side = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        veltrix::WorkingState screenState = openedState(side);
        state.ResumeTiming();
        benchmark::DoNotOptimize(veltrix::makeScreenWith(screenState, nullptr, veltrix::EngineOptions{scalar}));
    }
}
BENCHMARK(EngineScalarKernel)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
