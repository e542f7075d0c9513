// Each noise kernel on every instruction set of the table this CPU runs (the
// reference included), against a memcpy of the same frame. Every iteration times one
// memcpy of the source into the output and then one render of the same source into
// the same output, so both meet the same caches; the kernel's time is what the
// benchmark reports, and the counter "x_memcpy" is its ratio to the memcpy of the
// same iterations. Single thread, like the module.
//
// The kernels that compute more than the memory can deliver run in core cycles, the
// memcpy in memory time, so "x_memcpy" moves with the core's clock. Each benchmark
// therefore also measures the clock ("core_GHz", a chain of dependent integer
// additions, one a cycle) and gives its time per 16 pixels in cycles
// ("cycles_per_16px"). The 256x256 frame (source and output together 512 KiB) stays
// in a core's own cache: there the cycles are the kernel's arithmetic alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include <string>

#include "bench/BenchMain.h"
#include "bench/CoreControls.h"
#include "bench/Frame.h"
#include "bench/Timing.h"
#include "render/ImageView.h"
#include "render/InstructionSets.h"
#include "render/NoiseSettings.h"
#include "render/RenderFront.h"

namespace speklor {
namespace {

using bench::Clock;
using bench::Frame;
using bench::Seconds;

// The core's clock now, from a chain of dependent additions (one per cycle on every
// x86-64 core) timed for about a millisecond.
double CoreGigahertz() {
    constexpr long kRounds = 1 << 19;
    long value = 0;
    const Clock::time_point start = Clock::now();
    for (long n = 0; n < kRounds; ++n) {
        asm volatile("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0" : "+r"(value));
    }
    const Clock::time_point end = Clock::now();
    return 4.0 * kRounds / Seconds(start, end) * 1e-9;
}

// Seconds per frame in core cycles per 16 pixels, at the mean of two clock readings.
void CountCycles(benchmark::State& state, double seconds, double gigahertzBefore,
                 std::int64_t pixels) {
    const double gigahertz = (gigahertzBefore + CoreGigahertz()) / 2;
    state.counters["core_GHz"] = gigahertz;
    state.counters["cycles_per_16px"] = seconds / static_cast<double>(state.iterations()) *
                                        gigahertz * 1e9 / (static_cast<double>(pixels) / 16);
}

void RenderBench(benchmark::State& state, std::int32_t noiseType, const InstructionSetInfo* set) {
    const std::int32_t width = static_cast<std::int32_t>(state.range(0));
    const std::int32_t height = static_cast<std::int32_t>(state.range(1));
    Frame source(width, height);
    Frame output(width, height);
    std::mt19937 random(1);
    for (std::size_t n = 0; n < source.bytes; ++n)
        source.data()[n] = static_cast<std::uint8_t>(random());
    std::memset(output.data(), 0, output.bytes);

    const NoiseSettings settings = *MakeNoiseSettings(bench::CoreControls(noiseType));
    const NoiseKernel kernel = KernelFor(*set, noiseType);
    const SourceView from = source.source();
    const double gigahertz = CoreGigahertz();
    bench::PhaseTimes copy;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::memcpy(output.data(), source.data(), source.bytes);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        kernel(&settings, &from, &output.view, {});
        benchmark::ClobberMemory();
        const Clock::time_point rendered = Clock::now();
        state.SetIterationTime(copy.add(start, copied, rendered));
    }
    state.counters["memcpy_ms"] = copy.referenceMilliseconds(state);
    state.counters["x_memcpy"] = copy.ratio();
    CountCycles(state, copy.measured, gigahertz, std::int64_t{width} * height);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(source.bytes));
}

void MemcpyBench(benchmark::State& state) {
    const Frame from(static_cast<std::int32_t>(state.range(0)),
                     static_cast<std::int32_t>(state.range(1)));
    const Frame to(static_cast<std::int32_t>(state.range(0)),
                   static_cast<std::int32_t>(state.range(1)));
    const std::size_t bytes = from.bytes;
    std::memset(from.data(), 1, bytes);
    std::memset(to.data(), 0, bytes);
    const double gigahertz = CoreGigahertz();
    double seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        seconds += Seconds(start, Clock::now());
    }
    CountCycles(state, seconds, gigahertz, std::int64_t{from.view.width} * from.view.height);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}

void Frames(benchmark::internal::Benchmark* b) {
    b->Args({256, 256})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace speklor

int main(int argc, char** argv) {
    using namespace speklor;
    benchmark::RegisterBenchmark("MemcpyBench", MemcpyBench)->Apply(Frames);
    for (const auto& [name, type] : bench::kNoiseTypes) {
        for (const InstructionSetInfo* set : InstructionSets()) {
            if (!set->supported())
                continue;
            const std::string label = std::string(name) + "_" + set->name;
            benchmark::RegisterBenchmark(label.c_str(), RenderBench, type, set)
                ->Apply(Frames)
                ->UseManualTime();
        }
    }
    return bench::RunRegisteredBenchmarks(argc, argv);
}
