// Frame lists as compositors write them: "1-48", "1-48x2", "1,5,10-20".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace speklor::cli {

// More frames than this in one list is almost certainly a typo ("1-1000000"), and a
// list must never make us allocate without bound.
inline constexpr std::size_t kMaxFrames = 100000;

// Highest frame number accepted: ten digits are the most any pattern needs.
inline constexpr std::int64_t kMaxFrameNumber = 999999999;

struct FrameRangeResult {
    std::vector<std::int32_t> frames; // ascending, each frame once
    std::string error;                // empty on success

    bool ok() const { return error.empty(); }
};

// Never throws for any input; a malformed list gives a one-line error.
FrameRangeResult ParseFrameRange(std::string_view text) noexcept;

// A list in that syntax, runs of even steps taken greedily, that reads back as `frames`
// (ascending, each frame once): {1, 2, 3, 5, 7, 9, 20} gives "1-3,5-9x2,20".
std::string FrameRangeText(const std::vector<std::int32_t>& frames);

// FrameRangeText for a message: "frame 7", "frames 1-3,5-9x2", cut short after about
// `most` characters with the count of frames ("frames 1,4,9,... (40 frames)").
std::string FramesNamed(const std::vector<std::int32_t>& frames, std::size_t most = 80);

} // namespace speklor::cli
