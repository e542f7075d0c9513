// One of N parts of a frame list, so that N machines can share a sequence: "--chunk 3/8".
// The parts are contiguous runs of the list in its order, as equal as possible, the
// first (length mod N) of them one frame longer. Every chunk keeps each frame's place
// in the whole list, so an animated angle runs over the whole list and the chunks'
// frames join exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace speklor::cli {

// More parts than this is surely a typo; a part may hold no frame at all.
inline constexpr std::size_t kMaxChunks = 100000;

struct Chunk {
    std::size_t index = 1; // counted from 1
    std::size_t count = 1;
};

struct ChunkResult {
    Chunk chunk;
    std::string error; // empty on success

    bool ok() const { return error.empty(); }
};

// "K/N" with 1 <= K <= N <= kMaxChunks. Never throws for any input.
ChunkResult ParseChunk(std::string_view text) noexcept;

// The places [begin, end) in a list of `length` frames that `chunk` covers.
struct ChunkSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
ChunkSpan SpanOf(const Chunk& chunk, std::size_t length) noexcept;

} // namespace speklor::cli
