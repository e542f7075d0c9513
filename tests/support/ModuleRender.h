// The reference every suite that renders compares with: the module's own render of a
// frame, by main_new of the built Speklor.kdx through the stand-in host. The plug-in
// suites (frei0r, OpenFX) hand RGBA frames, turned alpha-first and back, so equal bytes
// mean "the module's output with alpha moved from first to last"; the program's suites
// hand the module's own alpha-first layout.
#pragma once

#include <cstdint>
#include <vector>

#include "standin/RegistrationRecord.h"

namespace speklor::test {

// The module's controls, as its registrations take them (the Amount in percent on
// either).
struct ModuleControls {
    std::int32_t noise = 1; // popup values from 1
    double amountPercent = 0;
    std::int32_t originalAlpha = 2;
    std::int32_t overflow = 2;
    std::int32_t angle = 0; // 16.16 fixed-point degrees
    bool cycle = false;
    std::int32_t revolutions = 1;
};

using Rgba = std::vector<std::uint8_t>; // tight rows, 4 bytes a pixel, alpha last
using Argb = std::vector<std::uint8_t>; // tight rows, 4 bytes a pixel, alpha first

// Thread-safe: the module is loaded and set up once per registration and test program.
Rgba ModuleRender(const Rgba& frame, int width, int height, const ModuleControls& controls);
Argb ModuleRenderArgb(const Argb& frame, int width, int height, const ModuleControls& controls,
                      standin::Registration registration = standin::Registration::Current);

// Pseudo-random bytes, the same for the same seed: frames whose alpha and colour
// bytes take every value.
Rgba RandomRgba(std::size_t bytes, std::uint64_t seed);

} // namespace speklor::test
