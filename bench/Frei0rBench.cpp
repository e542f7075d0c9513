// The frei0r filter against the module, frame for frame: f0r_update of the built
// speklor.so (loaded with dlopen, as frei0r hosts load it) against the Render command
// of the built Speklor.kdx (through the stand-in host), with the same controls on the
// same pixels, alpha last for the filter and first for the module. Every iteration
// times one Render and then one update; the benchmark reports the update's time, and
// "x_module" is its ratio to the Renders of the same iterations (goal <= 1.1).
#include <dlfcn.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/ModuleControls.h"
#include "bench/Timing.h"
#include "effect/ParamIndex.h"
#include "render/NoiseSettings.h"
#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"

namespace speklor {
namespace {

// The filter's entry points, as a host resolves them.
struct Filter {
    void* handle = dlopen(SPEKLOR_FREI0R_PATH, RTLD_NOW | RTLD_LOCAL);
    void* (*construct)(unsigned, unsigned) = nullptr;
    void (*destruct)(void*) = nullptr;
    void (*setParamValue)(void*, void*, int) = nullptr;
    void (*update)(void*, double, const std::uint32_t*, std::uint32_t*) = nullptr;

    Filter() {
        if (handle == nullptr)
            throw std::runtime_error(dlerror());
        construct = reinterpret_cast<decltype(construct)>(dlsym(handle, "f0r_construct"));
        destruct = reinterpret_cast<decltype(destruct)>(dlsym(handle, "f0r_destruct"));
        setParamValue =
            reinterpret_cast<decltype(setParamValue)>(dlsym(handle, "f0r_set_param_value"));
        update = reinterpret_cast<decltype(update)>(dlsym(handle, "f0r_update"));
    }
};

// A frame as a host allocates it: rows packed, the first one cache-line aligned.
struct Frame {
    explicit Frame(std::size_t bytes)
        : bytes(bytes),
          storage(static_cast<std::uint8_t*>(std::aligned_alloc(64, bytes)), &std::free) {}
    std::uint8_t* data() const { return storage.get(); }
    std::size_t bytes;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> storage;
};

// The benchmarks' settings (bench/CoreControls.h): Add, Clip, Amount 50 %, angle 45 degrees (an
// eighth of a turn).
void Frei0rBench(benchmark::State& state, std::int32_t noiseType, const char* noiseName) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    const std::size_t bytes = std::size_t(width) * height * 4;

    static const Filter filter;
    static const standin::ModuleLibrary module(SPEKLOR_MODULE_PATH);
    standin::Host host;
    standin::Effect effect(host, module, standin::Registration::Current);
    const std::optional<standin::ControlSet> values = bench::ModuleControls(effect, noiseType);
    if (!values) {
        state.SkipWithError("the module did not set up");
        return;
    }

    void* instance = filter.construct(static_cast<unsigned>(width), static_cast<unsigned>(height));
    const auto setText = [&](int index, const char* text) {
        char* value = const_cast<char*>(text);
        filter.setParamValue(instance, &value, index);
    };
    const auto setNumber = [&](int index, double value) {
        filter.setParamValue(instance, &value, index);
    };
    setText(0, noiseName);
    setNumber(1, 0.5);
    setText(2, "add");
    setText(3, "clip");
    setNumber(4, 0.125);

    Frame moduleIn(bytes), moduleOut(bytes), filterIn(bytes), filterOut(bytes);
    std::mt19937 random(1);
    for (std::size_t n = 0; n < bytes; n += 4) {
        const std::uint32_t pixel = random();
        std::memcpy(filterIn.data() + n, &pixel, 4);
        const std::uint8_t argb[4] = {filterIn.data()[n + 3], filterIn.data()[n],
                                      filterIn.data()[n + 1], filterIn.data()[n + 2]};
        std::memcpy(moduleIn.data() + n, argb, 4);
    }
    std::memset(moduleOut.data(), 0, bytes);
    std::memset(filterOut.data(), 0, bytes);
    LayerImage in = bench::ModuleLayer(moduleIn.data(), width, height);
    LayerImage out = bench::ModuleLayer(moduleOut.data(), width, height);

    bench::PhaseTimes moduleTimes;
    bench::TimePhases(
        state, moduleTimes, [&] { effect.render(in, out, *values); },
        [&] {
            filter.update(instance, 0.0, reinterpret_cast<const std::uint32_t*>(filterIn.data()),
                          reinterpret_cast<std::uint32_t*>(filterOut.data()));
        });
    filter.destruct(instance);
    bench::ReportAgainstModule(state, moduleTimes);
}

void Frames(benchmark::internal::Benchmark* b) {
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK_CAPTURE(Frei0rBench, UniformRandom, kUniformRandom, "uniform random")->Apply(Frames);
BENCHMARK_CAPTURE(Frei0rBench, SquaredRandom, kSquaredRandom, "squared random")->Apply(Frames);
BENCHMARK_CAPTURE(Frei0rBench, UniformAnimation, kUniformAnimation, "uniform animation")
    ->Apply(Frames);
BENCHMARK_CAPTURE(Frei0rBench, SquaredAnimation, kSquaredAnimation, "squared animation")
    ->Apply(Frames);

} // namespace
} // namespace speklor
