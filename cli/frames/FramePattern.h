// File-name patterns for frame sequences: "#" stands for four digits, "@" for one
// ("render.#.png", "shot_@@@.tif"), or printf style "%04d" / "%d"; "%%" is a plain "%".
// Only the file name is scanned, so folders may contain these characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace speklor::cli {

struct FramePattern {
    std::string folder;      // everything up to and including the last '/', may be empty
    std::string prefix;      // file name before the frame number ('%%' already resolved)
    std::string suffix;      // file name after it
    int width = 0;           // zero-padded digits; larger frame numbers take more
    bool isSequence = false; // false: a plain path, `prefix` holds the whole file name
};

struct FramePatternResult {
    FramePattern pattern;
    std::string error; // empty on success

    bool ok() const { return error.empty(); }
};

// Widest padding accepted; frame numbers never need more than ten digits.
inline constexpr int kMaxFrameWidth = 16;

// Never throws for any input.
FramePatternResult ParseFramePattern(std::string_view path) noexcept;

// The path of `frame` (not negative); for a plain path the path itself.
std::string FramePath(const FramePattern& pattern, std::int32_t frame);

// The frame number that `fileName` (no folder) stands for, only when FramePath would
// give exactly that name back ("0007" for width 4, never "07" or "+7").
std::optional<std::int32_t> MatchFrame(const FramePattern& pattern,
                                       std::string_view fileName) noexcept;

} // namespace speklor::cli
