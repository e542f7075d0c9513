#include "render/simd/LastLevelCache.h"

#include <cpuid.h>

namespace speklor::simd {

namespace {

// The largest data or unified cache of the highest level a deterministic cache-
// parameters leaf lists, or 0 when the leaf lists none. Each subleaf is one cache.
std::int64_t LargestCache(unsigned leaf) {
    std::int64_t largest = 0;
    unsigned level = 0;
    for (unsigned index = 0; index < 16; ++index) {
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
        __cpuid_count(leaf, index, eax, ebx, ecx, edx);
        const unsigned type = eax & 0x1F;  // 0: no more caches, 1: data, 2: instructions, 3: unified
        if (type == 0) break;
        if (type == 2) continue;
        const std::int64_t ways = (ebx >> 22) + 1;
        const std::int64_t partitions = ((ebx >> 12) & 0x3FF) + 1;
        const std::int64_t lineBytes = (ebx & 0xFFF) + 1;
        const std::int64_t sets = std::int64_t{ecx} + 1;
        const unsigned thisLevel = (eax >> 5) & 0x7;
        if (thisLevel >= level) {
            level = thisLevel;
            largest = ways * partitions * lineBytes * sets;
        }
    }
    return largest;
}

} // namespace

std::int64_t LastLevelCacheBytes() noexcept {
    // Leaf 0x80000006 is not asked: under some hypervisors it names the whole
    // package's cache, far more than one thread's share.
    const unsigned basic = __get_cpuid_max(0, nullptr);
    if (basic >= 4) {
        if (const std::int64_t bytes = LargestCache(4)) return bytes;
    }
    const unsigned extended = __get_cpuid_max(0x80000000u, nullptr);
    if (extended >= 0x8000001Du) {
        if (const std::int64_t bytes = LargestCache(0x8000001Du)) return bytes;
    }
    return kAssumedLastLevelCacheBytes;
}

} // namespace speklor::simd
