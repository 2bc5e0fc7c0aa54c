// Make Screen timings, in processor time on one thread: the engine against
// the literal run and against the previous engine (which summed every density
// a change touched in full), each pair in one process, and the engine alone
// over sizes and matrix sizes. Seeds are black and white with about half the
// pixels white, or all white.

#include "EagerScreenEngine.h"
#include "FrameFill.h"
#include "PictureStatistics.h"
#include "ScreenEngine.h"
#include "ScreenGenerator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

// Heap accounting for the memory counters: every allocation of the process
// goes through here.
namespace {
std::atomic<std::int64_t> heapNow{0};
std::atomic<std::int64_t> heapPeak{0};

void* allocate(std::size_t size)
{
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (!pointer)
        throw std::bad_alloc();
    const std::int64_t now = heapNow += std::int64_t(malloc_usable_size(pointer));
    std::int64_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return pointer;
}

void release(void* pointer)
{
    if (!pointer)
        return;
    heapNow -= std::int64_t(malloc_usable_size(pointer));
    std::free(pointer);
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }

namespace {

enum class SeedKind { HalfWhite, AllWhite };

veltrix::Image seedOf(int side, SeedKind kind)
{
    std::mt19937 random(20240601u + unsigned(side));
    std::bernoulli_distribution white(0.5);
    veltrix::Image seed(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            std::memset(seed.scanLine(y) + x * 3, kind == SeedKind::AllWhite || white(random) ? 255 : 0, 3);
    return seed;
}

veltrix::WorkingState openedState(const veltrix::Image& seed, int m)
{
    veltrix::WorkingState state;
    state.createImages();
    *state.SourceBitmap = seed;
    state.MatrixSize = m;
    state.WhiteCount = veltrix::whiteCountOf(veltrix::firstByteSum(*state.SourceBitmap));
    veltrix::prepareFrameAndPlanes(state);
    return state;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <typename Run>
double cpuSecondsOf(Run run)
{
    const double start = threadSeconds();
    run();
    return threadSeconds() - start;
}

// The median processor time of `runs` runs of makeScreen on fresh copies.
double engineSeconds(const veltrix::Image& seed, int m, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        veltrix::WorkingState state = openedState(seed, m);
        times.push_back(cpuSecondsOf([&] { benchmark::DoNotOptimize(veltrix::makeScreen(state)); }));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One literal run against the median of five engine runs: side, m.
void SpeedupOverLiteral(benchmark::State& state)
{
    const int side = int(state.range(0));
    const int m = int(state.range(1));
    const veltrix::Image seed = seedOf(side, SeedKind::HalfWhite);
    double literal = 0.0;
    double engine = 0.0;
    for (auto _ : state) {
        veltrix::WorkingState literalState = openedState(seed, m);
        literal = cpuSecondsOf([&] { benchmark::DoNotOptimize(veltrix::makeScreenLiteral(literalState)); });
        engine = engineSeconds(seed, m, 5);
        state.SetIterationTime(literal + engine);
    }
    state.counters["literal_cpu_s"] = literal;
    state.counters["engine_cpu_s"] = engine;
    state.counters["speedup"] = literal / engine;
}
BENCHMARK(SpeedupOverLiteral)->Args({32, 8})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The previous engine once against the median of three engine runs: side,
// m, and 1 for an all-white seed.
void SpeedupOverPreviousEngine(benchmark::State& state)
{
    const int side = int(state.range(0));
    const int m = int(state.range(1));
    const veltrix::Image seed = seedOf(side, state.range(2) ? SeedKind::AllWhite : SeedKind::HalfWhite);
    double previous = 0.0;
    double engine = 0.0;
    for (auto _ : state) {
        veltrix::WorkingState previousState = openedState(seed, m);
        previous = cpuSecondsOf([&] {
            benchmark::DoNotOptimize(veltrix::makeScreenEager(previousState, nullptr, veltrix::DensityKernelOptions{}));
        });
        engine = engineSeconds(seed, m, 3);
        state.SetIterationTime(previous + engine);
    }
    state.counters["previous_cpu_s"] = previous;
    state.counters["engine_cpu_s"] = engine;
    state.counters["speedup"] = previous / engine;
}
BENCHMARK(SpeedupOverPreviousEngine)
    ->Args({64, 8, 0})
    ->Args({256, 8, 0})
    ->Args({256, 16, 0})
    ->Args({128, 8, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The engine alone: side, m, and 1 for an all-white seed. Counters: the heap
// at its peak per pixel (working images included), and per iteration the
// candidates examined and the densities summed in full.
void Engine(benchmark::State& state)
{
    const int side = int(state.range(0));
    const int m = int(state.range(1));
    const veltrix::Image seed = seedOf(side, state.range(2) ? SeedKind::AllWhite : SeedKind::HalfWhite);
    veltrix::EngineStatistics statistics;
    std::int64_t peakBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::int64_t before = heapNow.load();
        heapPeak = before;
        veltrix::WorkingState screenState = openedState(seed, m);
        state.ResumeTiming();
        benchmark::DoNotOptimize(veltrix::makeScreenWith(screenState, nullptr, {}, &statistics));
        peakBytes = heapPeak.load() - before;
    }
    const double pixels = double(side) * side;
    state.counters["heap_B_per_pixel"] = double(peakBytes) / pixels;
    state.counters["examined_per_iteration"] = double(statistics.candidatesExamined) / double(statistics.iterations);
    state.counters["exact_per_iteration"] = double(statistics.exactSums) / double(statistics.iterations);
}
BENCHMARK(Engine)
    ->Args({16, 8, 0})
    ->Args({64, 8, 0})
    ->Args({256, 4, 0})
    ->Args({256, 8, 0})
    ->Args({256, 16, 0})
    ->Args({512, 8, 0})
    ->Args({1024, 8, 0})
    ->Args({256, 32, 0})
    ->Args({128, 8, 1})
    ->Unit(benchmark::kMillisecond);

// The engine with the portable density kernel, as on a processor without AVX2.
void EngineScalarKernel(benchmark::State& state)
{
    veltrix::EngineOptions options;
    options.kernel.path = veltrix::DensityKernelOptions::Path::Scalar;
    const int side = int(state.range(0));
    const veltrix::Image seed = seedOf(side, SeedKind::HalfWhite);
    for (auto _ : state) {
        state.PauseTiming();
        veltrix::WorkingState screenState = openedState(seed, int(state.range(1)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(veltrix::makeScreenWith(screenState, nullptr, options));
    }
}
BENCHMARK(EngineScalarKernel)->Args({64, 8})->Args({256, 16})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
