// Windows of a frame against the whole frame: on every instruction set this CPU runs
// (the reference included) and in both alpha positions, windows rendered one by one
// into a frame must give the bytes of the reference's render of the whole frame at
// their pixels, and touch nothing else of the frame block (guards, padding, the
// frame's other pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "render/InstructionSets.h"
#include "render/RenderNoiseImage.h"
#include "render/RenderNoiseWindow.h"
#include "tests/render/fast/GuardedFrame.h"

namespace speklor {
namespace {

using test::FrameShape;
using test::GuardedFrame;

struct Rect {
    std::int32_t x, y, width, height;
};

constexpr std::int32_t kNoiseTypes[] = {kUniformRandom, kSquaredRandom, kUniformAnimation,
                                        kSquaredAnimation};

std::string Describe(const NoiseControls& c) {
    std::ostringstream text;
    text << "noise " << c.noiseType << ", amount " << c.amount << ", alpha mode " << c.alphaMode
         << ", overflow " << c.overflowMode << ", angle " << c.angle
         << (c.cycle ? ", cycling " : ", not cycling ") << c.revolutions;
    return text.str();
}

std::string Describe(const Rect& r) {
    std::ostringstream text;
    text << r.width << "x" << r.height << " at " << r.x << "," << r.y;
    return text.str();
}

// Controls as a host sends them: any angle, cycling on or off, every mode (and one
// outside the popups, which copies).
NoiseControls RandomControls(std::int32_t noiseType, std::mt19937& random) {
    auto pick = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    NoiseControls controls{};
    controls.noiseType = noiseType;
    controls.amount = std::uniform_real_distribution<float>(0.01f, 1.5f)(random);
    controls.alphaMode = pick(0, 12) == 0 ? 0 : pick(kAlphaAdd, kAlphaEdges);
    controls.overflowMode = pick(kOverflowClip, kOverflowWrap);
    controls.angle =
        static_cast<std::int32_t>(std::uniform_int_distribution<std::uint32_t>()(random));
    controls.cycle = pick(0, 1) == 1;
    controls.revolutions = pick(1, 88);
    return controls;
}

// One frame's source, the reference's render of it whole, and the block the windows
// are rendered into (the same random bytes the reference started from).
class Frame {
  public:
    Frame(const FrameShape& shape, const NoiseControls& controls, std::mt19937& random)
        : shape_(shape), controls_(controls), source_(shape, random), blank_(shape, random),
          expected_(blank_) {
        const InstructionSetInfo& reference = *InstructionSets()[0];
        EXPECT_EQ(RenderNoiseImage(controls, source_.source(), expected_.view(), reference),
                  RenderOutcome::Rendered);
    }

    // Renders `windows` on `set` into a copy of the blank block, in the order given;
    // `partial` is the block holding the expected bytes where those windows are and
    // the blank bytes elsewhere (the expected block itself when they tile the frame).
    void ExpectWindows(const InstructionSetInfo& set, const std::vector<Rect>& windows,
                       const GuardedFrame& partial, const std::string& what) const {
        GuardedFrame actual(blank_);
        for (const Rect& r : windows) {
            const ImageView output = Window(actual.view(), r);
            const SourceView from = Window(source_.source(), r);
            const FrameWindow window{r.x, r.y, shape_.width, shape_.height};
            ASSERT_EQ(RenderNoiseWindow(controls_, from, output, window, set),
                      RenderOutcome::Rendered)
                << set.name << ", " << Describe(r);
        }
        const std::ptrdiff_t at = actual.FirstDifference(partial);
        EXPECT_EQ(at, -1) << set.name << ", " << what << ", frame " << shape_.width << "x"
                          << shape_.height
                          << (shape_.alpha == AlphaPosition::Last ? " alpha last" : " alpha first")
                          << (shape_.bottomUp ? " bottom-up" : "") << ", " << Describe(controls_)
                          << (windows.size() == 1 ? ", window " + Describe(windows[0])
                                                  : std::string());
    }

    // The same windows rendered in place, each from and into the source's own pixels,
    // as hosts that hand one image for both do: the source block with every pixel the
    // whole frame's render.
    void ExpectWindowsInPlace(const InstructionSetInfo& set, const std::vector<Rect>& windows,
                              const std::string& what) const {
        GuardedFrame actual(source_);
        for (const Rect& r : windows) {
            const FrameWindow window{r.x, r.y, shape_.width, shape_.height};
            ASSERT_EQ(RenderNoiseWindow(controls_, Window(actual.source(), r),
                                        Window(actual.view(), r), window, set),
                      RenderOutcome::Rendered)
                << set.name << ", " << Describe(r);
        }
        GuardedFrame expected(source_);
        CopyPixels(expected_, expected, {0, 0, shape_.width, shape_.height});
        EXPECT_EQ(actual.FirstDifference(expected), -1)
            << set.name << ", " << what << " in place" << (shape_.bottomUp ? ", bottom-up" : "")
            << ", " << Describe(controls_);
    }

