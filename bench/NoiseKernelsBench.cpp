// Each noise kernel on every instruction set of the table this CPU runs (the
// reference included), against a memcpy of the same frame. Every iteration times one memcpy of the source into the output and then
// one render of the same source into the same output, so both meet the same caches;
// the kernel's time is what the benchmark reports, and the counter "x_memcpy" is its
// ratio to the memcpy of the same iterations. Single thread, like the module.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include <string>

#include "render/ImageView.h"
#include "render/InstructionSets.h"
#include "render/NoiseSettings.h"
#include "render/RenderFront.h"

namespace speklor {
namespace {

using Clock = std::chrono::steady_clock;

// A frame as a host allocates it: rows packed, the first one cache-line aligned.
struct Frame {
    Frame(std::int32_t width, std::int32_t height)
        : bytes(static_cast<std::size_t>(width) * height * kPixelBytes),
          storage(static_cast<std::uint8_t*>(std::aligned_alloc(64, bytes)), &std::free),
          view{storage.get(), std::int64_t{width} * kPixelBytes, width, height, AlphaPosition::First} {}
    std::uint8_t* data() const { return storage.get(); }
    SourceView source() const { return {view.data, view.rowBytes, view.width, view.height, view.alpha}; }
    std::size_t bytes;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> storage;
    ImageView view;
};

// The settings of the measurement: Add, Clip, Amount 50 %, angle 45 degrees.
NoiseSettings BenchSettings(std::int32_t noiseType) {
    NoiseControls controls{};
    controls.noiseType = noiseType;
    controls.amount = 0.5f;
    controls.alphaMode = kAlphaAdd;
    controls.overflowMode = kOverflowClip;
    controls.angle = 45 * 65536;
    return *MakeNoiseSettings(controls);
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void RenderBench(benchmark::State& state, std::int32_t noiseType, const InstructionSetInfo* set) {
    const std::int32_t width = static_cast<std::int32_t>(state.range(0));
    const std::int32_t height = static_cast<std::int32_t>(state.range(1));
    Frame source(width, height);
    Frame output(width, height);
    std::mt19937 random(1);
    for (std::size_t n = 0; n < source.bytes; ++n) source.data()[n] = static_cast<std::uint8_t>(random());
    std::memset(output.data(), 0, output.bytes);

    const NoiseSettings settings = BenchSettings(noiseType);
    const NoiseKernel kernel = KernelFor(*set, noiseType);
    const SourceView from = source.source();
    double copySeconds = 0;
    double renderSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::memcpy(output.data(), source.data(), source.bytes);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        kernel(&settings, &from, &output.view);
        benchmark::ClobberMemory();
        const Clock::time_point rendered = Clock::now();
        copySeconds += Seconds(start, copied);
        renderSeconds += Seconds(copied, rendered);
        state.SetIterationTime(Seconds(copied, rendered));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["memcpy_ms"] = copySeconds / iterations * 1e3;
    state.counters["x_memcpy"] = renderSeconds / copySeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(source.bytes));
}

void MemcpyBench(benchmark::State& state) {
    const Frame from(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    const Frame to(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
    const std::size_t bytes = from.bytes;
    std::memset(from.data(), 1, bytes);
    std::memset(to.data(), 0, bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

void Frames(benchmark::internal::Benchmark* b) {
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace speklor

int main(int argc, char** argv) {
    using namespace speklor;
    benchmark::RegisterBenchmark("MemcpyBench", MemcpyBench)->Apply(Frames);
    const std::pair<const char*, std::int32_t> types[] = {{"UniformRandom", kUniformRandom},
                                                          {"SquaredRandom", kSquaredRandom},
                                                          {"UniformAnimation", kUniformAnimation},
                                                          {"SquaredAnimation", kSquaredAnimation}};
    for (const auto& [name, type] : types) {
        for (const InstructionSetInfo* set : InstructionSets()) {
            if (!set->supported()) continue;
            const std::string label = std::string(name) + "_" + set->name;
            benchmark::RegisterBenchmark(label.c_str(), RenderBench, type, set)->Apply(Frames)->UseManualTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
