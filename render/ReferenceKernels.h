// The four noise kernels, plain scalar form: the reference every faster path must
// match byte for byte. Each walks the output's width and height, a window of a frame
// when `window` says so (see NoiseKernel); source pixels outside the source's own
// width and height (or all of them, when it has no pixels) read as zero, while the
// noise streams advance exactly as for a full-size source.
#pragma once

#include "render/NoiseSettings.h"

namespace speklor {

std::int32_t RenderUniformRandom(const NoiseSettings* settings, const SourceView* source,
                                 const ImageView* output, WindowWalk window) noexcept;
std::int32_t RenderSquaredRandom(const NoiseSettings* settings, const SourceView* source,
                                 const ImageView* output, WindowWalk window) noexcept;
std::int32_t RenderUniformAnimation(const NoiseSettings* settings, const SourceView* source,
                                    const ImageView* output, WindowWalk window) noexcept;
std::int32_t RenderSquaredAnimation(const NoiseSettings* settings, const SourceView* source,
                                    const ImageView* output, WindowWalk window) noexcept;

} // namespace speklor
