// Uniform Animation and Squared Animation over the output image.
#include "render/AnimatedNoise.h"
#include "render/Kernels.h"
#include "render/PixelWalk.h"

namespace speklor {

// Each entry point seeds a fresh noise sequence from the settings and hands it to WalkPixels,
// whose result it returns. The three pointers are dereferenced unchecked, so none may be null.
std::int32_t RenderUniformAnimation(const NoiseSettings* settings, const SourceView* source,
                                    const ImageView* output, std::uint32_t rowGap) noexcept {
    return WalkPixels(*settings, *source, *output, rowGap, AnimatedNoise<false>(*settings));
}

std::int32_t RenderSquaredAnimation(const NoiseSettings* settings, const SourceView* source,
                                    const ImageView* output, std::uint32_t rowGap) noexcept {
    // Squared keyframes cost nine draws per pixel, against five.
    return WalkPixels(*settings, *source, *output, rowGap, AnimatedNoise<true>(*settings));
}

} // namespace speklor
