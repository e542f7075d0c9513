// Fuzzes the Render command through both entry points with arbitrary control values
// and image geometry. Images are exact-size heap blocks, so AddressSanitizer catches a
// read or write past either end; bytes between rows are filled with a pattern and
// checked afterwards, so a write outside the output's pixels fails too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "effect/ParamIndex.h"
#include "host/Records.h"

// Each run turns one input into a zeroed control table, a source image and an output image, then
// sends command 11, HostCommand::Render, to either FilterMain or main_new. The values are drawn
// from one FuzzedDataProvider, so reordering, adding or removing a draw changes what a saved input
// means. FuzzImage holds both the bytes and the LayerImage that describes them, and its InPixels
// tells the final check which output bytes may change. The render's error code is ignored: what
// counts is the state of the two blocks afterwards.
extern "C" speklor::ErrorCode FilterMain(std::uint32_t, speklor::InData*, speklor::OutData*,
                                         speklor::ParamDef**, speklor::LayerImage*, void*);
extern "C" speklor::ErrorCode main_new(std::uint32_t, speklor::InData*, speklor::OutData*,
                                       speklor::ParamDef**, speklor::LayerImage*, void*);

namespace {

using namespace speklor;

constexpr std::uint8_t kGuard = 0xA5;

// An image in one exact-size block, rows `stride` bytes apart (negative: bottom-up).
struct FuzzImage {
    // image.data points into this block, so it must not be resized after construction, and a
    // copied FuzzImage would still point at the original's bytes.
    std::vector<std::uint8_t> block;
    LayerImage image{};

    // Zero and negative sizes reach the image record unchanged but count as zero when the block is
    // sized.
    FuzzImage(int width, int height, int padding, bool bottomUp, FuzzedDataProvider& input) {
        const int rows = height > 0 ? height : 0;
        const int columns = width > 0 ? width : 0;
        const std::int64_t stride = std::int64_t{columns} * kBytesPerPixel + padding;
        // The last row needs only its pixels: anything past them is outside the image.
        const std::int64_t size =
            rows == 0 ? 0 : stride * (rows - 1) + std::int64_t{columns} * kBytesPerPixel;
        // Width 3, height 2 and padding 5 give a stride of 17 and a block of 17 + 12 = 29 bytes.
        block.resize(static_cast<std::size_t>(size));
        for (auto& byte : block)
            byte = kGuard;
        image.width = width;
        image.height = height;
        image.rowBytes = static_cast<std::int32_t>(bottomUp ? -stride : stride);
        // Bottom-up, row 0 is the last row in memory: with stride 17 and two rows it starts at
        // offset 17, and the negative rowBytes leads row 1 back to offset 0.
        std::uint8_t* first = block.data();
        if (bottomUp && rows > 0)
            first += stride * (rows - 1);
        image.data = block.empty() ? nullptr : first;
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* row = RowAddress(image, y);
            for (int x = 0; x < columns * kBytesPerPixel; ++x)
                row[x] = input.ConsumeIntegral<std::uint8_t>();
        }
    }

    // Both row directions work, because the block's lowest address starts a row either way. With
    // stride 17 and width 3, offsets 12 to 16 are padding and 17 is a pixel again. The early
    // return also keeps a zero stride out of the modulo.
    bool InPixels(std::size_t offset) const {
        if (image.width <= 0 || image.height <= 0)
            return false;
        const std::int64_t stride =
            image.rowBytes < 0 ? -std::int64_t{image.rowBytes} : image.rowBytes;
        const std::int64_t within = static_cast<std::int64_t>(offset) % stride;
        return within < std::int64_t{image.width} * kBytesPerPixel;
    }
};

ErrorCode CopyImage(EffectRef, const LayerImage*, LayerImage*, const void*, const void*) {
    return 0;
}
ErrorCode FillImage(EffectRef, const void*, const void*, LayerImage*) {
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);

    const bool legacy = input.ConsumeBool();
    ParamDef defs[kParamCount]{};
    ParamDef* params[kParamCount];
    for (int i = 0; i < kParamCount; ++i)
        params[i] = &defs[i];

    defs[kParamNoise].u.popup.value = input.ConsumeIntegralInRange<std::int32_t>(-1, 6);
    if (input.ConsumeBool())
        defs[kParamNoise].u.popup.value = input.ConsumeIntegral<std::int32_t>();
    if (legacy) {
        defs[kParamAmount].u.slider.value = input.ConsumeIntegral<std::int32_t>();
    } else {
        // The current entry point gets its amount as a double; copying raw bits lets NaN,
        // infinities and denormals through.
        const std::uint64_t bits = input.ConsumeIntegral<std::uint64_t>();
        std::memcpy(&defs[kParamAmount].u.floatSlider.value, &bits, sizeof bits);
    }
    defs[kParamOriginalAlpha].u.popup.value = input.ConsumeIntegralInRange<std::int32_t>(0, 5);
    defs[kParamOverflow].u.popup.value = input.ConsumeIntegralInRange<std::int32_t>(0, 4);
    defs[kParamSeedOrPhase].u.angle.value = input.ConsumeIntegral<std::int32_t>();
    defs[kParamCycleNoise].u.checkbox.value = input.ConsumeIntegral<std::int32_t>();
    defs[kParamCycleRevolutions].u.slider.value = input.ConsumeIntegral<std::int32_t>();

    const int width = input.ConsumeIntegralInRange<int>(-2, 40);
    const int height = input.ConsumeIntegralInRange<int>(-2, 12);
    const int outPadding = input.ConsumeIntegralInRange<int>(0, 9);
    const bool outBottomUp = input.ConsumeBool();
    // The source may be smaller than the output; it must never be read out of bounds.
    const int sourceWidth = input.ConsumeBool() ? width : input.ConsumeIntegralInRange<int>(-1, 40);
    const int sourceHeight =
        input.ConsumeBool() ? height : input.ConsumeIntegralInRange<int>(-1, 12);
    const int sourcePadding = input.ConsumeIntegralInRange<int>(0, 9);
    const bool sourceBottomUp = input.ConsumeBool();

    FuzzImage source(sourceWidth, sourceHeight, sourcePadding, sourceBottomUp, input);
    FuzzImage output(width, height, outPadding, outBottomUp, input);
    // The constructor put input bytes in the pixels; now the whole block holds the guard value.
    for (auto& byte : output.block)
        byte = kGuard;
    // Copies the record, not the pixels, so source must outlive the render call.
    defs[kParamInput].u.layer = source.image;
    const std::vector<std::uint8_t> sourceBefore = source.block;

    UtilityTable utils{};
    utils.copyImage = CopyImage;
    utils.fillImage = FillImage;
    InData in{};
    in.utils = &utils;
    OutData out{};

    (legacy ? FilterMain : main_new)(11, &in, &out, params, &output.image, nullptr);

    if (source.block != sourceBefore) {
        std::fprintf(stderr, "the render wrote into the source image\n");
        std::abort();
    }
    for (std::size_t i = 0; i < output.block.size(); ++i) {
        if (!output.InPixels(i) && output.block[i] != kGuard) {
            std::fprintf(stderr, "byte %zu between the output's rows was written\n", i);
            std::abort();
        }
    }
    return 0;
}
