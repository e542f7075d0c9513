/*
 * Checks CPUID for OSXSAVE before running XGETBV, which faults without it, then requires every
 * requested bit in XCR0's low word.
 */
#include "render/simd/x86/VectorState.h"

#include <cpuid.h>

namespace speklor::x86 {

bool OsSavesVectorState(std::uint32_t stateBits) noexcept {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_OSXSAVE) == 0)
        return false;
    std::uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & stateBits) == stateBits;
}

} // namespace speklor::x86
