// melt (MLT 7.12) runs the filter: `-filter frei0r.speklor 0=... 1=...`, parameters
// by index, time in seconds. melt decodes the clip itself, so the frames the filter
// is handed are what the same command writes without the filter; every output frame
// must be the module's render of that frame. melt calls f0r_update several times
// for one frame and sets every parameter before each call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frei0r/HostCases.h"
#include "tests/frei0r/HostProgram.h"

namespace speklor::test {
namespace {

// A clip of `frames` random frames, as a lossless RGBA file melt decodes, and a
// profile of its size so that melt does not scale it.
void MakeClip(const ScratchFolder& folder, int width, int height, int frames, std::uint64_t seed) {
    WriteFile(folder / "clip.rgba",
              RandomRgba(static_cast<std::size_t>(width) * height * 4 * frames, seed));
    std::vector<std::string> argv = {SPEKLOR_FFMPEG, "-nostdin", "-v", "error", "-y"};
    for (std::string& argument : RawRgbaInput(width, height, kFramesPerSecond, "clip.rgba"))
        argv.push_back(argument);
    for (const char* argument : {"-c:v", "ffv1", "-pix_fmt", "rgba", "clip.mkv"})
        argv.push_back(argument);
    const HostRun made = RunHost(argv, folder);
    ASSERT_EQ(made.status, 0) << made.output;
    WriteFile(folder / "profile",
              "description=speklor test\nframe_rate_num=" + std::to_string(kFramesPerSecond) +
                  "\nframe_rate_den=1\nwidth=" + std::to_string(width) +
                  "\nheight=" + std::to_string(height) +
                  "\nprogressive=1\nsample_aspect_num=1\nsample_aspect_den=1\ndisplay_aspect_num=" +
                  std::to_string(width) + "\ndisplay_aspect_den=" + std::to_string(height) +
                  "\ncolorspace=709\n");
}

// melt on the clip's first `frames` frames, with `filter` arguments (none: the
// frames as melt hands them on), written raw to `output`.
HostRun Melt(const ScratchFolder& folder, int frames, const std::vector<std::string>& filter,
             const std::string& output, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argv{SPEKLOR_MELT, "-quiet",   "-profile",
                                  "profile",    "clip.mkv", "out=" + std::to_string(frames - 1)};
    argv.insert(argv.end(), filter.begin(), filter.end());
    argv.insert(argv.end(), {"-consumer", "avformat:" + output, "f=rawvideo", "vcodec=rawvideo",
                             "pix_fmt=rgba"});
    return RunHost(argv, folder, environment);
}

std::vector<std::string> FilterArguments(const HostCase& c) {
    return {"-filter",
            "frei0r.speklor",
            std::string("0=") + c.noise,
            "1=" + HostNumber(c.amount),
            std::string("2=") + c.originalAlpha,
            std::string("3=") + c.overflow,
            "4=" + HostNumber(c.angle),
            "5=" + HostNumber(c.speed),
            std::string("6=") + (c.cycle ? "1" : "0"),
            "7=" + HostNumber(c.cycleRevolutions)};
}

TEST(Melt, EveryCaseEqualsTheModuleOnTheFramesMeltHandsOn) {
    constexpr int kWidth = 97, kHeight = 61;
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4;
    ScratchFolder folder;
    MakeClip(folder, kWidth, kHeight, kHostFrames, 61);
    const HostRun plain = Melt(folder, kHostFrames, {}, "given.rgba");
    ASSERT_EQ(plain.status, 0) << plain.output;
    const Rgba given = ReadFile(folder / "given.rgba");
    ASSERT_EQ(given.size(), frameBytes * kHostFrames);

    for (const HostCase& c : kHostCases) {
        if (!(c.hosts & kMelt))
            continue;
        SCOPED_TRACE(c.name);
        const HostRun run = Melt(folder, kHostFrames, FilterArguments(c), "out.rgba");
        ExpectModuleFrames(run, folder / "out.rgba", given, kWidth, kHeight, c);
    }
}

TEST(Melt, KeyframedDegreesAsKdenliveWritesThemArriveAsTyped) {
    // Kdenlive's Angle is Angle Degrees, keyframed in MLT's text: a keyframe on every
    // frame, each an angle typed with two decimals, and each frame's word the one
    // `speklor render --angle` gives for that number: 65536 * degrees, rounded.
    constexpr int kWidth = 19, kHeight = 7;
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4;
    ScratchFolder folder;
    MakeClip(folder, kWidth, kHeight, kHostFrames, 19);
    ASSERT_EQ(Melt(folder, kHostFrames, {}, "given.rgba").status, 0);
    const Rgba given = ReadFile(folder / "given.rgba");
    const HostRun run =
        Melt(folder, kHostFrames,
             {"-filter", "frei0r.speklor", "0=squared random", "1=0.7", "2=add", "3=wrap",
              "Angle Degrees=00:00:00.000=29.99;00:00:00.040=-0.01;"
              "00:00:00.080=3599.99;00:00:00.120=123.45;00:00:00.160=30"},
             "out.rgba");
    ASSERT_EQ(run.status, 0) << run.output;
    const Rgba out = ReadFile(folder / "out.rgba");
    ASSERT_EQ(out.size(), given.size());
    // 1965424.64, -655.36, 235928944.64, 8090419.2 and 1966080.
    const std::int32_t words[kHostFrames] = {1965425, -655, 235928945, 8090419, 1966080};
    for (int k = 0; k < kHostFrames; ++k) {
        EXPECT_EQ(FrameOf(out, frameBytes, k),
                  ModuleRender(FrameOf(given, frameBytes, k), kWidth, kHeight,
                               {2, 70, 1, 3, words[k], false, 1}))
            << "frame " << k;
    }
}

TEST(Melt, SlicedByThreadsEverySliceRepeatsTheFirstSlicesNoise) {
    // With `threads` set MLT builds the instance one slice high and runs f0r_update
    // once per slice, each slice as if it were the whole frame. MLT_SLICES_COUNT fixes
    // the count that threads=0 picks (else the number of cores): 64 rows in 8 slices.
    constexpr int kWidth = 97, kHeight = 64, kSlices = 8, kRows = kHeight / kSlices;
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4,
                      sliceBytes = frameBytes / kSlices;
    const ModuleControls controls{4, 60, 1, 1, 2949120, false, 1};
    ScratchFolder folder;
    MakeClip(folder, kWidth, kHeight, 1, 64);
    ASSERT_EQ(Melt(folder, 1, {}, "given.rgba").status, 0);
    const Rgba given = ReadFile(folder / "given.rgba");
    const HostRun run = Melt(folder, 1,
                             {"-filter", "frei0r.speklor", "0=uniform animation", "1=0.6", "2=add",
                              "3=clip", "4=0.125", "threads=0"},
                             "out.rgba", {"MLT_SLICES_COUNT=8"});
    ASSERT_EQ(run.status, 0) << run.output;
    const Rgba out = ReadFile(folder / "out.rgba");
    ASSERT_EQ(out.size(), frameBytes);

    EXPECT_NE(out, ModuleRender(given, kWidth, kHeight, controls))
        << "no banding: the README's word on threads is stale";
    for (int s = 0; s < kSlices; ++s) {
        EXPECT_EQ(FrameOf(out, sliceBytes, s),
                  ModuleRender(FrameOf(given, sliceBytes, s), kWidth, kRows, controls))
            << "slice " << s;
    }
}

} // namespace
} // namespace speklor::test
