// Uniform Random and Squared Random over the output image.
#include "render/Kernels.h"
#include "render/PixelWalk.h"
#include "render/StaticNoise.h"

namespace speklor {

// All three pointers are dereferenced unconditionally, so none may be null. The noise stream is
// built anew from the settings on each call.
std::int32_t RenderUniformRandom(const NoiseSettings* settings, const SourceView* source,
                                 const ImageView* output, std::uint32_t rowGap) noexcept {
    return WalkPixels(*settings, *source, *output, rowGap, StaticNoise<false>(*settings));
}

// Each pixel spends two draws here, so a Skip over 5 pixels moves the stream on by 10.
std::int32_t RenderSquaredRandom(const NoiseSettings* settings, const SourceView* source,
                                 const ImageView* output, std::uint32_t rowGap) noexcept {
    return WalkPixels(*settings, *source, *output, rowGap, StaticNoise<true>(*settings));
}

} // namespace speklor
