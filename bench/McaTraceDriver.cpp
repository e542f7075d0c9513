// One render of one kernel, for bench/mca-neon to trace under qemu: the benchmark's
// controls and source bytes, so the trace takes the benchmark's branches.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/CoreControls.h"
#include "render/ImageView.h"
#include "render/InstructionSets.h"
#include "render/NoiseSettings.h"
#include "render/RenderFront.h"

// Looks up a kernel by instruction set name and noise type and runs it once over a packed,
// alpha-first frame; the pixels are dropped, so the exit status alone tells a finished render (0)
// from refused arguments (2).
int main(int argc, char** argv) {
    using namespace speklor;
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SET NOISE_TYPE WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const InstructionSetInfo* set = nullptr;
    // A name that matches no row leaves set null, which the check below refuses.
    for (const InstructionSetInfo* row : InstructionSets()) {
        if (std::strcmp(row->name, argv[1]) == 0)
            set = row;
    }
    const std::int32_t noiseType = std::atoi(argv[2]);
    const std::int32_t width = std::atoi(argv[3]);
    const std::int32_t height = std::atoi(argv[4]);
    // atoi gives 0 for text that is no number, so such a size stops here; a negative one would
    // become a huge size_t in the byte count.
    if (set == nullptr || width <= 0 || height <= 0)
        return 2;
    const NoiseKernel kernel = KernelFor(*set, noiseType);
    if (kernel == nullptr)
        return 2;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * kPixelBytes;
    std::vector<std::uint8_t> source(bytes);
    std::vector<std::uint8_t> output(bytes);
    // The fixed seed and one draw per byte, low 8 bits kept, give the same source as RenderBench
    // at equal size.
    std::mt19937 random(1);
    for (std::uint8_t& byte : source)
        byte = static_cast<std::uint8_t>(random());
    const std::int64_t rowBytes = std::int64_t{width} * kPixelBytes;
    const SourceView from{source.data(), rowBytes, width, height, AlphaPosition::First};
    const ImageView to{output.data(), rowBytes, width, height, AlphaPosition::First};
    const NoiseSettings settings = *MakeNoiseSettings(bench::CoreControls(noiseType));
    kernel(&settings, &from, &to, {});
    return 0;
}
