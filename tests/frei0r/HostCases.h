// The parameter sets every real host renders, with the module's controls worked out
// by hand for each of five frames at 25 frames per second. Between them they take
// every noise type, alpha mode and overflow mode, a Speed above 0 and cycling, an
// Amount above 1, the dashed and capitalised spellings and a choice that is none.
// Speed is in turns per second (a thousandth of it per millisecond for ffmpeg). GStreamer
// takes doubles in 0..1 alone, so the rows beyond that are for ffmpeg and melt.
#pragma once

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/frei0r/HostProgram.h"
#include "tests/support/ModuleRender.h"

namespace speklor::test {

inline constexpr int kHostFrames = 5;
inline constexpr int kFramesPerSecond = 25;

enum HostProgramBit : unsigned { kFfmpeg = 1, kMelt = 2, kGstreamer = 4 };
inline constexpr unsigned kEveryHost = kFfmpeg | kMelt | kGstreamer;

// What the filter reports of a choice that is none, once however often the host sets it.
inline constexpr char kBadOverflowReport[] =
    "speklor: Overflow \"bounce\" is not a choice (Clip, Wrap Back or Wrap, in any case, "
    "dashes or spaces); keeping wrap back\n";

struct HostCase {
    const char* name;
    // As the hosts take them.
    const char* noise;
    double amount;
    const char* originalAlpha;
    const char* overflow;
    double angle;
    double speed; // turns per second
    bool cycle;
    double cycleRevolutions;
    // The module's controls; the angle word of frame k is angles[k].
    ModuleControls module;
    std::array<std::int32_t, kHostFrames> angles;
    const char* report = nullptr; // the filter's one line, or nothing said
    unsigned hosts = kEveryHost;
};

inline constexpr HostCase kHostCases[] = {
    // 23592960 * 0.1 = 2359296 on every frame.
    {"static",
     "uniform random",
     0.5,
     "add",
     "clip",
     0.1,
     0,
     false,
     1.0 / 88,
     {1, 50, 1, 1, 0, false, 1},
     {2359296, 2359296, 2359296, 2359296, 2359296}},
    // 23592960 * (0.95 + 0.02 k): 22413312, 22885171.2, 23357030.4, 23828889.6, 24300748.8,
    // the last two past one turn and so reduced by 23592960: grain that changes every
    // frame and loops every second.
    {"grain_cycling",
     "squared random",
     0.8,
     "clamp",
     "wrap back",
     0.95,
     0.5,
     true,
     1.0 / 88,
     {2, 80, 2, 2, 0, true, 1},
     {22413312, 22885171, 23357030, 235930, 707789}},
    // 23592960 * (0.125 + 0.02 k): 2949120, 3420979.2, 3892838.4, 4364697.6, 4836556.8.
    {"phase_moving",
     "uniform animation",
     0.3,
     "scale",
     "wrap",
     0.125,
     0.5,
     false,
     1.0 / 88,
     {4, 30, 3, 3, 0, false, 1},
     {2949120, 3420979, 3892838, 4364698, 4836557}},
    // 23592960 * (0.9 + 0.01 k): 21233664, 21469593.6, 21705523.2, 21941452.8, 22177382.4,
    // inside a cycle of 3 turns.
    {"phase_cycling",
     "squared animation",
     1.0,
     "edges",
     "clip",
     0.9,
     0.25,
     true,
     3.0 / 88,
     {5, 100, 4, 1, 0, true, 3},
     {21233664, 21469594, 21705523, 21941453, 22177382}},
    // 23592960 * 0.04 k: 943718.4 a frame, when ffmpeg's milliseconds arrive as such
    // (as seconds, 943.7).
    {"one_turn_a_second",
     "uniform animation",
     0.7,
     "add",
     "clip",
     0,
     1,
     false,
     1.0 / 88,
     {4, 70, 1, 1, 0, false, 1},
     {0, 943718, 1887437, 2831155, 3774874}},
    // 1.5 is 150 %; 0.5 turns is 11796480.
    {"amount_above_one_dashed",
     "uniform-random",
     1.5,
     "add",
     "wrap-back",
     0.5,
     0,
     false,
     1.0 / 88,
     {1, 150, 1, 2, 0, false, 1},
     {11796480, 11796480, 11796480, 11796480, 11796480},
     nullptr,
     kFfmpeg | kMelt},
    // The Overflow that is none leaves the default, Wrap Back.
    {"bad_overflow_reported_once",
     "Squared Random",
     1.5,
     "Add",
     "bounce",
     0.5,
     0,
     false,
     1.0 / 88,
     {2, 150, 1, 2, 0, false, 1},
     {11796480, 11796480, 11796480, 11796480, 11796480},
     kBadOverflowReport,
     kFfmpeg | kMelt},
};

// The module's controls for frame `k` of a case.
inline ModuleControls FrameControls(const HostCase& c, int k) {
    ModuleControls m = c.module;
    m.angle = c.angles[k];
    return m;
}

// What every host test checks of a run of case `c`: the host succeeded, the filter
// said what the case expects of it and nothing more, and each frame written to
// `output` is the module's render of the frame the host handed the filter (from `given`).
inline void ExpectModuleFrames(const HostRun& run, const std::filesystem::path& output,
                               const Rgba& given, int width, int height, const HostCase& c) {
    ASSERT_EQ(run.status, 0) << run.output;
    if (c.report == nullptr) {
        EXPECT_EQ(run.output.find("speklor:"), std::string::npos) << run.output;
    } else {
        EXPECT_NE(run.output.find(c.report), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("speklor:"), run.output.rfind("speklor:")) << run.output;
    }
    const std::size_t frameBytes = std::size_t(width) * height * 4;
    const Rgba out = ReadFile(output);
    ASSERT_EQ(out.size(), given.size());
    for (int k = 0; k < kHostFrames; ++k) {
        EXPECT_EQ(FrameOf(out, frameBytes, k),
                  ModuleRender(FrameOf(given, frameBytes, k), width, height, FrameControls(c, k)))
            << "frame " << k;
    }
}

} // namespace speklor::test
