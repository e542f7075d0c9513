// Many threads render different frames through one loaded module and one effect
// instance at once, as the command-line program does; every frame must equal the
// same frame rendered alone. Built under ThreadSanitizer (tsan preset) this also
// shows that the module shares nothing between calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"
#include "tests/support/AmountPercent.h"

namespace speklor::standin {
namespace {

constexpr int kWidth = 61; // odd, so vector remainders are exercised
constexpr int kHeight = 23;
constexpr int kFrames = 48;

struct Frame {
    std::vector<std::uint8_t> pixels;
    LayerImage image{};

    Frame() : pixels(std::size_t{kWidth} * kHeight * kBytesPerPixel) {
        image.data = pixels.data();
        image.rowBytes = kWidth * kBytesPerPixel;
        image.width = kWidth;
        image.height = kHeight;
    }
};

Frame SourceImage() {
    Frame source;
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        source.pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return source;
}

// Frame f: every noise type, every alpha and overflow mode, an angle of its own.
ControlSet FrameValues(const Effect& effect, int f) {
    static constexpr std::int32_t kNoiseTypes[] = {1, 2, 4, 5};
    ControlSet values = effect.controls();
    values.setPopup(kParamNoise, kNoiseTypes[f % 4]);
    test::SetAmountPercent(values, 10.0 + f);
    values.setPopup(kParamOriginalAlpha, 1 + f / 4 % 4);
    values.setPopup(kParamOverflow, 1 + f % 3);
    values.setAngle(kParamSeedOrPhase, f * 7 * 65536 - 100 * 65536);
    values.setCheckbox(kParamCycleNoise, f % 2);
    values.setSlider(kParamCycleRevolutions, 1 + f % 3);
    return values;
}

class ParallelRender : public ::testing::TestWithParam<Registration> {};

TEST_P(ParallelRender, FramesRenderedAtOnceEqualFramesRenderedAlone) {
    ModuleLibrary module(SPEKLOR_MODULE_PATH);
    Host host;
    Effect effect(host, module, GetParam());
    ASSERT_EQ(effect.globalSetup().code, kNoError);
    ASSERT_EQ(effect.paramsSetup().code, kNoError);

    const Frame source = SourceImage();
    std::vector<Frame> serial(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        ASSERT_EQ(effect.render(source.image, serial[f].image, FrameValues(effect, f)), kNoError);
    }

    std::vector<Frame> parallel(kFrames);
    std::vector<ErrorCode> results(kFrames, -1);
    std::vector<std::thread> threads;
    constexpr int kThreads = 8;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int f = t; f < kFrames; f += kThreads) {
                results[f] = effect.render(source.image, parallel[f].image, FrameValues(effect, f));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (int f = 0; f < kFrames; ++f) {
        EXPECT_EQ(results[f], kNoError) << "frame " << f;
        EXPECT_EQ(parallel[f].pixels, serial[f].pixels) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(BothRegistrations, ParallelRender,
                         ::testing::Values(Registration::Legacy, Registration::Current),
                         [](const auto& info) {
                             return info.param == Registration::Legacy ? "Legacy" : "Current";
                         });

} // namespace
} // namespace speklor::standin
