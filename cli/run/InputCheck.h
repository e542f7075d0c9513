// What --check finds out about the inputs before a farm queues the work: every input
// frame can be opened by the image library, and the module can address its rows. Only
// headers are read, so a long sequence is checked in moments.
#pragma once

#include "cli/run/Sequence.h"

namespace speklor::cli {

// Throws CliError with the status a render of the first bad input would end with.
void CheckInputsReadable(const SequencePlan& plan);

} // namespace speklor::cli
