// Renders a planned sequence through one loaded module: frames in parallel, each
// with its own records and values, written under temporary names and renamed only
// when every frame, the contact sheet and the GIF are done, or with commitEachFrame
// each frame as soon as it is whole.
#pragma once

#include <optional>
#include <string>

#include "cli/images/Compression.h"
#include "cli/images/Gif.h"
#include "cli/images/ImageIo.h"
#include "cli/run/Progress.h"
#include "cli/run/Sequence.h"
#include "cli/session/Controls.h"
#include "cli/session/ModuleSession.h"

namespace speklor::cli {

struct RenderSettings {
    ControlValues values;
    AngleAnimation angle;
    unsigned threads = 0; // 0: the CPUs the program may run on
    Progress::Style progress = Progress::Style::None;
    std::string progressLabel;    // starts each progress line of a log
    bool commitEachFrame = false; // each frame renamed into place once whole, not all at the end
    int framesPerSecond = kGifDefaultFramesPerSecond; // of a GIF output
    int gifMaxSide = kGifDefaultMaxSide;          // GIF frames are shrunk to at most this a side
    std::optional<OutputCompression> compression; // of the frames; ours by default
    // What becomes of an associated input's colour where the noise moves alpha.
    PremultipliedColourMode premultipliedColour = kScaleWithAlpha;
    std::string command = "render"; // the subcommand, for the message of an interrupt
};

// Throws CliError; on failure nothing of the outputs is left behind, but for the frames
// already in place with commitEachFrame. The message of a failed sequence names the
// frames not written. Returns the float values that reading the inputs clamped, summed
// over the frames (a still input once).
ClampedValues RenderSequence(const ModuleSession& session, const SequencePlan& plan,
                             const RenderSettings& settings);

} // namespace speklor::cli
