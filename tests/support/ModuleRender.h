// The reference the plug-in suites (frei0r, OpenFX) compare with: the module's own
// render of a frame. The RGBA frame is turned alpha-first, rendered by main_new of the
// built Speklor.kdx through the stand-in host, and turned back, so equal bytes mean
// "the module's output with alpha moved from first to last".
#pragma once

#include <cstdint>
#include <vector>

namespace speklor::test {

// The module's controls, as its current registration takes them.
struct ModuleControls {
    std::int32_t noise; // popup values from 1
    double amountPercent;
    std::int32_t originalAlpha;
    std::int32_t overflow;
    std::int32_t angle; // 16.16 fixed-point degrees
    bool cycle;
    std::int32_t revolutions;
};

using Rgba = std::vector<std::uint8_t>; // tight rows, 4 bytes a pixel, alpha last

// Thread-safe: the module is loaded and set up once per test program.
Rgba ModuleRender(const Rgba& frame, int width, int height, const ModuleControls& controls);

// Pseudo-random bytes, the same for the same seed: frames whose alpha and colour
// bytes take every value.
Rgba RandomRgba(std::size_t bytes, std::uint64_t seed);

} // namespace speklor::test
