// The render core's entries as a host calls them, on one thread.
//
// OnePixel: a 1x1 render through RenderNoiseImage, the whole cost of a call that has
// almost no pixels: the choice of instruction set, the floating-point state, the
// front and the kernel's set-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "render/ImageView.h"
#include "render/NoiseSettings.h"
#include "render/RenderNoiseImage.h"

namespace speklor {
namespace {

NoiseControls BenchControls(std::int32_t noiseType) {
    NoiseControls controls{};
    controls.noiseType = noiseType;
    controls.amount = 0.5f;
    controls.alphaMode = kAlphaAdd;
    controls.overflowMode = kOverflowClip;
    controls.angle = 45 * kFixedOne;
    controls.cycle = false;
    controls.revolutions = 1;
    return controls;
}

void OnePixel(benchmark::State& state, std::int32_t noiseType) {
    const NoiseControls controls = BenchControls(noiseType);
    std::uint8_t source[kPixelBytes] = {200, 10, 20, 30};
    std::uint8_t output[kPixelBytes] = {};
    const SourceView from{source, kPixelBytes, 1, 1, AlphaPosition::First};
    const ImageView to{output, kPixelBytes, 1, 1, AlphaPosition::First};
    for (auto _ : state) {
        benchmark::DoNotOptimize(RenderNoiseImage(controls, from, to));
        benchmark::ClobberMemory();
    }
}

} // namespace
} // namespace speklor

int main(int argc, char** argv) {
    using namespace speklor;
    const std::pair<const char*, std::int32_t> types[] = {{"UniformRandom", kUniformRandom},
                                                          {"SquaredRandom", kSquaredRandom},
                                                          {"UniformAnimation", kUniformAnimation},
                                                          {"SquaredAnimation", kSquaredAnimation}};
    for (const auto& [name, type] : types) {
        benchmark::RegisterBenchmark((std::string("OnePixel/") + name).c_str(), OnePixel, type)
            ->Unit(benchmark::kNanosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
