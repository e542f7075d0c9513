// What the render front hands a noise kernel, and the one signature all kernels share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/ImageView.h"

namespace speklor {

// Value of the Noise popup.
enum NoiseType : std::int32_t {
    kUniformRandom = 1,
    kSquaredRandom = 2,
    kNoiseDivider = 3, // the line between the static and animated types: no kernel
    kUniformAnimation = 4,
    kSquaredAnimation = 5,
};

// The static types are the values below the divider (any of them, as a signed
// value): their angle is a seed rather than a phase.
constexpr bool IsStaticNoiseType(std::int32_t noiseType) {
    return noiseType < kNoiseDivider;
}

// Value of the Original Alpha popup.
enum AlphaMode : std::int32_t {
    kAlphaAdd = 1,
    kAlphaClamp = 2,
    kAlphaScale = 3,
    kAlphaEdges = 4,
};

// Value of the Overflow popup.
enum OverflowMode : std::int32_t {
    kOverflowClip = 1,
    kOverflowWrapBack = 2,
    kOverflowWrap = 3,
};

// Seed of the animated kernels' offset stream; the same for every render. The static
// types' seed is the phase position moved on by this same word.
inline constexpr std::uint32_t kOffsetSeed = 12356987;

struct NoiseSettings {
    float amount;              // fraction (1.0 = 100 %), times 255 in Add
    std::int32_t alphaMode;    // an AlphaMode
    std::int32_t overflowMode; // an OverflowMode
    std::uint32_t keySeed0;    // keyframe k - 1
    std::uint32_t keySeed1;    // keyframe k; the only stream of the static types
    std::uint32_t keySeed2;    // keyframe k + 1
    std::uint32_t keySeed3;    // keyframe k + 2
    std::uint32_t offsetSeed;  // always kOffsetSeed
    float phaseFraction;       // 0 <= f < 1, from keyframe k towards k + 1
};

static_assert(sizeof(NoiseSettings) == 36);
static_assert(offsetof(NoiseSettings, phaseFraction) == 32);

// What a kernel knows of the frame around its output when the output is a window of a
// larger frame; all zero for a whole frame.
struct WindowWalk {
    // The frame's pixels from the end of one of the window's rows to the start of the
    // next, which every stream moves on by.
    std::uint32_t rowGap = 0;
    // The whole frame's pixels, when more than the window's: a window's stores go past
    // the caches when the whole frame's would, as its pieces together fill them as much.
    std::int64_t framePixels = 0;
};

// A noise kernel: walks the output's width and height, reads the source at the same
// row and column, writes only the output's pixels, and returns 0. Source and output
// have the same alpha position. For a window of a frame the seeds are the streams'
// states at the window's first pixel, and `window` says where the frame's next rows go.
using NoiseKernel = std::int32_t (*)(const NoiseSettings* settings, const SourceView* source,
                                     const ImageView* output, WindowWalk window);

} // namespace speklor
