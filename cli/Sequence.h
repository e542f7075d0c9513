// What one render command will read and write, frame by frame, worked out and checked
// before anything is rendered: patterns, frame lists, inputs found, output folders and
// formats, and that no output is an input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace speklor::cli {

struct FrameJob {
    std::int32_t frame = 0;
    std::string input;
    std::string output;  // empty when the frames only go into an animated GIF
};

struct SequencePlan {
    std::vector<FrameJob> jobs;  // in frame order
    bool stillInput = false;     // one input image rendered at every frame
    std::string gif;             // animated GIF to write, or empty
    std::string contactSheet;    // contact sheet to write, or empty
};

// Throws CliError (usage) naming the option or file and what to do.
SequencePlan PlanSequence(const std::string& input, const std::string& output,
                          const std::optional<std::string>& frames,
                          const std::optional<std::string>& contactSheet);

} // namespace speklor::cli
