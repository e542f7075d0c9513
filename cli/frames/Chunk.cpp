/*
 * Turns the text K/N into a checked part number and works out which places of a frame list that
 * part covers. ParseChunk ensures 1 <= K <= N, and SpanOf relies on it: it divides by the count
 * without looking.
 */
#include "cli/frames/Chunk.h"

#include <algorithm>

namespace speklor::cli {
namespace {

// Digits only: no sign, no spaces, nothing after.
bool ReadCount(std::string_view digits, std::size_t& value) {
    if (digits.empty())
        return false;
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        // The limit is checked after each digit, so a long run of digits cannot overflow value.
        value = value * 10 + static_cast<std::size_t>(c - '0');
        if (value > kMaxChunks)
            return false;
    }
    return true;
}

} // namespace

ChunkResult ParseChunk(std::string_view text) noexcept {
    ChunkResult r;
    try {
        const std::size_t slash = text.find('/');
        if (slash == std::string_view::npos) {
            r.error = "expected K/N, the K-th of N parts, e.g. 3/8";
            return r;
        }
        std::size_t k = 0, n = 0;
        // N is read first because K is checked against it. The split is at the first slash, so
        // 3/8/2 leaves 8/2 here and is refused.
        if (!ReadCount(text.substr(slash + 1), n) || n == 0) {
            r.error = "the number of parts must be a whole number from 1 to " +
                      std::to_string(kMaxChunks);
            return r;
        }
        if (!ReadCount(text.substr(0, slash), k) || k == 0 || k > n) {
            r.error = "the part must be a whole number from 1 to " + std::to_string(n) +
                      " (parts count from 1)";
            return r;
        }
        r.chunk = Chunk{k, n};
    } catch (...) {
        r.error = "out of memory";
    }
    return r;
}

ChunkSpan SpanOf(const Chunk& chunk, std::size_t length) noexcept {
    const std::size_t base = length / chunk.count;
    const std::size_t longer = length % chunk.count; // the first parts take one more
    const std::size_t k = chunk.index - 1;
    // Skips base places for each earlier part, plus one for each of those that is longer. 10
    // frames in 4 parts give base 2 and longer 2, so the parts are [0,3), [3,6), [6,8) and [8,10).
    const std::size_t begin = k * base + std::min(k, longer);
    return {begin, begin + base + (k < longer ? 1 : 0)};
}

} // namespace speklor::cli