    // The blank block with the expected bytes copied in at `r`.
    GuardedFrame ExpectedAt(const Rect& r) const {
        GuardedFrame partial(blank_);
        CopyPixels(expected_, partial, r);
        return partial;
    }

    static void CopyPixels(const GuardedFrame& from, GuardedFrame& to, const Rect& r) {
        const ImageView into = Window(to.view(), r);
        const SourceView pixels = Window(from.source(), r);
        for (std::int32_t y = 0; y < r.height; ++y)
            std::memcpy(RowAddress(into, y), RowAddress(pixels, y),
                        static_cast<std::size_t>(r.width) * kPixelBytes);
    }

    const GuardedFrame& expected() const { return expected_; }

    template <class Byte>
    static BasicImageView<Byte> Window(const BasicImageView<Byte>& frame, const Rect& r) {
        return {RowAddress(frame, r.y) + static_cast<std::size_t>(r.x) * kPixelBytes,
                frame.rowBytes, r.width, r.height, frame.alpha};
    }

  private:
    FrameShape shape_;
    NoiseControls controls_;
    GuardedFrame source_;
    GuardedFrame blank_;
    GuardedFrame expected_;
};

// Cuts 0 .. size into pieces: at every position, or at random ones.
std::vector<std::int32_t> Cuts(std::int32_t size, std::int32_t step, bool randomCuts,
                               std::mt19937& random) {
    std::vector<std::int32_t> cuts = {0};
    while (cuts.back() < size) {
        const std::int32_t piece =
            randomCuts ? std::uniform_int_distribution<std::int32_t>(1, step)(random) : step;
        cuts.push_back(std::min(size, cuts.back() + piece));
    }
    return cuts;
}

// The tiles of a grid, in a random order: no tile may depend on another's having run.
std::vector<Rect> Tiling(const std::vector<std::int32_t>& columns,
                         const std::vector<std::int32_t>& rows, std::mt19937& random) {
    std::vector<Rect> tiles;
    for (std::size_t j = 0; j + 1 < rows.size(); ++j)
        for (std::size_t i = 0; i + 1 < columns.size(); ++i)
            tiles.push_back(
                {columns[i], rows[j], columns[i + 1] - columns[i], rows[j + 1] - rows[j]});
    std::shuffle(tiles.begin(), tiles.end(), random);
    return tiles;
}

struct TilingCase {
    const char* name;
    std::int32_t width, height;
    std::int32_t tileWidth, tileHeight; // the largest piece, with random cuts
    bool randomCuts;
    bool packed = false; // rows without padding, in the frame's own order
};

// Frames wider than two of the widest window any set walks, so rows end in every kind
// of remainder and jump gaps both shorter and longer than a window.
const TilingCase kTilings[] = {
    {"1-pixel tiles", 37, 7, 1, 1, false},
    {"single rows", 150, 9, 150, 1, false},
    {"single columns", 150, 5, 1, 5, false},
    {"64x64 tiles", 203, 141, 64, 64, false},
    {"random grid", 181, 67, 70, 20, true},
    {"random narrow grid", 150, 33, 9, 4, true},
    {"two halves", 1, 8, 1, 4, false},
    // A frame whose stores go past the caches: so do its tiles' (those on vector
    // boundaries), as the whole frame's do.
    {"512x512 tiles of a large frame", 2048, 2048, 512, 512, false, true},
    {"random tiles of a large frame", 2048, 2048, 700, 300, true, true},
};

std::vector<const InstructionSetInfo*> SetsOnThisCpu() {
    std::vector<const InstructionSetInfo*> sets;
    for (const InstructionSetInfo* set : InstructionSets())
        if (set->supported())
            sets.push_back(set);
    return sets;
}

TEST(RenderNoiseWindow, TilingsAssembleTheWholeFrame) {
    std::mt19937 random(20);
    for (const TilingCase& tiling : kTilings) {
        for (const AlphaPosition alpha : {AlphaPosition::First, AlphaPosition::Last}) {
            for (const std::int32_t type : kNoiseTypes) {
                FrameShape shape{tiling.width, tiling.height, 0, false, 0, alpha};
                if (!tiling.packed) {
                    shape.padding = std::uniform_int_distribution<int>(0, 1)(random) * 12;
                    shape.bottomUp = std::uniform_int_distribution<int>(0, 1)(random) == 1;
                }
                const Frame frame(shape, RandomControls(type, random), random);
                const std::vector<Rect> tiles = Tiling(
                    Cuts(tiling.width, tiling.tileWidth, tiling.randomCuts, random),
                    Cuts(tiling.height, tiling.tileHeight, tiling.randomCuts, random), random);
                for (const InstructionSetInfo* set : SetsOnThisCpu()) {
                    frame.ExpectWindows(*set, tiles, frame.expected(), tiling.name);
                    if (HasFailure())
                        return;
                }
            }
        }
    }
}

// One image for source and output, top-down and bottom-up, whole, as tiles and as
// single rows: every pixel is read before it is written, whichever way the rows run.
TEST(RenderNoiseWindow, InPlaceRendersGiveTheSameBytes) {
    std::mt19937 random(23);
    for (const bool bottomUp : {false, true}) {
        for (const AlphaPosition alpha : {AlphaPosition::First, AlphaPosition::Last}) {
            for (const std::int32_t type : kNoiseTypes) {
                const FrameShape shape{203, 141, 12, bottomUp, 0, alpha};
                const Frame frame(shape, RandomControls(type, random), random);
                const struct {
                    const char* what;
                    std::vector<Rect> windows;
                } cuts[] = {
                    {"whole frame", {{0, 0, 203, 141}}},
                    {"64x64 tiles",
                     Tiling(Cuts(203, 64, false, random), Cuts(141, 64, false, random), random)},
                    {"single rows", Tiling({0, 203}, Cuts(141, 1, false, random), random)},
                };
                for (const auto& cut : cuts) {
                    for (const InstructionSetInfo* set : SetsOnThisCpu()) {
                        frame.ExpectWindowsInPlace(*set, cut.windows, cut.what);
                        if (HasFailure())
                            return;
                    }
                }
            }
        }
    }
}

// Random rectangles, each alone in the frame, a third of their sides moved onto the
// frame's edge: the window's pixels are the whole frame's, everything else untouched.
TEST(RenderNoiseWindow, RandomWindowsTouchOnlyTheirPixels) {
    std::mt19937 random(21);
    for (const AlphaPosition alpha : {AlphaPosition::First, AlphaPosition::Last}) {
        for (const std::int32_t type : kNoiseTypes) {
            FrameShape shape{173, 41, 20, false, 3, alpha};
            shape.bottomUp = std::uniform_int_distribution<int>(0, 1)(random) == 1;
            const Frame frame(shape, RandomControls(type, random), random);
            for (int n = 0; n < 40; ++n) {
                auto span = [&](std::int32_t size, std::int32_t& from, std::int32_t& length) {
                    std::int32_t a =
                        std::uniform_int_distribution<std::int32_t>(0, size - 1)(random);
                    std::int32_t b =
                        std::uniform_int_distribution<std::int32_t>(0, size - 1)(random);
                    if (a > b)
                        std::swap(a, b);
                    if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
                        a = 0;
                    if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
                        b = size - 1;
                    from = a;
                    length = b - a + 1;
                };
                Rect r{};
                span(shape.width, r.x, r.width);
                span(shape.height, r.y, r.height);
                const GuardedFrame partial = frame.ExpectedAt(r);
                for (const InstructionSetInfo* set : SetsOnThisCpu()) {
                    frame.ExpectWindows(*set, {r}, partial, "random window");
                    if (HasFailure())
                        return;
                }
            }
        }
    }
}

// Far into a large frame the streams jump over billions of draws, past 2^32: the vector
// sets must agree with the reference there too (the jump itself is checked against
// stepping in StreamJumpTest).
TEST(RenderNoiseWindow, FarIntoALargeFrameEverySetAgrees) {
    std::mt19937 random(22);
    const FrameWindow windows[] = {{99'990, 69'997, 100'000, 70'000},
                                   {0, 46'341, 46'341, 46'344},
                                   {2'147'483'000, 1, 2'147'483'647, 4},
                                   // The far corner of the largest frame the sizes can
                                   // hold: its bytes, 2^64 and more, fit no 64-bit count.
                                   {2'147'483'637, 2'147'483'644, 2'147'483'647, 2'147'483'647}};
    for (const std::int32_t type : kNoiseTypes) {
        for (const FrameWindow& window : windows) {
            const NoiseControls controls = RandomControls(type, random);
            const FrameShape shape{std::min(10, window.frameWidth - window.x), 3, 0, false, 0};
            const GuardedFrame source(shape, random);
            const GuardedFrame blank(shape, random);
            GuardedFrame expected(blank);
            ASSERT_EQ(RenderNoiseWindow(controls, source.source(), expected.view(), window,
                                        *InstructionSets()[0]),
                      RenderOutcome::Rendered);
            for (const InstructionSetInfo* set : SetsOnThisCpu()) {
                GuardedFrame actual(blank);
                ASSERT_EQ(RenderNoiseWindow(controls, source.source(), actual.view(), window, *set),
                          RenderOutcome::Rendered);
                EXPECT_EQ(actual.FirstDifference(expected), -1)
                    << set->name << ", " << Describe(controls);
            }
        }
    }
}

// The whole frame as a window is the whole-frame render, on the dispatched set too.
TEST(RenderNoiseWindow, TheWholeFrameIsRenderNoiseImage) {
    std::mt19937 random(23);
    for (const std::int32_t type : kNoiseTypes) {
        const FrameShape shape{131, 5, 4, true, 1, AlphaPosition::Last};
        const NoiseControls controls = RandomControls(type, random);
        const GuardedFrame source(shape, random);
        const GuardedFrame blank(shape, random);
        GuardedFrame whole(blank), window(blank);
        ASSERT_EQ(RenderNoiseImage(controls, source.source(), whole.view()),
                  RenderOutcome::Rendered);
        ASSERT_EQ(RenderNoiseWindow(controls, source.source(), window.view(),
                                    {0, 0, shape.width, shape.height}),
                  RenderOutcome::Rendered);
        EXPECT_EQ(window.FirstDifference(whole), -1) << Describe(controls);
    }
}

// Windows that do not fit their frame are refused and write nothing; empty ones inside
// it write nothing and answer as a render does; a zero Amount is reported as for a
// whole frame.
TEST(RenderNoiseWindow, WindowsOutsideTheFrameOrEmptyWriteNothing) {
    struct Case {
        Rect output; // the view's size; x, y place it in the frame
        std::int32_t frameWidth, frameHeight;
        float amount;
        RenderOutcome outcome;
    };
    const Case cases[] = {
        {{-1, 0, 4, 2}, 10, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{0, -1, 4, 2}, 10, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{7, 0, 4, 2}, 10, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{0, 4, 4, 2}, 10, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{0, 0, 4, 2}, 3, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{0, 0, 4, 2}, -4, 2, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{0, 0, 4, 2}, 4, -2, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{INT32_MAX, 0, 4, 2}, INT32_MAX, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{INT32_MIN, INT32_MIN, 4, 2}, 10, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{7, 0, 4, 2}, 10, 5, 0.0f, RenderOutcome::WindowOutsideFrame},
        {{3, 1, 0, 2}, 10, 5, 0.5f, RenderOutcome::Rendered},
        {{3, 1, 4, -2}, 10, 5, 0.5f, RenderOutcome::Rendered},
        {{10, 5, 0, 0}, 10, 5, 0.5f, RenderOutcome::Rendered},
        {{0, 0, 0, 0}, 0, 0, 0.5f, RenderOutcome::Rendered},
        {{11, 0, 0, 1}, 10, 5, 0.5f, RenderOutcome::WindowOutsideFrame},
        {{3, 1, 4, 2}, 10, 5, 0.0f, RenderOutcome::NothingToAdd},
    };
    std::mt19937 random(24);
    for (const InstructionSetInfo* set : SetsOnThisCpu()) {
        for (const Case& c : cases) {
            for (const std::int32_t type : kNoiseTypes) {
                // A real 4x2 block whatever the view claims, so a stray write lands in it.
                const FrameShape shape{4, 2, 8, false, 0};
                const GuardedFrame source(shape, random);
                const GuardedFrame blank(shape, random);
                GuardedFrame actual(blank);
                ImageView output = actual.view();
                output.width = c.output.width;
                output.height = c.output.height;
                NoiseControls controls = RandomControls(type, random);
                controls.amount = c.amount;
                const FrameWindow window{c.output.x, c.output.y, c.frameWidth, c.frameHeight};
                EXPECT_EQ(RenderNoiseWindow(controls, source.source(), output, window, *set),
                          c.outcome)
                    << set->name << ", " << Describe(c.output) << " in " << c.frameWidth << "x"
                    << c.frameHeight;
                EXPECT_EQ(actual.FirstDifference(blank), -1)
                    << set->name << ", " << Describe(c.output);
            }
        }
    }
}

} // namespace
} // namespace speklor
