// Uniform Random and Squared Random over the output image.
#include "render/PixelWalk.h"
#include "render/ReferenceKernels.h"
#include "render/StaticNoise.h"

namespace speklor {

// The stream begins at keySeed1 as given, so a walk starting inside the frame needs its settings
// from SettingsFromPixel first.
std::int32_t RenderUniformRandom(const NoiseSettings* settings, const SourceView* source,
                                 const ImageView* output, WindowWalk window) noexcept {
    return WalkPixels(*settings, *source, *output, window.rowGap, StaticNoise<false>(*settings));
}

// Each pixel spends two draws of the one stream: without row gaps, pixel 5 counted from 0
// multiplies draws 11 and 12.
std::int32_t RenderSquaredRandom(const NoiseSettings* settings, const SourceView* source,
                                 const ImageView* output, WindowWalk window) noexcept {
    return WalkPixels(*settings, *source, *output, window.rowGap, StaticNoise<true>(*settings));
}

} // namespace speklor
