#include "render/InstructionSets.h"

namespace speklor {

// Each set's row lives in its own file, beside its kernels; render/CMakeLists.txt
// builds the files of the architecture the compiler targets, the same test as here.
namespace reference {
extern const InstructionSetInfo kInstructionSet;
}
#if defined(__x86_64__)
namespace sse2 {
extern const InstructionSetInfo kInstructionSet;
}
namespace avx2 {
extern const InstructionSetInfo kInstructionSet;
}
namespace avx512 {
extern const InstructionSetInfo kInstructionSet;
}
#elif defined(__aarch64__)
namespace neon {
extern const InstructionSetInfo kInstructionSet;
}
#endif

namespace {

constexpr const InstructionSetInfo* kTable[] = {
    &reference::kInstructionSet,
#if defined(__x86_64__)
    &sse2::kInstructionSet,
    &avx2::kInstructionSet,
    &avx512::kInstructionSet,
#elif defined(__aarch64__)
    &neon::kInstructionSet,
#endif
};

const InstructionSetInfo& AskFastest() noexcept {
    for (std::size_t n = std::size(kTable); n-- > 1;) {
        if (kTable[n]->supported())
            return *kTable[n];
    }
    return *kTable[0];
}

// The row is chosen while the library loads (its static initialisation, before any
// entry can be called) and never written again: a constant of the process, made from
// the CPU alone, which no render can change or see change. Asking on every render
// instead runs CPUID and XGETBV each time, microseconds per call under a hypervisor;
// a function-local static would be decided at the first call, behind a guard that
// every call tests.
const InstructionSetInfo* const kFastest = &AskFastest();

} // namespace

std::span<const InstructionSetInfo* const> InstructionSets() noexcept {
    return kTable;
}

const InstructionSetInfo& FastestInstructionSet() noexcept {
    // Null only for a caller in another file's static initialisation that runs before
    // this one's: it gets the same answer, asked afresh.
    return kFastest != nullptr ? *kFastest : AskFastest();
}

NoiseKernel KernelFor(const InstructionSetInfo& set, std::int32_t noiseType) noexcept {
    switch (noiseType) {
    case kUniformRandom:
        return set.kernels.uniformRandom;
    case kSquaredRandom:
        return set.kernels.squaredRandom;
    case kUniformAnimation:
        return set.kernels.uniformAnimation;
    case kSquaredAnimation:
        return set.kernels.squaredAnimation;
    default:
        return nullptr; // the divider, or no noise type at all
    }
}

} // namespace speklor
