#include "render/KernelSelect.h"

#include "render/Kernels.h"

namespace speklor {

NoiseKernel SelectNoiseKernel(std::int32_t noiseType, KernelPath /*path: only the reference exists yet*/) noexcept {
    switch (noiseType) {
    case kUniformRandom: return RenderUniformRandom;
    case kSquaredRandom: return RenderSquaredRandom;
    case kUniformAnimation: return RenderUniformAnimation;
    case kSquaredAnimation: return RenderSquaredAnimation;
    default: return nullptr;  // the divider, or no noise type at all
    }
}

} // namespace speklor
