// ffmpeg 5.1 runs the filter: `-vf frei0r=filter_name=speklor:filter_params=...`,
// parameters in index order with "|" between them, time in milliseconds. ffmpeg
// pads frame rows to 64 bytes and frei0r has no row stride, so only widths that are
// a multiple of 16 come through tight: these tests use such widths, and pin the
// padding so that a change in ffmpeg shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frei0r/HostCases.h"
#include "tests/frei0r/HostProgram.h"

namespace speklor::test {
namespace {

// Speed is per millisecond in ffmpeg.
std::string FilterParams(const HostCase& c) {
    return std::string(c.noise) + "|" + HostNumber(c.amount) + "|" + c.originalAlpha + "|" +
           c.overflow + "|" + HostNumber(c.angle) + "|" + HostNumber(c.speed / 1000) + "|" +
           (c.cycle ? "y" : "n") + "|" + HostNumber(c.cycleRevolutions);
}

HostRun Ffmpeg(const ScratchFolder& folder, int width, int height, const std::string& filters) {
    std::vector<std::string> argv = {SPEKLOR_FFMPEG, "-nostdin", "-v", "error", "-y"};
    for (std::string& argument : RawRgbaInput(width, height, kFramesPerSecond, "in.rgba"))
        argv.push_back(argument);
    for (const char* argument :
         {"-vf", filters.c_str(), "-f", "rawvideo", "-pix_fmt", "rgba", "out.rgba"})
        argv.push_back(argument);
    return RunHost(argv, folder);
}

TEST(Ffmpeg, EveryCaseEqualsTheModule) {
    constexpr int kWidth = 48, kHeight = 37;
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4;
    for (const HostCase& c : kHostCases) {
        if (!(c.hosts & kFfmpeg))
            continue;
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const Rgba clip = RandomRgba(frameBytes * kHostFrames, 101);
        WriteFile(folder / "in.rgba", clip);
        const HostRun run = Ffmpeg(folder, kWidth, kHeight,
                                   "frei0r=filter_name=speklor:filter_params=" + FilterParams(c));
        ExpectModuleFrames(run, folder / "out.rgba", clip, kWidth, kHeight, c);
    }
}

TEST(Ffmpeg, UltraHdFrame) {
    constexpr int kWidth = 3840, kHeight = 2160;
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4;
    ScratchFolder folder;
    const Rgba frame = RandomRgba(frameBytes, 2160);
    WriteFile(folder / "in.rgba", frame);
    const HostRun run = Ffmpeg(
        folder, kWidth, kHeight,
        "frei0r=filter_name=speklor:filter_params=squared animation|0.6|edges|wrap back|0.125");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(ReadFile(folder / "out.rgba") ==
                ModuleRender(frame, kWidth, kHeight, {5, 60, 4, 2, 2949120, false, 1}));
}

TEST(Ffmpeg, RowsArePaddedTo64BytesAndPadThenCropIsTheWorkaround) {
    constexpr int kWidth = 100, kHeight = 7,
                  kPadded = 112; // 400 bytes a row; 448 is the next multiple of 64
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4;
    const ModuleControls controls{1, 50, 1, 1, 0, false, 1};
    ScratchFolder folder;
    const Rgba frame = RandomRgba(frameBytes, 100);
    WriteFile(folder / "in.rgba", frame);

    // Straight through, the filter sees a sheared frame.
    HostRun run = Ffmpeg(folder, kWidth, kHeight,
                         "frei0r=filter_name=speklor:filter_params=uniform random|0.5|add|clip");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(ReadFile(folder / "out.rgba"), ModuleRender(frame, kWidth, kHeight, controls))
        << "ffmpeg handed a 100-pixel row tight: the README's row rule needs a look";

    // Padded to 112 pixels (transparent black on the right), filtered, cropped back:
    // the module's render of the padded frame, cropped.
    run = Ffmpeg(folder, kWidth, kHeight,
                 "pad=112:ih:0:0:black@0,frei0r=filter_name=speklor:filter_params=uniform "
                 "random|0.5|add|clip,"
                 "crop=100:ih:0:0");
    ASSERT_EQ(run.status, 0) << run.output;
    Rgba padded(std::size_t{kPadded} * kHeight * 4, 0);
    for (int y = 0; y < kHeight; ++y) {
        std::copy_n(frame.begin() + y * kWidth * 4, kWidth * 4, padded.begin() + y * kPadded * 4);
    }
    const Rgba rendered = ModuleRender(padded, kPadded, kHeight, controls);
    Rgba cropped(frameBytes);
    for (int y = 0; y < kHeight; ++y) {
        std::copy_n(rendered.begin() + y * kPadded * 4, kWidth * 4,
                    cropped.begin() + y * kWidth * 4);
    }
    EXPECT_EQ(ReadFile(folder / "out.rgba"), cropped);
}

} // namespace
} // namespace speklor::test
