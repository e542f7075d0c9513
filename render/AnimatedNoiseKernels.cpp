// Uniform Animation and Squared Animation over the output image.
#include "render/AnimatedNoise.h"
#include "render/PixelWalk.h"
#include "render/ReferenceKernels.h"

namespace speklor {

// Each pixel takes five draws: one offset and one from each keyframe stream. The streams start
// afresh from the settings' seeds on every call.
std::int32_t RenderUniformAnimation(const NoiseSettings* settings, const SourceView* source,
                                    const ImageView* output, WindowWalk window) noexcept {
    return WalkPixels(*settings, *source, *output, window.rowGap, AnimatedNoise<false>(*settings));
}

// Keyframe values are products of two draws, so a row gap of 10 pixels moves each keyframe stream
// 20 draws but the offset stream 10.
std::int32_t RenderSquaredAnimation(const NoiseSettings* settings, const SourceView* source,
                                    const ImageView* output, WindowWalk window) noexcept {
    return WalkPixels(*settings, *source, *output, window.rowGap, AnimatedNoise<true>(*settings));
}

} // namespace speklor
