// The effect instance: values as the host hands them, and renders from many threads
// through one loaded module.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "effect/ParamIndex.h"
#include "standin/HostError.h"
#include "tests/support/AmountPercent.h"
#include "tests/support/ModuleFixture.h"

namespace speklor::standin {
namespace {

using test::HostedEffect;

// Runs the two setup commands in the order the effect needs, global setup first and then the
// parameter declarations, so callers get an effect whose controls exist. The checks are EXPECT
// because ASSERT can only be used in a function that returns void.
HostedEffect Declared(Registration registration) {
    HostedEffect e(registration);
    EXPECT_EQ(e.effect->globalSetup().code, kNoError);
    EXPECT_EQ(e.effect->paramsSetup().code, kNoError);
    return e;
}

TEST(Effect, ValuesReachTheParameterList) {
    HostedEffect e = Declared(Registration::Current);
    e.effect->setPopup(kParamNoise, 4);
    e.effect->setFloatSlider(kParamAmount, 12.5);
    e.effect->setPopup(kParamOriginalAlpha, 3);
    e.effect->setPopup(kParamOverflow, 1);
    // A negative angle shows that the sign survives the trip into the record.
    e.effect->setAngle(kParamSeedOrPhase, -0x5A0000);
    // 256 has a zero low byte, so a value narrowed to one byte on the way would arrive as 0.
    e.effect->setCheckbox(kParamCycleNoise, 256);
    e.effect->setSlider(kParamCycleRevolutions, 7);
    // Each of these commands asks for its own records, so the values must reach all three, not
    // just the first one built.
    for (std::uint32_t command : {11u, 13u, 14u}) {
        SCOPED_TRACE("command " + std::to_string(command));
        const auto records = e.effect->records(command);
        const auto& p = records->paramRecords;
        // These two are ASSERT because the lines below index both lists, and a short list would be
        // read past its end.
        ASSERT_EQ(p.size(), 10u);
        ASSERT_EQ(records->params.size(), 10u);
        // The pointer list must refer to the record itself and not to a copy, so both views show
        // the same values.
        EXPECT_EQ(records->params[kParamNoise], &p[kParamNoise]);
        EXPECT_EQ(p[kParamNoise].u.popup.value, 4);
        EXPECT_STREQ(p[kParamNoise].u.popup.choices,
                     "Uniform Random|Squared Random|(-|Uniform Animation|Squared Animation");
        EXPECT_EQ(p[kParamAmount].u.floatSlider.value, 12.5);
        EXPECT_EQ(p[kParamOriginalAlpha].u.popup.value, 3);
        EXPECT_EQ(p[kParamOverflow].u.popup.value, 1);
        EXPECT_EQ(p[kParamSeedOrPhase].u.angle.value, -0x5A0000);
        EXPECT_EQ(p[kParamCycleNoise].u.checkbox.value, 256);
        EXPECT_STREQ(p[kParamCycleNoise].u.checkbox.label, "Cycle Noise");
        EXPECT_EQ(p[kParamCycleRevolutions].u.slider.value, 7);
        EXPECT_EQ(p[kParamCycleRevolutions].id, 8);
    }
    // The setup commands get no list.
    EXPECT_EQ(e.effect->records(4)->paramRecords[kParamNoise].id, 0);
}

// The order matters: setPopup and render are tried before any setup has run, and the remaining
// cases need the parameters declared.
TEST(Effect, MisuseIsAnError) {
    HostedEffect e(Registration::Current);
    EXPECT_THROW(e.effect->setPopup(kParamNoise, 1), HostError);
    EXPECT_TRUE(e.effect->records(13)->params.empty()) << "a list before any declaration";
    LayerImage image{};
    EXPECT_THROW(e.effect->render(image, image), HostError);
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
    auto values = e.effect->controls();
    // The declared list has ten records, so 10 is one past the end. 0 lies inside the list but has
    // no control that a caller may set.
    EXPECT_THROW(values.at(10), HostError);
    EXPECT_THROW(values.at(0), HostError);
    // A value of another kind than declared.
    EXPECT_THROW(values.setSlider(kParamAmount, 2), HostError)
        << "the current Amount is a float slider";
    // controls() leaves out index 0, so parameter n sits at n - 1. Changing the kind here makes a
    // setter that matched the declaration fail.
    values.controls()[kParamNoise - 1].def.kind = ParamKind::Angle;
    EXPECT_THROW(values.setPopup(kParamNoise, 2), HostError);
    // A list the module does not serve: no such entry point.
    RegistrationRecord stray;
    // ModuleLibrary finds no PluginMain in the built module, so the constructor itself must throw,
    // before any command is sent.
    stray.entryName = "PluginMain";
    Host host;
    EXPECT_THROW(Effect(host, test::BuiltModule(), stray), HostError);
}

// A host that runs out of memory halfway answers the module with the out-of-memory
// code; every command comes back instead of ending the process.
TEST(Effect, HostOutOfMemoryReachesTheModuleAsACode) {
    HostedEffect e(Registration::Legacy);
    // A reference to the host's own switch, so each flip below applies to the next command without
    // rebuilding the host.
    bool& outOfMemory = e.host->faults().outOfMemory;
    outOfMemory = true;
    EXPECT_EQ(e.effect->globalSetup().code, kOutOfMemory);
    // Each failed setup is repeated with memory back on the same effect: a failure must not leave
    // it unable to start.
    outOfMemory = false;
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    outOfMemory = true;
    EXPECT_EQ(e.effect->paramsSetup().code, kOutOfMemory);
    outOfMemory = false;
    ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
    outOfMemory = true;
    EXPECT_EQ(e.effect->controlsRefresh().code, kNoError);
    // No control was set, so Amount is still 0 and render goes through the host's copy, which is
    // the call that fails. An empty image is enough because no pixels are compared.
    LayerImage image{};
    EXPECT_EQ(e.effect->render(image, image), kOutOfMemory) << "the zero Amount's copy";
    outOfMemory = false;
}

TEST(Effect, DestructorSetsTheModuleDown) {
    // The host is declared outside the block so that it outlives the effect and its counts can
    // still be read after the destructor has run.
    Host host;
    {
        Effect effect(host, test::BuiltModule(), Registration::Legacy);
        ASSERT_EQ(effect.globalSetup().code, kNoError);
        // Global setup leaves one string table and one handle with the host. Nothing here asks for
        // their release, so the zeros below come from the destructor alone.
        EXPECT_EQ(host.strings().registeredCount(), 1u);
        EXPECT_EQ(host.handles().liveCount(), 1u);
    }
    EXPECT_EQ(host.strings().registeredCount(), 0u);
    EXPECT_EQ(host.handles().liveCount(), 0u);
}

// An image whose pixels differ, alpha included.
std::vector<std::uint8_t> Pattern(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    // i * 7 alone repeats every 256 bytes; the i / 13 term breaks that period. Byte 0 is 0, while
    // byte 256 is 1792 + 19 = 1811, which narrows to 19.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 7 + i / 13);
    return pixels;
}

// The view owns nothing: the vector must outlive it and must not be resized while it is in use.
// Rows run top-down without padding.
LayerImage View(std::vector<std::uint8_t>& pixels, std::int32_t width, std::int32_t height) {
    LayerImage image{};
    image.data = pixels.data();
    image.rowBytes = width * 4;
    image.width = width;
    image.height = height;
    return image;
}

// Every thread renders the same frames through one Effect; each must come out as
// the single-threaded render did, and the zero Amount's host copy must reach the
// right host from every thread.
TEST(Effect, RendersFromManyThreadsAtOnce) {
    constexpr std::int32_t kWidth = 37, kHeight = 11;
    constexpr int kThreads = 8, kRounds = 12;
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        HostedEffect e = Declared(registration);
        std::vector<std::uint8_t> input = Pattern(kWidth, kHeight);
        const LayerImage source = View(input, kWidth, kHeight);

        std::vector<ControlSet> settings;
        // 3 is left out because the third entry of the popup's choices is "(-", which stands
        // between the two Random and the two Animation choices.
        for (std::int32_t noise : {1, 2, 4, 5}) {
            ControlSet values = e.effect->controls();
            values.setPopup(kParamNoise, noise);
            // Both registrations pass through here, and a setter that does not match the declared
            // kind throws, so Amount goes through the helper.
            test::SetAmountPercent(values, 40);
            values.setAngle(kParamSeedOrPhase, noise * 0x123456);
            settings.push_back(values);
        }
        settings.push_back(e.effect->controls()); // Amount 0: the host copies

        std::vector<std::vector<std::uint8_t>> expected;
        for (const ControlSet& values : settings) {
            std::vector<std::uint8_t> out(input.size(), 0);
            LayerImage target = View(out, kWidth, kHeight);
            // The settings travel with the call, so the threads below can render different ones
            // without changing the effect they share.
            ASSERT_EQ(e.effect->render(source, target, values), kNoError);
            expected.push_back(out);
        }
        // Checks the reference itself first: with Amount 0 the output must equal the input byte
        // for byte.
        EXPECT_EQ(expected.back(), input);
        // Drops the copy logged by the reference render; otherwise the count at the end would be
        // one too high.
        e.host->clearCalls();

        // The threads only count, and the verdict is given once, after they have joined.
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it; everything else is
            // shared by reference and lives until the joins.
            threads.emplace_back([&, t] {
                for (int round = 0; round < kRounds; ++round) {
                    // Each thread starts at another point of the five settings, so different ones
                    // run side by side. Thread 3 in round 1 gets (3 + 1) % 5 = 4, the copy.
                    const std::size_t which = static_cast<std::size_t>(t + round) % settings.size();
                    std::vector<std::uint8_t> out(input.size(), 0);
                    LayerImage target = View(out, kWidth, kHeight);
                    if (e.effect->render(source, target, settings[which]) != kNoError ||
                        out != expected[which])
                        ++mismatches;
                }
            });
        }
        // Joining comes before the counter and the call log are read, and before the captured
        // locals go away.
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(mismatches.load(), 0);
        std::size_t copies = 0;
        // Replays the threads' choice of setting to count the renders that had to copy: 18 of the
        // 96.
        for (int t = 0; t < kThreads; ++t)
            for (int round = 0; round < kRounds; ++round)
                copies +=
                    static_cast<std::size_t>(t + round) % settings.size() == settings.size() - 1;
        EXPECT_EQ(e.host->calls("copyImage").size(), copies);
    }
}

} // namespace
} // namespace speklor::standin
