// Fuzzes the command line's frame-pattern, frame-list and chunk parsers: none may throw,
// and what they accept must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/frames/Chunk.h"
#include "cli/frames/FramePattern.h"
#include "cli/frames/FrameRange.h"

using namespace speklor::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const FrameRangeResult range = ParseFrameRange(text);
    if (range.ok()) {
        if (range.frames.empty() || range.frames.size() > kMaxFrames)
            std::abort();
        for (std::size_t i = 1; i < range.frames.size(); ++i) {
            if (range.frames[i] <= range.frames[i - 1])
                std::abort(); // ascending, once each
        }
    }

    const ChunkResult chunk = ParseChunk(text);
    if (chunk.ok()) {
        const Chunk c = chunk.chunk;
        if (c.index < 1 || c.index > c.count || c.count > kMaxChunks)
            std::abort();
        // Its part of any list lies inside the list, and the parts before it end where it begins.
        for (const std::size_t length :
             {std::size_t{0}, std::size_t{1}, c.count - 1, c.count, c.count + 1, kMaxFrames}) {
            const ChunkSpan span = SpanOf(c, length);
            if (span.begin > span.end || span.end > length)
                std::abort();
            if (c.index > 1 && SpanOf(Chunk{c.index - 1, c.count}, length).end != span.begin)
                std::abort();
            if (c.index == c.count && span.end != length)
                std::abort();
        }
    }

    const FramePatternResult pattern = ParseFramePattern(text);
    if (pattern.ok() && pattern.pattern.isSequence) {
        // A path made for a frame must be read back as that frame.
        for (const std::int32_t frame : {0, 7, 1234, 99999}) {
            const std::string path = FramePath(pattern.pattern, frame);
            const std::string_view name =
                std::string_view(path).substr(pattern.pattern.folder.size());
            const auto matched = MatchFrame(pattern.pattern, name);
            if (!matched || *matched != frame) {
                std::fprintf(stderr, "frame %d -> \"%s\" does not read back\n", frame,
                             path.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
