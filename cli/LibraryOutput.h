// Image libraries print their own complaints straight to stderr ("libpng error: ...")
// besides reporting them to us. The user gets one clear line from this program, so
// their stderr is sent to /dev/null while they work; our own output that must appear
// meanwhile (the progress bar) goes to UserStderr().
#pragma once

#include <cstdio>

namespace speklor::cli {

// Call once at start-up, before any thread: keeps a handle on the real stderr.
void KeepUserStderr();

// The terminal or file that stderr was at start-up.
std::FILE* UserStderr();

// While one of these lives (in any thread), file descriptor 2 goes to /dev/null.
class LibraryOutputSilenced {
public:
    LibraryOutputSilenced();
    ~LibraryOutputSilenced();
    LibraryOutputSilenced(const LibraryOutputSilenced&) = delete;
    LibraryOutputSilenced& operator=(const LibraryOutputSilenced&) = delete;
};

} // namespace speklor::cli
