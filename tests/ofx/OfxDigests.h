// A fixed table of frames rendered through a loaded OpenFX bundle, a digest a case:
// what every build of the bundle (Linux, Windows, AArch64) must print alike.
#pragma once

#include <string>
#include <vector>

#include "ofxhost/PluginBinary.h"

namespace speklor::ofxtest {

// One line a case, "ofx <case> <digest of the output image>": each pixel depth, both
// row orders, padded rows, offset bounds, tiles on several threads, the zero Amount.
std::vector<std::string> OfxDigestLines(const ofxhost::PluginBinary& binary);

} // namespace speklor::ofxtest
