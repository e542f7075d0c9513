/*
 * Checks how a frame list goes from text to numbers and back. ParseFrameRange is fed a table of
 * accepted lists and one of refused lists, then FrameRangeText output is parsed again and must
 * give the frames it came from. Result lists are ascending without repeats, which is what lets a
 * list survive the round trip. FramesNamed, the short form for messages, is checked by its text
 * alone.
 */
#include "cli/frames/FrameRange.h"

#include <gtest/gtest.h>

#include <random>

namespace speklor::cli {
namespace {

using Frames = std::vector<std::int32_t>;

// A step counts from the first frame and never passes the last: 1-10x3 ends on 10, but 1-9x3 stops
// at 7.
TEST(FrameRange, AcceptedLists) {
    const struct {
        const char* text;
        Frames frames;
    } cases[] = {
        {"7", {7}},
        {"0", {0}},
        {"1-5", {1, 2, 3, 4, 5}},
        {"1-10x3", {1, 4, 7, 10}},
        {"1-9x3", {1, 4, 7}},
        {"1-48x100", {1}},
        {"3-3", {3}},
        {"1,5,10-12", {1, 5, 10, 11, 12}},
        {" 1 - 3 , 9 ", {1, 2, 3, 9}},
        {"10-12,1", {1, 10, 11, 12}},       // sorted
        {"1-5,3-7", {1, 2, 3, 4, 5, 6, 7}}, // overlaps counted once
        {"1-4X2", {1, 3}},
        {"999999999", {999999999}},
    };
    for (const auto& c : cases) {
        const FrameRangeResult r = ParseFrameRange(c.text);
        EXPECT_TRUE(r.ok()) << c.text << ": " << r.error;
        EXPECT_EQ(r.frames, c.frames) << c.text;
    }
}

// The limit applies before overlaps are merged: 0-60000 given twice holds only 60001 different
// frames and is still refused.
TEST(FrameRange, RefusedListsSayWhy) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"a", "expected a frame number"},
        {"1,", "expected a frame number at the end"},
        {"1,,2", "expected a frame number"},
        {"1-", "expected the last frame"},
        {"5-1", "runs backwards"},
        {"1-10x", "expected a step"},
        {"1-10x0", "step of 0"},
        {"-5", "negative"},
        {"1;2", "unexpected character"},
        {"1.5", "unexpected character"},
        {"1000000000", "too large"},
        {"99999999999999999999999", "too large"},
        {"0-100000", "more than 100000 frames"},
        {"0-999999999", "more than 100000 frames"},
        {"0-60000,0-60000", "more than 100000 frames"},
    };
    for (const auto& c : cases) {
        const FrameRangeResult r = ParseFrameRange(c.text);
        EXPECT_FALSE(r.ok()) << "'" << c.text << "' was accepted";
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "'" << c.text << "': " << r.error;
        // A refusal leaves no partial list, even where an earlier part was good, as the 1 in "1,".
        EXPECT_TRUE(r.frames.empty()) << c.text;
    }
}

TEST(FrameRange, LargestListIsAccepted) {
    const FrameRangeResult r = ParseFrameRange("1-100000");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.frames.size(), kMaxFrames);
    EXPECT_EQ(r.frames.back(), 100000);
}

// A farm fixes the frame list it found as text once, for every task to read back.
TEST(FrameRange, TextReadsBackAsTheSameFrames) {
    // Two frames form a range only when adjacent: 0,1 becomes 0-1, while 4,9 stays a list.
    const struct {
        Frames frames;
        const char* text;
    } cases[] = {
        {{7}, "7"},
        {{0, 1}, "0-1"},
        {{4, 9}, "4,9"},
        {{1, 2, 3, 5, 7, 9, 20}, "1-3,5-9x2,20"},
        {{10, 20, 30, 31}, "10-30x10,31"},
        {{999999998, 999999999}, "999999998-999999999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameRangeText(c.frames), c.text);
        EXPECT_EQ(ParseFrameRange(c.text).frames, c.frames) << c.text;
    }
    // Gaps of every size, and the largest list.
    std::mt19937 random(21);
    for (int round = 0; round < 200; ++round) {
        Frames frames;
        std::int32_t f = static_cast<std::int32_t>(random() % 5);
        for (std::size_t n = random() % 300; n > 0; --n) {
            frames.push_back(f);
            // The gap is at least 1, so frames stay ascending and distinct. Even rounds use gaps
            // up to 3, which often form runs; odd ones go up to 40.
            f += 1 + static_cast<std::int32_t>(random() % (round % 2 == 0 ? 3 : 40));
        }
        // Empty text is refused by the parser, so an empty list cannot make the round trip.
        if (frames.empty())
            continue;
        const FrameRangeResult r = ParseFrameRange(FrameRangeText(frames));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.frames, frames) << FrameRangeText(frames);
    }
    Frames every(kMaxFrames);
    for (std::size_t i = 0; i < every.size(); ++i)
        every[i] = static_cast<std::int32_t>(2 * i);
    EXPECT_EQ(FrameRangeText(every), "0-199998x2");
}

TEST(FrameRange, NamedInMessagesCutShort) {
    EXPECT_EQ(FramesNamed({7}), "frame 7");
    EXPECT_EQ(FramesNamed({25, 26, 27, 28, 29, 30}), "frames 25-30");
    Frames scattered;
    for (std::int32_t f = 1; f < 400; f *= 2)
        scattered.push_back(f + (f % 3));
    // The kept part is 18 characters with its comma; adding 130 would pass 20, so the cut falls
    // between numbers.
    EXPECT_EQ(FramesNamed(scattered, 20), "frames 2,4-5,10,17,34,65,... (9 frames)");
}

} // namespace
} // namespace speklor::cli
