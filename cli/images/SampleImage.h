// The built-in sample for the demo: made in code so that the demo needs no file.
#pragma once

#include "cli/images/ArgbImage.h"

namespace speklor::cli {

// A colourful disc with soft, partly transparent edges and a half-transparent ring,
// on a fully transparent background: every alpha mode has something to show.
ArgbImage MakeSampleImage(int width = 256, int height = 256);

} // namespace speklor::cli
