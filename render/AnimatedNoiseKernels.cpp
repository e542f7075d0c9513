// Uniform Animation and Squared Animation over the output image.
#include <cstddef>
#include <cstring>

#include "render/AlphaRules.h"
#include "render/AnimatedNoise.h"
#include "render/Kernels.h"
#include "render/SourceRow.h"

namespace speklor {
namespace {

template <bool Squared>
std::int32_t RenderAnimatedNoise(const NoiseSettings* settings, const LayerImage* source,
                                 const LayerImage* output) noexcept {
    const float amount = settings->amount;
    const std::int32_t alphaMode = settings->alphaMode;
    const std::int32_t overflowMode = settings->overflowMode;
    AnimatedNoise<Squared> noise(*settings);

    const std::int32_t width = output->width;
    const std::int32_t height = output->height;
    if (height <= 0 || width <= 0) return 0;

    for (std::int32_t y = 0; y < height; ++y) {
        const SourceRow in = SourceRowFor(*source, y, width);
        std::uint8_t* out = RowAddress(*output, y);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = out + static_cast<std::size_t>(x) * kBytesPerPixel;
            const std::uint32_t word = ReadSourcePixel(in, x);
            std::memcpy(pixel, &word, sizeof word);
            ApplyOverflow(overflowMode, CombineAlpha(alphaMode, pixel[0], noise.Next(), amount), pixel);
        }
    }
    return 0;
}

} // namespace

std::int32_t RenderUniformAnimation(const NoiseSettings* settings, const LayerImage* source,
                                    const LayerImage* output) noexcept {
    return RenderAnimatedNoise<false>(settings, source, output);
}

std::int32_t RenderSquaredAnimation(const NoiseSettings* settings, const LayerImage* source,
                                    const LayerImage* output) noexcept {
    return RenderAnimatedNoise<true>(settings, source, output);
}

} // namespace speklor
