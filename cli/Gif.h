// Animated GIF of a rendered sequence. GIF keeps only on/off transparency, which
// would hide the noise, so each frame is shown over the checkerboard instead.
#pragma once

#include <string>
#include <vector>

#include "cli/ArgbImage.h"

namespace speklor::cli {

// True when the installed OpenImageIO can write animated GIF files.
bool CanWriteAnimatedGif();

// Checks up front: throws CliError (usage) naming `path` and pointing at
// --contact-sheet when GIF cannot be written here.
void CheckAnimatedGif(const std::string& path);

// Writes `frames` (already opaque, all the same size) to `writePath`, looping forever
// at `framesPerSecond`. Throws CliError naming `finalPath`.
void WriteAnimatedGif(const std::string& finalPath, const std::string& writePath,
                      const std::vector<ArgbImage>& frames, int framesPerSecond);

} // namespace speklor::cli
