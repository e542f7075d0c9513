// A fixed table of frames rendered through the loaded filter, a digest a case: what
// every build of the filter (Linux, Windows, AArch64) must print alike.
#pragma once

#include <string>
#include <vector>

#include "tests/frei0r/FilterLibrary.h"

namespace speklor::test {

// One line a case, "<case>: <digest of the output frame>". Each case is rendered into
// a buffer of its own and in place (the input buffer as output); a case whose two
// renders differ gets a second line saying so.
std::vector<std::string> FilterDigestLines(FilterLibrary& filter);

} // namespace speklor::test
