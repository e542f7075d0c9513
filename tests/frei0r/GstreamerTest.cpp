// gst-launch-1.0 (GStreamer 1.22) runs the filter as the element
// frei0r-filter-speklor, properties named after the parameters (lower case, "-" for
// spaces), doubles limited to 0..1, time in seconds. The registry lives in the test's
// own folder so a stale one never hides the plugin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/frei0r/HostCases.h"
#include "tests/frei0r/HostProgram.h"

namespace speklor::test {
namespace {

// gst-launch-1.0 parses its arguments as one pipeline text: a value with a space is
// quoted inside the argument.
std::string Quoted(const char* text) {
    return std::string("\"") + text + "\"";
}

HostRun Gstreamer(const ScratchFolder& folder, int width, int height,
                  const std::vector<std::string>& properties) {
    std::vector<std::string> argv{SPEKLOR_GST_LAUNCH,
                                  "-q",
                                  "filesrc",
                                  "location=in.rgba",
                                  "!",
                                  "rawvideoparse",
                                  "width=" + std::to_string(width),
                                  "height=" + std::to_string(height),
                                  "format=rgba",
                                  "framerate=" + std::to_string(kFramesPerSecond) + "/1",
                                  "!",
                                  "frei0r-filter-speklor"};
    argv.insert(argv.end(), properties.begin(), properties.end());
    for (const char* a : {"!", "filesink", "location=out.rgba"})
        argv.emplace_back(a);
    return RunHost(argv, folder, {"GST_REGISTRY=" + (folder / "registry.bin").string()});
}

TEST(Gstreamer, EveryCaseEqualsTheModule) {
    constexpr int kWidth = 97, kHeight = 61;
    const std::size_t frameBytes = std::size_t{kWidth} * kHeight * 4;
    ScratchFolder folder;
    const Rgba clip = RandomRgba(frameBytes * kHostFrames, 97);
    WriteFile(folder / "in.rgba", clip);
    for (const HostCase& c : kHostCases) {
        if (!(c.hosts & kGstreamer))
            continue;
        SCOPED_TRACE(c.name);
        const HostRun run = Gstreamer(
            folder, kWidth, kHeight,
            {"noise=" + Quoted(c.noise), "amount=" + HostNumber(c.amount),
             "original-alpha=" + Quoted(c.originalAlpha), "overflow=" + Quoted(c.overflow),
             "angle=" + HostNumber(c.angle), "speed=" + HostNumber(c.speed),
             std::string("cycle-noise=") + (c.cycle ? "true" : "false"),
             "cycle-revolutions=" + HostNumber(c.cycleRevolutions)});
        ExpectModuleFrames(run, folder / "out.rgba", clip, kWidth, kHeight, c);
    }
}

TEST(Gstreamer, DefaultsAndDashedNames) {
    // Unset properties keep the plugin's defaults: Amount 0.5, Clamp, Wrap Back.
    constexpr int kWidth = 1, kHeight = 1;
    ScratchFolder folder;
    const Rgba clip = RandomRgba(4 * 3, 1);
    WriteFile(folder / "in.rgba", clip);
    const HostRun run =
        Gstreamer(folder, kWidth, kHeight, {"noise=squared-animation", "angle=0.25"});
    ASSERT_EQ(run.status, 0) << run.output;
    const Rgba out = ReadFile(folder / "out.rgba");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FrameOf(out, 4, k),
                  ModuleRender(FrameOf(clip, 4, k), 1, 1, {5, 50, 2, 2, 5898240, false, 1}))
            << "frame " << k;
    }
}

} // namespace
} // namespace speklor::test
