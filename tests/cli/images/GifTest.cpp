// Animated GIF timing and size: frame delays that add up to the asked rate, checked
// with ffprobe, which plays delays as browsers do; rates no viewer plays refused; the
// frames shrunk to --gif-size; the block walk that sets the delays safe on any bytes.
#include <gtest/gtest.h>

#include <OpenImageIO/filesystem.h>
#include <OpenImageIO/imageio.h>

#include <cstdio>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "cli/images/Gif.h"
#include "tests/cli/ImageFixtures.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

// The expected delays are the gaps between frame end times, each rounded to the nearest hundredth,
// so rounding never piles up. At 24 a second the ends lie at 4.17, 8.33, 12.5, 16.67, 20.83 and
// 25, which round to 4, 8, 13, 17, 21 and 25: the gaps are 4, 4, 5, 4, 4, 4.
TEST(GifFrameDelays, AddUpToTheRateAndStayWithinAHundredthOfIt) {
    EXPECT_EQ(cli::GifFrameDelays(6, 24), (std::vector<int>{4, 4, 5, 4, 4, 4}));
    EXPECT_EQ(cli::GifFrameDelays(3, 30), (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(cli::GifFrameDelays(3, 50), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(cli::GifFrameDelays(2, 1), (std::vector<int>{100, 100}));
    EXPECT_TRUE(cli::GifFrameDelays(0, 24).empty());
    for (int rate = 1; rate <= cli::kGifMostFramesPerSecond; ++rate) {
        SCOPED_TRACE(rate);
        // Two seconds' worth, and one frame more: the sum is the nearest hundredth.
        for (const std::size_t frames :
             {static_cast<std::size_t>(2 * rate), static_cast<std::size_t>(2 * rate + 1)}) {
            // A count of twice the rate must come to exactly 200; one frame more leaves a
            // remainder that has to be rounded, as 61 frames at 30 do: 203.33 becomes 203.
            const std::vector<int> delays = cli::GifFrameDelays(frames, rate);
            const long long sum = std::accumulate(delays.begin(), delays.end(), 0LL);
            // 100 * frames / rate rounded half up without floating point: for 49 frames at 24,
            // (9800 + 24) / 48 gives 204, the nearest to 204.17.
            EXPECT_EQ(sum, (200LL * static_cast<long long>(frames) + rate) / (2LL * rate));
            for (const int d : delays) {
                // The bounds are 100 / rate rounded down and up: 4 and 5 at 24 a second, 2 and 2
                // at 50. A right sum alone would not show one long delay making up for many short
                // ones.
                EXPECT_GE(d, 100 / rate);
                EXPECT_LE(d, (100 + rate - 1) / rate);
                EXPECT_GE(d, 2); // a viewer plays 0 and 1 as 10
            }
        }
    }
}

// A GIF of `frames` frames of 5 x 3 as the image library writes one.
std::vector<std::uint8_t> LibraryGif(int frames) {
    // Declared before the writer, so that it outlives the writer that holds a pointer to it.
    OIIO::Filesystem::IOVecOutput memory;
    auto out = OIIO::ImageOutput::create("gif");
    OIIO::ImageSpec spec(5, 3, 3, OIIO::TypeDesc::UINT8);
    spec.attribute("FramesPerSecond", OIIO::TypeRational, std::vector<int>{10, 1}.data());
    // The first open is told of all the frames at once, one spec each; the later frames are then
    // opened one by one with AppendSubimage.
    std::vector<OIIO::ImageSpec> specs(static_cast<std::size_t>(frames), spec);
    out->set_ioproxy(&memory);
    std::vector<std::uint8_t> rgb(5 * 3 * 3);
    bool ok = out->open("memory.gif", frames, specs.data());
    for (int i = 0; ok && i < frames; ++i) {
        // The cast wraps modulo 256. The step of 60 makes each frame differ from the one before
        // it.
        for (std::size_t b = 0; b < rgb.size(); ++b)
            rgb[b] = static_cast<std::uint8_t>(b * 17 + i * 60);
        ok = (i == 0 || out->open("memory.gif", spec, OIIO::ImageOutput::AppendSubimage)) &&
             out->write_image(OIIO::TypeDesc::UINT8, rgb.data());
    }
    // close() stands first so that it runs even after a failed write; the other way round, &&
    // would skip it.
    ok = out->close() && ok;
    out->set_ioproxy(nullptr);
    EXPECT_TRUE(ok) << out->geterror();
    return memory.buffer();
}

// The call must be all or nothing: either each frame's delay is set, or it returns false and the
// bytes stay as they were. Callers can then keep using the buffer after a refusal.
TEST(SetGifFrameDelays, SetsEachFrameAndRefusesAnythingElseUnchanged) {
    const std::vector<std::uint8_t> gif = LibraryGif(3);
    std::vector<std::uint8_t> set = gif;
    // A GIF delay is a 16-bit number, low byte first. 300 does not fit in one byte (0x2C, then
    // 0x01), so a version that sets just the low byte would not store it.
    ASSERT_TRUE(cli::SetGifFrameDelays(set, {7, 300, 2}));
    // Only the delays changed: the same size, and only the six bytes at their places.
    ASSERT_EQ(set.size(), gif.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < gif.size(); ++i)
        if (set[i] != gif[i])
            changed.push_back(i);
    // Three frames with two bytes each. Fewer may differ, since a byte that already held the
    // wanted value does not show up here.
    EXPECT_LE(changed.size(), 6u);

    // The wrong number of frames, and every cut-short or grown file, are refused.
    for (const std::vector<int>& delays : {std::vector<int>{7, 8}, std::vector<int>{7, 8, 9, 10}}) {
        std::vector<std::uint8_t> copy = gif;
        // One delay too few, then one too many. Comparing the bytes afterwards catches a walk that
        // writes delays as it goes and finds the wrong count only at the end.
        EXPECT_FALSE(cli::SetGifFrameDelays(copy, delays));
        EXPECT_EQ(copy, gif);
    }
    // Runs from the empty file to the one that lacks just its last byte, so the walk meets the end
    // of the data at each possible place.
    for (std::size_t length = 0; length < gif.size(); ++length) {
        std::vector<std::uint8_t> cut(gif.begin(),
                                      gif.begin() + static_cast<std::ptrdiff_t>(length));
        const std::vector<std::uint8_t> before = cut;
        EXPECT_FALSE(cli::SetGifFrameDelays(cut, {1, 2, 3})) << length;
        EXPECT_EQ(cut, before);
    }
    std::vector<std::uint8_t> grown = gif;
    grown.push_back(0);
    EXPECT_FALSE(cli::SetGifFrameDelays(grown, {1, 2, 3}));
    // Any byte changed: never a write outside the file (ASan watches), mostly refused.
    for (std::size_t i = 0; i < gif.size(); ++i) {
        // Values that mean something to a GIF block walk: 0x00 ends a chain of sub-blocks, 0x21
        // starts an extension, 0x2C starts an image, and 0xFF is the longest sub-block length,
        // which sends the walk furthest ahead.
        for (const std::uint8_t value :
             {std::uint8_t{0x00}, std::uint8_t{0x21}, std::uint8_t{0x2C}, std::uint8_t{0xFF}}) {
            std::vector<std::uint8_t> bent = gif;
            bent[i] = value;
            // The result is not checked, because some changes, such as one to a palette colour,
            // leave a well-formed file that may be accepted.
            cli::SetGifFrameDelays(bent, {1, 2, 3});
        }
    }
}

// What ffprobe reads: each frame's duration in hundredths and the whole in seconds.
struct Played {
    std::vector<int> frames;
    // Kept as the text ffprobe prints, such as 2.000000, so that it is compared exactly and not as
    // a floating-point number.
    std::string seconds;
};

// Returns empty fields when ffprobe cannot be started or prints nothing, which then fails the
// caller's comparison of the seconds.
Played Probe(const fs::path& gif) {
    Played played;
    const std::string command =
        "ffprobe -v error -show_entries packet=duration:format=duration -of csv=p=0 '" +
        gif.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return played;
    std::string text;
    char chunk[4096];
    // All output is gathered before it is split, since a chunk may end in the middle of a line.
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        text.append(chunk, n);
    pclose(pipe);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The two kinds of line are told apart by the decimal point: packet durations are whole
        // numbers, the duration of the file has a fraction.
        if (line.find('.') != std::string::npos) {
            played.seconds = line;
        } else if (!line.empty()) {
            played.frames.push_back(std::stoi(line));
        }
    }
    return played;
}

class GifOutput : public TestFolder {
  protected:
    void SetUp() override {
        TestFolder::SetUp();
        WriteFixture(at("still.png"), RandomPixels(24, 16, 4, 3));
    }
    // Each call writes the same loop.gif in the test's folder, so a caller must probe it before
    // rendering again.
    ProgramResult render(const std::string& frames, const std::vector<std::string>& more) const {
        std::vector<std::string> args{"render", "still.png", "loop.gif", "--frames",
                                      frames,   "--amount",  "50",       "--quiet"};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    }
};

TEST_F(GifOutput, PlaysAtTheAskedRate) {
    struct Case {
        const char* frames;
        std::vector<std::string> options;
        const char* seconds;
        std::vector<int> firstDelays;
    };
    const Case cases[] = {
        {"1-48", {"--fps", "24"}, "2.000000", {4, 4, 5, 4, 4, 4}},
        {"1-48", {}, "2.000000", {4, 4, 5, 4}}, // 24 is the default
        {"1-10", {"--fps", "50"}, "0.200000", {2, 2, 2}},
        {"1-30", {"--fps", "30"}, "1.000000", {3, 4, 3}},
        {"1-2", {"--fps", "1"}, "2.000000", {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_EQ(render(c.frames, c.options).status, 0);
        const Played played = Probe(at("loop.gif"));
        EXPECT_EQ(played.seconds, c.seconds);
        // Checked first because the range below would run past the end of a shorter vector.
        ASSERT_GE(played.frames.size(), c.firstDelays.size());
        // Just the opening delays are compared one by one; the total length checked above covers
        // the rest.
        EXPECT_EQ(std::vector<int>(played.frames.begin(),
                                   played.frames.begin() +
                                       static_cast<std::ptrdiff_t>(c.firstDelays.size())),
                  c.firstDelays);
    }
}

TEST_F(GifOutput, RefusesRatesNoViewerPlaysAndOptionsForOtherOutputs) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is matched as a part of stderr, so a row may give just its beginning, or the
    // option's name.
    const Case cases[] = {
        {{"render", "still.png", "loop.gif", "--frames", "1-4", "--fps", "60"},
         "--fps 60: a GIF plays 1 to 50 frames a second (its delays are whole hundredths of a "
         "second, and "
         "viewers play one below 2 as 10)"},
        {{"render", "still.png", "loop.gif", "--frames", "1-4", "--fps", "0"},
         "--fps 0: a GIF plays 1 to 50"},
        {{"render", "still.png", "out.png", "--fps", "24"},
         "--fps is for an animated GIF output, and 'out.png' is none: image files carry no frame "
         "rate"},
        {{"render", "still.png", "f.#.png", "--frames", "1-2", "--gif-size", "100"},
         "--gif-size is for an animated GIF output, and 'f.#.png' is none"},
        {{"render", "still.png", "loop.gif", "--frames", "1-2", "--gif-size", "7"}, "--gif-size"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first line break must be the last character. On empty output both sides would be
        // npos and agree, so it is the message check above that rules out silence.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err; // one line
        // A refused rate or option must be caught before an output file is created.
        EXPECT_FALSE(fs::exists(at("loop.gif")) || fs::exists(at("out.png")));
    }
}

TEST_F(GifOutput, FramesShrinkToTheGifSize) {
    WriteFixture(at("wide.png"), RandomPixels(700, 90, 4, 4));
    struct Case {
        std::vector<std::string> options;
        // The factor is the smallest whole one that fits the width: 700 / 6 is still 117, over
        // 100, so 7 is taken, and 90 / 7 = 12.86 gives a height of 13. A limit of 700 needs no
        // shrinking.
        int width, height;
    };
    // Shrunk by a whole factor: 2 for 640 (350 x 45), 7 for 100 (100 x 13).
    const Case cases[] = {
        {{}, 350, 45}, {{"--gif-size", "100"}, 100, 13}, {{"--gif-size", "700"}, 700, 90}};
    for (const Case& c : cases) {
        std::vector<std::string> args{"render", "wide.png", "loop.gif", "--frames",
                                      "1-2",    "--amount", "50"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(run(args).status, 0);
        auto in = OIIO::ImageInput::open(at("loop.gif").string());
        ASSERT_TRUE(in);
        EXPECT_EQ(in->spec().width, c.width);
        EXPECT_EQ(in->spec().height, c.height);
    }
}

} // namespace
} // namespace speklor::test
