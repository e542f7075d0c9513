#include "render/KernelSelect.h"

#include "render/CpuFeatures.h"
#include "render/Kernels.h"
#include "render/simd/FastKernels.h"

namespace speklor {

namespace {

NoiseKernel ReferenceKernel(std::int32_t noiseType) noexcept {
    switch (noiseType) {
    case kUniformRandom: return RenderUniformRandom;
    case kSquaredRandom: return RenderSquaredRandom;
    case kUniformAnimation: return RenderUniformAnimation;
    case kSquaredAnimation: return RenderSquaredAnimation;
    default: return nullptr;  // the divider, or no noise type at all
    }
}

} // namespace

// The CPU is asked on every call rather than once into a stored pointer: the module
// keeps no mutable state, and the check costs a few loads per render.
NoiseKernel SelectNoiseKernel(std::int32_t noiseType, KernelPath path) noexcept {
    if (path == KernelPath::Reference) return ReferenceKernel(noiseType);
    if (CpuHasAvx2()) return avx2::SelectKernel(noiseType);
    return sse2::SelectKernel(noiseType);
}

} // namespace speklor
