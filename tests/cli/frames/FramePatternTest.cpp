/*
 * Covers the file name patterns that stand for a numbered sequence, in both directions.
 * ParseFramePattern reads the pattern, FramePath puts a frame number into it, and MatchFrame gets
 * the number back from a name. Matching is the strict inverse of writing: a name counts only if
 * the pattern would produce exactly that name for the frame. A pattern without a number is a
 * still, which gives the same path for every frame and matches none.
 */
#include "cli/frames/FramePattern.h"

#include <gtest/gtest.h>

namespace speklor::cli {
namespace {

// Each # stands for four digits and each @ for one, and neighbours add up: "#@" pads to five, so 7
// becomes 00007. The width is a minimum, so 12345 under a single # keeps all its digits.
TEST(FramePattern, PathsOfFrames) {
    const struct {
        const char* pattern;
        std::int32_t frame;
        const char* path;
    } cases[] = {
        {"out.#.png", 7, "out.0007.png"},
        {"out.#.png", 12345, "out.12345.png"},
        {"out_@.png", 7, "out_7.png"},
        {"out_@@@.png", 7, "out_007.png"},
        {"out_##.png", 7, "out_00000007.png"},
        {"out_#@.png", 7, "out_00007.png"},
        {"out.%04d.exr", 42, "out.0042.exr"},
        {"out.%4d.exr", 42, "out.0042.exr"},
        {"out.%d.exr", 42, "out.42.exr"},
        {"out.%d.exr", 0, "out.0.exr"},
        {"100%%_#.png", 3, "100%_0003.png"},
        {"dir#1/take@/f.#.png", 5, "dir#1/take@/f.0005.png"}, // folders are not scanned
        {"/abs/path/f#.tif", 1, "/abs/path/f0001.tif"},
        {"still.png", 9, "still.png"},
        {"/a/b/still.png", 9, "/a/b/still.png"},
    };
    for (const auto& c : cases) {
        const FramePatternResult r = ParseFramePattern(c.pattern);
        // Stops the test here, because a refused parse leaves no meaningful pattern for FramePath.
        ASSERT_TRUE(r.ok()) << c.pattern << ": " << r.error;
        EXPECT_EQ(FramePath(r.pattern, c.frame), c.path) << c.pattern;
    }
}

TEST(FramePattern, StillOrSequence) {
    EXPECT_FALSE(ParseFramePattern("a.png").pattern.isSequence);
    EXPECT_FALSE(ParseFramePattern("100%%.png").pattern.isSequence);
    // The # is in the folder part, which is taken literally, so this is a still.
    EXPECT_FALSE(ParseFramePattern("seq#/a.png").pattern.isSequence);
    EXPECT_TRUE(ParseFramePattern("a.#.png").pattern.isSequence);
    EXPECT_TRUE(ParseFramePattern("a.%d.png").pattern.isSequence);
}

// Signs that touch form one number, but a dot between them makes two, which is refused. Five # ask
// for 20 digits and are too wide, while the 16 digits of four # are still accepted in the matching
// test below.
TEST(FramePattern, RefusedPatternsSayWhy) {
    const struct {
        const char* pattern;
        const char* message;
    } cases[] = {
        {"a.#.#.png", "more than one frame number"},
        {"a.%04d_@.png", "more than one frame number"},
        {"a.%s.png", "not %d"},
        {"a.%.png", "not %d"},
        {"a.%04", "not %d"},
        {"a%", "not %d"},
        {"a.%99d.png", "wider than"},
        {"a.#####.png", "wider than"},
        {"out/", "names a folder"},
        {"", "names a folder"},
    };
    for (const auto& c : cases) {
        const FramePatternResult r = ParseFramePattern(c.pattern);
        EXPECT_FALSE(r.ok()) << "'" << c.pattern << "' was accepted";
        EXPECT_NE(r.error.find(c.message), std::string::npos)
            << "'" << c.pattern << "': " << r.error;
    }
}

TEST(FramePattern, MatchesOnlyTheNameItWouldWrite) {
    // The pattern has a folder but the names in the table do not: only the file name part is
    // matched.
    const FramePattern four = ParseFramePattern("dir/f.#.png").pattern;
    const FramePattern plain = ParseFramePattern("f.%d.png").pattern;
    const FramePattern widest = ParseFramePattern("f.####.png").pattern; // 16 digits
    const struct {
        // Points at the patterns above, which must outlive the table.
        const FramePattern* pattern;
        const char* name;
        // Empty when the name must not match, which keeps a refusal distinct from frame 0.
        std::optional<std::int32_t> frame;
    } cases[] = {
        {&four, "f.0007.png", 7},
        {&four, "f.0000.png", 0},
        {&four, "f.12345.png", 12345},
        {&four, "f.07.png", std::nullopt},    // too short for the padding
        {&four, "f.00007.png", std::nullopt}, // padded beyond it
        {&four, "f.00a7.png", std::nullopt},
        {&four, "f..png", std::nullopt},
        {&four, "g.0007.png", std::nullopt},
        {&four, "f.0007.png.tmp", std::nullopt},
        {&four, "f.99999999999.png", std::nullopt}, // beyond 32 bits
        {&plain, "f.7.png", 7},
        {&plain, "f.07.png", std::nullopt},
        {&plain, "f.0.png", 0},
        {&widest, "f.0000000000000007.png", 7}, // padding wider than any frame number
        {&widest, "f.0000000000000000.png", 0},
        {&widest, "f.0000009999999999.png", std::nullopt}, // beyond 32 bits
    };
    for (const auto& c : cases) {
        // Compares the optionals whole, so a missing match and a wrong number both fail. For
        // example, frame 7 under a single # is written 0007, so both 07 and 00007 must give
        // nothing.
        EXPECT_EQ(MatchFrame(*c.pattern, c.name), c.frame) << c.name;
    }
    // Even the exact name gives no match, since a still holds no frame number to return.
    EXPECT_EQ(MatchFrame(ParseFramePattern("still.png").pattern, "still.png"), std::nullopt);
}

} // namespace
} // namespace speklor::cli
