// What one render command will read and write, frame by frame, worked out and checked
// before anything is rendered: patterns, frame lists, inputs found, output folders and
// formats, and that no output is an input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/frames/Chunk.h"

namespace speklor::cli {

struct FrameJob {
    std::int32_t frame = 0;
    std::size_t place = 0; // in the whole frame list, whatever part of it this run renders
    std::string input;
    std::string output; // empty when the frames only go into an animated GIF
};

struct SequencePlan {
    std::vector<FrameJob> jobs; // in frame order
    std::size_t listLength = 0; // frames in the whole list, chunks and skipped frames included
    std::vector<std::int32_t> frames; // that whole list, in order
    std::size_t skipped = 0;          // frames left alone because their output exists
    bool stillInput = false;          // one input image rendered at every frame
    std::string gif;                  // animated GIF to write, or empty
    std::string contactSheet;         // contact sheet to write, or empty
};

// Which frames of the list this run renders.
struct FrameSelection {
    std::optional<Chunk> chunk; // only this part of the list
    bool skipExisting = false;  // not those whose output file exists
};

// Throws CliError (usage) naming the option or file and what to do.
SequencePlan PlanSequence(const std::string& input, const std::string& output,
                          const std::optional<std::string>& frames,
                          const std::optional<std::string>& contactSheet,
                          const FrameSelection& selection = {});

} // namespace speklor::cli
