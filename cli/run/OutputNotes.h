// What became of the input on the way to the output, said in plain words after a
// successful render: its depth and how the output stores it, the float values that 8
// bits cannot hold, an association of alpha the output's format cannot keep, and a
// format whose writer changes the bytes.
#pragma once

#include <string>
#include <vector>

#include "cli/images/ImageIo.h"
#include "cli/run/Sequence.h"
#include "controls/PremultipliedColour.h"

namespace speklor::cli {

// The notes, each one line without "speklor: note: ", for `plan` once rendered:
// said of the first frame's files, and of the values `clamped` over every frame.
// An associated input whose colour was scaled with alpha (`colour`) gets a note of it.
std::vector<std::string> OutputNotes(const SequencePlan& plan, const ClampedValues& clamped,
                                     PremultipliedColourMode colour);

} // namespace speklor::cli
