/*
 * Checks how a K/N text is parsed and how a list of frames is divided into N parts. ParseChunk
 * gives a 1-based index and a count, and SpanOf turns these and a list length into a half-open
 * range of 0-based positions. A table worked by hand fixes particular divisions, and an exhaustive
 * sweep over small sizes then checks the rules that let separate runs share one list without
 * missing or repeating a frame.
 */
#include "cli/frames/Chunk.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace speklor::cli {
namespace {

// The range in a message shows which half was at fault: "5/4" names 1 to 4, the valid indexes for
// that count, while a bad count names 1 to 100000. The count is judged first, as "a/b" shows, and
// everything after the first slash belongs to it, so "1/4/2" has the bad count "4/2".
TEST(Chunk, AcceptedAndRefusedTexts) {
    const struct {
        const char* text;
        std::size_t index, count; // 0: refused
        const char* message;
    } cases[] = {
        {"1/1", 1, 1, ""},
        {"3/8", 3, 8, ""},
        {"8/8", 8, 8, ""},
        {"007/010", 7, 10, ""},
        {"100000/100000", 100000, 100000, ""},
        {"0/4", 0, 0, "from 1 to 4"},
        {"5/4", 0, 0, "from 1 to 4"},
        {"1/0", 0, 0, "from 1 to 100000"},
        {"1/100001", 0, 0, "from 1 to 100000"},
        {"1/99999999999999999999999", 0, 0, "from 1 to 100000"},
        {"-1/4", 0, 0, "from 1 to 4"},
        {"+1/4", 0, 0, "from 1 to 4"},
        {" 1/4", 0, 0, "from 1 to 4"},
        {"1/4 ", 0, 0, "from 1 to 100000"},
        {"1/4/2", 0, 0, "from 1 to 100000"},
        {"/4", 0, 0, "from 1 to 4"},
        {"2/", 0, 0, "from 1 to 100000"},
        {"2", 0, 0, "expected K/N"},
        {"", 0, 0, "expected K/N"},
        {"a/b", 0, 0, "from 1 to 100000"},
    };
    for (const auto& c : cases) {
        const ChunkResult r = ParseChunk(c.text);
        // Valid indexes start at 1, which leaves 0 free to mark a refused row.
        if (c.index == 0) {
            EXPECT_FALSE(r.ok()) << c.text;
            EXPECT_NE(r.error.find(c.message), std::string::npos) << c.text << ": " << r.error;
        } else {
            EXPECT_TRUE(r.ok()) << c.text << ": " << r.error;
            EXPECT_EQ(r.chunk.index, c.index) << c.text;
            EXPECT_EQ(r.chunk.count, c.count) << c.text;
        }
    }
}

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

// Worked by hand: the first (length mod N) parts take one frame more.
TEST(Chunk, PartsOfAList) {
    // For 48 frames in 5 parts, 48 / 5 is 9 and 48 mod 5 is 3, so three parts of 10 are followed
    // by two of 9. With more parts than frames, the late ones are empty and sit at the end of the
    // list.
    const struct {
        std::size_t length, count;
        Spans spans;
    } cases[] = {
        {48, 1, {{0, 48}}},
        {48, 4, {{0, 12}, {12, 24}, {24, 36}, {36, 48}}},
        {48, 5, {{0, 10}, {10, 20}, {20, 30}, {30, 39}, {39, 48}}},
        {48, 7, {{0, 7}, {7, 14}, {14, 21}, {21, 28}, {28, 35}, {35, 42}, {42, 48}}},
        {10, 3, {{0, 4}, {4, 7}, {7, 10}}},
        {2, 5, {{0, 1}, {1, 2}, {2, 2}, {2, 2}, {2, 2}}},
        {1, 3, {{0, 1}, {1, 1}, {1, 1}}},
        {100000, 100000, {{0, 1}, {1, 2}}}, // the first two of them
        {99999, 100000, {{0, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        // Runs over the spans listed, not over the count, so a row may give just its first parts.
        for (std::size_t k = 1; k <= c.spans.size(); ++k) {
            const ChunkSpan s = SpanOf(Chunk{k, c.count}, c.length);
            EXPECT_EQ(std::make_pair(s.begin, s.end), c.spans[k - 1])
                << "part " << k << "/" << c.count << " of " << c.length;
        }
    }
    // 99999 frames in 100000 parts leave nothing for the last one, which must be empty at the end
    // of the list and not beyond it.
    EXPECT_EQ(SpanOf(Chunk{100000, 100000}, 99999).begin, 99999u);
    EXPECT_EQ(SpanOf(Chunk{100000, 100000}, 99999).end, 99999u);
}

// Whatever the length and count, the parts follow one another with no gap or overlap,
// cover the list, and differ in length by at most one, longer ones first.
TEST(Chunk, PartsCoverTheListOnce) {
    // Starting at length 0 takes in the empty list, and counts up to 70 go past the longest
    // length, so empty parts occur too.
    for (std::size_t length = 0; length <= 60; ++length) {
        for (std::size_t count = 1; count <= 70; ++count) {
            // One more than the whole list, so the first part passes the comparison with its
            // predecessor.
            std::size_t at = 0, previous = length + 1;
            for (std::size_t k = 1; k <= count; ++k) {
                const ChunkSpan s = SpanOf(Chunk{k, count}, length);
                ASSERT_EQ(s.begin, at) << k << "/" << count << " of " << length;
                // The lengths are unsigned, so an end before its begin would wrap to a huge value
                // and fail here.
                ASSERT_LE(s.end - s.begin, previous) << k << "/" << count << " of " << length;
                ASSERT_LE(s.end - s.begin, length / count + 1)
                    << k << "/" << count << " of " << length;
                ASSERT_GE(s.end - s.begin, length / count) << k << "/" << count << " of " << length;
                previous = s.end - s.begin;
                at = s.end;
            }
            // The checks inside the loop would not notice a list cut short: 10 frames in three
            // parts of 3 satisfy them all but stop at 9.
            ASSERT_EQ(at, length) << count << " parts of " << length;
        }
    }
}

} // namespace
} // namespace speklor::cli
