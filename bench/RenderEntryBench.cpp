// The render core's entries as a host calls them, on one thread.
//
// OnePixel: a 1x1 render through RenderNoiseImage, the whole cost of a call that has
// almost no pixels: the choice of instruction set, the floating-point state, the
// front and the kernel's set-up.
//
// Tiles: a frame rendered as tiles through RenderNoiseWindow, one tile after another
// on one thread, against the same frame rendered whole through RenderNoiseImage. Each
// iteration renders the frame both ways into the same output, so both meet the same
// caches and the same load on the machine; the time reported is the tiles', and
// "x_whole" is their time over the whole frame's in the same iterations. For scale,
// "memcpy_x_whole" is the same ratio for a copy of the frame, tile by tile against
// whole: what the tiles' order of memory alone costs.
#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "render/NoiseSettings.h"
#include "render/RenderNoiseImage.h"
#include "render/RenderNoiseWindow.h"

namespace speklor {
namespace {

void OnePixel(benchmark::State& state, std::int32_t noiseType) {
    const NoiseControls controls = bench::CoreControls(noiseType);
    std::uint8_t source[kPixelBytes] = {200, 10, 20, 30};
    std::uint8_t output[kPixelBytes] = {};
    const SourceView from{source, kPixelBytes, 1, 1, AlphaPosition::First};
    const ImageView to{output, kPixelBytes, 1, 1, AlphaPosition::First};
    for (auto _ : state) {
        benchmark::DoNotOptimize(RenderNoiseImage(controls, from, to));
        benchmark::ClobberMemory();
    }
}

using bench::Clock;
using bench::Frame;

template <class Byte>
BasicImageView<Byte> Window(const BasicImageView<Byte>& frame, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height) {
    return {RowAddress(frame, y) + static_cast<std::size_t>(x) * kPixelBytes, frame.rowBytes, width,
            height, frame.alpha};
}

void Tiles(benchmark::State& state, std::int32_t noiseType) {
    const std::int32_t width = static_cast<std::int32_t>(state.range(0));
    const std::int32_t height = static_cast<std::int32_t>(state.range(1));
    const std::int32_t tile = static_cast<std::int32_t>(state.range(2));
    const NoiseControls controls = bench::CoreControls(noiseType);
    Frame source(width, height);
    Frame output(width, height);
    std::mt19937 random(1);
    for (std::size_t n = 0; n < source.bytes; ++n)
        source.view.data[n] = static_cast<std::uint8_t>(random());
    std::memset(output.view.data, 0, output.bytes);
    const SourceView from = source.source();

    auto eachTile = [&](auto&& visit) {
        for (std::int32_t y = 0; y < height; y += tile) {
            const std::int32_t rows = std::min(tile, height - y);
            for (std::int32_t x = 0; x < width; x += tile)
                visit(x, y, std::min(tile, width - x), rows);
        }
    };
    bench::PhaseTimes whole;
    bench::PhaseTimes wholeCopy;
    for (auto _ : state) {
        const Clock::time_point copyStart = Clock::now();
        std::memcpy(output.view.data, source.view.data, output.bytes);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        eachTile([&](std::int32_t x, std::int32_t y, std::int32_t columns, std::int32_t rows) {
            for (std::int32_t row = y; row < y + rows; ++row) {
                std::memcpy(RowAddress(output.view, row) + std::size_t(x) * kPixelBytes,
                            RowAddress(from, row) + std::size_t(x) * kPixelBytes,
                            std::size_t(columns) * kPixelBytes);
            }
        });
        benchmark::ClobberMemory();
        const Clock::time_point tileCopied = Clock::now();
        wholeCopy.add(copyStart, copied, tileCopied);

        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(RenderNoiseImage(controls, from, output.view));
        benchmark::ClobberMemory();
        const Clock::time_point rendered = Clock::now();
        eachTile([&](std::int32_t x, std::int32_t y, std::int32_t columns, std::int32_t rows) {
            benchmark::DoNotOptimize(RenderNoiseWindow(controls, Window(from, x, y, columns, rows),
                                                       Window(output.view, x, y, columns, rows),
                                                       {x, y, width, height}));
        });
        benchmark::ClobberMemory();
        const Clock::time_point tiled = Clock::now();
        state.SetIterationTime(whole.add(start, rendered, tiled));
    }
    state.counters["whole_ms"] = whole.referenceMilliseconds(state);
    state.counters["x_whole"] = whole.ratio();
    state.counters["memcpy_x_whole"] = wholeCopy.ratio();
}

} // namespace
} // namespace speklor

int main(int argc, char** argv) {
    using namespace speklor;
    for (const auto& [name, type] : bench::kNoiseTypes) {
        benchmark::RegisterBenchmark((std::string("OnePixel/") + name).c_str(), OnePixel, type)
            ->Unit(benchmark::kNanosecond);
    }
    for (const auto& [name, type] : bench::kNoiseTypes) {
        benchmark::RegisterBenchmark((std::string("Tiles/") + name).c_str(), Tiles, type)
            ->Args({3840, 2160, 64})
            ->Args({3840, 2160, 256})
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    return bench::RunRegisteredBenchmarks(argc, argv);
}
