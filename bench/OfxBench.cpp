// The OpenFX plug-in against the module, frame for frame: the Render action of the
// built Speklor.ofx (loaded as a host loads it, through our stand-in OpenFX host)
// against the Render command of the built Speklor.kdx (through the stand-in host),
// with the same controls on 8-bit frames. Every iteration times one module Render and
// then one Render action; "x_module" is the action's time over the module's (goal
// <= 1.1). The third argument is the rows' order in memory: 0 bottom-up (positive row
// bytes, as most hosts), 1 top-down (negative row bytes). OfxTiles renders the frame as 256x256
// tiles on N threads of the host's multi-thread suite; "x_one_thread" is its time over the whole
// frame on one thread. OfxPremultiplied renders one 4K frame as a straight source and
// as a premultiplied one, whose colour is scaled with the new alpha; "x_straight" is the
// premultiplied render's time over the straight one's, at 8 bits (0) and in float (1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>

#include "bench/ModuleControls.h"
#include "bench/Timing.h"
#include "effect/ParamIndex.h"
#include "ofxhost/TestHost.h"
#include "render/NoiseSettings.h"
#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"

namespace speklor {
namespace {

using namespace ofx;
using namespace ofxhost;

const PluginBinary& Bundle() {
    static const PluginBinary binary(BuiltBundleBinary());
    return binary;
}

// The benchmarks' settings (bench/CoreControls.h): Add, Clip, Amount 50 %, angle 45 degrees.
struct OfxSetup {
    OfxSetup(int width, int height, int noiseOption, RowOrder order = RowOrder::BottomUp,
             Depth depth = Depth::Byte)
        : host(Bundle()), source(depth, {0, 0, width, height}, order),
          output(depth, {0, 0, width, height}, order) {
        ok = host.bringUp() == kOfxStatOK;
        if (!ok)
            return;
        std::mt19937 random(1);
        for (std::uint8_t& b : source.storage())
            b = static_cast<std::uint8_t>(random());
        host.connectSource(source);
        host.connectOutput(output);
        host.param("noise").keys = {{0.0, double(noiseOption)}};
        host.param("amount").keys = {{0.0, 50.0}};
        host.param("original_alpha").keys = {{0.0, 0.0}};
        host.param("overflow").keys = {{0.0, 0.0}};
        host.param("angle").keys = {{0.0, 45.0}};
    }
    TestHost host;
    TestImage source, output;
    bool ok = false;
};

void OfxRender(benchmark::State& state, std::int32_t noiseType, int noiseOption) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    static const standin::ModuleLibrary module(SPEKLOR_MODULE_PATH);
    standin::Host moduleHost;
    standin::Effect effect(moduleHost, module, standin::Registration::Current);
    const std::optional<standin::ControlSet> values = bench::ModuleControls(effect, noiseType);
    if (!values) {
        state.SkipWithError("the module did not set up");
        return;
    }

    OfxSetup ofx(width, height, noiseOption,
                 state.range(2) == 0 ? RowOrder::BottomUp : RowOrder::TopDown);
    if (!ofx.ok) {
        state.SkipWithError("the plug-in did not come up");
        return;
    }
    std::vector<std::uint8_t> moduleIn(ofx.source.storage()), moduleOut(moduleIn.size());
    LayerImage in = bench::ModuleLayer(moduleIn.data(), width, height);
    LayerImage out = bench::ModuleLayer(moduleOut.data(), width, height);

    bench::PhaseTimes moduleTimes;
    bench::TimePhases(
        state, moduleTimes, [&] { effect.render(in, out, *values); },
        [&] {
            if (ofx.host.render(0.0, {0, 0, width, height}) != kOfxStatOK)
                state.SkipWithError("Render failed");
        });
    bench::ReportAgainstModule(state, moduleTimes);
}

void OfxTiles(benchmark::State& state) {
    const int width = 3840, height = 2160;
    const auto threads = static_cast<unsigned>(state.range(0));
    OfxSetup ofx(width, height, 2);
    if (!ofx.ok) {
        state.SkipWithError("the plug-in did not come up");
        return;
    }
    bench::PhaseTimes whole;
    bench::TimePhases(
        state, whole,
        [&] {
            ofx.host.render(0.0, {0, 0, width, height});
        },
        [&] {
            ofx.host.renderTiles(0.0, {0, 0, width, height}, 256, 256, threads);
        });
    state.counters["x_one_thread"] = whole.ratio();
}

void OfxPremultiplied(benchmark::State& state) {
    const int width = 3840, height = 2160;
    OfxSetup ofx(width, height, 2, RowOrder::BottomUp,
                 state.range(0) == 0 ? Depth::Byte : Depth::Float);
    if (!ofx.ok) {
        state.SkipWithError("the plug-in did not come up");
        return;
    }
    if (state.range(0) != 0) {
        // Float alphas from 0 to 1 under colour at most alpha, as a premultiplied plate.
        std::mt19937 random(2);
        auto* pixels = reinterpret_cast<float*>(ofx.source.storage().data());
        for (std::size_t i = 0; i + 3 < ofx.source.storage().size() / sizeof(float); i += 4) {
            pixels[i + 3] = static_cast<float>(random() % 256) / 255.0f;
            for (int c = 0; c < 3; ++c)
                pixels[i + c] = pixels[i + 3] * static_cast<float>(random() % 256) / 255.0f;
        }
    }
    bench::PhaseTimes straight;
    bench::TimePhases(
        state, straight,
        [&] {
            ofx.host.connectSource(ofx.source, kOfxImageUnPreMultiplied);
            ofx.host.render(0.0, {0, 0, width, height});
        },
        [&] {
            ofx.host.connectSource(ofx.source, kOfxImagePreMultiplied);
            ofx.host.render(0.0, {0, 0, width, height});
        });
    state.counters["x_straight"] = straight.ratio();
}

void Frames(benchmark::internal::Benchmark* b) {
    b->Args({1920, 1080, 0})
        ->Args({3840, 2160, 0})
        ->Args({3840, 2160, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

BENCHMARK_CAPTURE(OfxRender, UniformRandom, kUniformRandom, 0)->Apply(Frames);
BENCHMARK_CAPTURE(OfxRender, SquaredRandom, kSquaredRandom, 1)->Apply(Frames);
BENCHMARK_CAPTURE(OfxRender, UniformAnimation, kUniformAnimation, 2)->Apply(Frames);
BENCHMARK_CAPTURE(OfxRender, SquaredAnimation, kSquaredAnimation, 3)->Apply(Frames);
BENCHMARK(OfxPremultiplied)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(OfxTiles)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
} // namespace speklor
