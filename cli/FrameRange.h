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
    std::vector<std::int32_t> frames;  // ascending, each frame once
    std::string error;                 // empty on success

    bool ok() const { return error.empty(); }
};

// Never throws for any input; a malformed list gives a one-line error.
FrameRangeResult ParseFrameRange(std::string_view text) noexcept;

} // namespace speklor::cli
