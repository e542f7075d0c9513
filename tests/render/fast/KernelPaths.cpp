/*
 * Builds a table of plain function pointers, so a test can loop over kernel paths without naming
 * an instruction set.
 */
#include "tests/render/fast/KernelPaths.h"

#include "render/CpuFeatures.h"
#include "render/KernelSelect.h"
#include "render/simd/FastKernels.h"

namespace speklor::test {

namespace {
NoiseKernel SelectFastest(std::int32_t noiseType) { return SelectNoiseKernel(noiseType, KernelPath::Fastest); }
} // namespace

std::vector<KernelPathUnderTest> FastPaths() {
    std::vector<KernelPathUnderTest> paths;
    paths.push_back({"sse2", [](std::int32_t t) { return sse2::SelectKernel(t); },
                     [](const std::uint32_t* s, float* v, std::size_t n) { sse2::MapStates(s, v, n); }});
    // AVX2 code faults on a CPU without it, so the entry is left out there.
    if (CpuHasAvx2()) {
        paths.push_back({"avx2", [](std::int32_t t) { return avx2::SelectKernel(t); },
                         [](const std::uint32_t* s, float* v, std::size_t n) { avx2::MapStates(s, v, n); }});
    }
    // This entry has no mapStates, so callers must check for null before calling it.
    paths.push_back({"selected", SelectFastest, nullptr});
    return paths;
}

} // namespace speklor::test
