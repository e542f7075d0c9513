// Ctrl-C, SIGTERM and SIGHUP stop a render between frames, so that the staged outputs are
// removed instead of being left half-written; a second Ctrl-C ends the program at once.
#pragma once

namespace speklor::cli {

void CatchInterrupts();
bool Interrupted() noexcept;

} // namespace speklor::cli
