/*
 * Pins down the frame list syntax by passing texts to ParseFrameRange and checking either the
 * frames or the error that comes back. An accepted text must give its frames in ascending order
 * without repeats; a refused one must give a telling message and no frames. The last test sits
 * exactly on the size limit that the refusal table steps over.
 */
#include "cli/FrameRange.h"

#include <gtest/gtest.h>

namespace speklor::cli {
namespace {

using Frames = std::vector<std::int32_t>;

// A step counts from the first frame and need not land on the last: 1-9x3 gives 1, 4, 7, because
// 10 would pass 9.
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
        {"10-12,1", {1, 10, 11, 12}},      // sorted
        {"1-5,3-7", {1, 2, 3, 4, 5, 6, 7}},  // overlaps counted once
        {"1-4X2", {1, 3}},
        {"999999999", {999999999}},
    };
    for (const auto& c : cases) {
        const FrameRangeResult r = ParseFrameRange(c.text);
        EXPECT_TRUE(r.ok()) << c.text << ": " << r.error;
        EXPECT_EQ(r.frames, c.frames) << c.text;
    }
}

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
        // Only a fragment is looked for, so the wording around it may change freely.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "'" << c.text << "': " << r.error;
        // Frames read before the fault must not leak out, such as the 1 in "1,,2".
        EXPECT_TRUE(r.frames.empty()) << c.text;
    }
}

TEST(FrameRange, LargestListIsAccepted) {
    // 1 to 100000 is exactly 100000 frames; 0-100000 in the table above is one more and is
    // refused.
    const FrameRangeResult r = ParseFrameRange("1-100000");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.frames.size(), kMaxFrames);
    EXPECT_EQ(r.frames.back(), 100000);
}

} // namespace
} // namespace speklor::cli
