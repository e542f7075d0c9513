#include "render/InstructionSets.h"

namespace speklor {

// Each set's row lives in its own file, beside its kernels; render/CMakeLists.txt
// builds the files of the architecture the compiler targets, the same test as here.
namespace reference { extern const InstructionSetInfo kInstructionSet; }
#if defined(__x86_64__)
namespace sse2 { extern const InstructionSetInfo kInstructionSet; }
namespace avx2 { extern const InstructionSetInfo kInstructionSet; }
namespace avx512 { extern const InstructionSetInfo kInstructionSet; }
#endif

namespace {

constexpr const InstructionSetInfo* kTable[] = {
    &reference::kInstructionSet,
#if defined(__x86_64__)
    &sse2::kInstructionSet,
    &avx2::kInstructionSet,
    &avx512::kInstructionSet,
#endif
};

} // namespace

std::span<const InstructionSetInfo* const> InstructionSets() noexcept { return kTable; }

const InstructionSetInfo& FastestInstructionSet() noexcept {
    for (std::size_t n = std::size(kTable); n-- > 1;) {
        if (kTable[n]->supported()) return *kTable[n];
    }
    return *kTable[0];
}

NoiseKernel KernelFor(const InstructionSetInfo& set, std::int32_t noiseType) noexcept {
    switch (noiseType) {
    case kUniformRandom: return set.kernels.uniformRandom;
    case kSquaredRandom: return set.kernels.squaredRandom;
    case kUniformAnimation: return set.kernels.uniformAnimation;
    case kSquaredAnimation: return set.kernels.squaredAnimation;
    default: return nullptr;  // the divider, or no noise type at all
    }
}

} // namespace speklor
