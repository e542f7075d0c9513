#include "ofx/RenderPixels.h"

#include <cstring>
#include <optional>

#include "controls/DeepAlpha.h"
#include "controls/PremultipliedColour.h"
#include "controltable/NothingToAdd.h"
#include "render/FloatEnvironment.h"
#include "render/NoiseSettings.h"

namespace speklor::ofx {

namespace {

constexpr int kAlphaByte = 3; // OpenFX RGBA: alpha last

// A zero Amount adds no noise: the module's host copies the source, or fills the
// output when Scale would have set every alpha to 0.
void CopyOrFill(const NoiseControls& controls, const ImagePixels& source, const ImagePixels& output,
                const OfxRectI& window) noexcept {
    // The alpha mode alone decides here; the core has already reported that it adds nothing.
    if (OutputWithoutNoise(controls.alphaMode) == WithoutNoise::FillWithZero) {
        ClearPixels(output, window);
        return;
    }
    const TopDownRows from = RowsOf(source, window);
    const TopDownRows to = RowsOf(output, window);
    // The output's pixel size serves for both images, so they must share one depth. A 16-bit
    // window from x = 10 to 30 copies 20 * 8 = 160 bytes a row.
    const std::size_t bytes = static_cast<std::size_t>(window.x2 - window.x1) * output.pixelBytes;
    const std::int32_t height = window.y2 - window.y1;
    for (std::int32_t i = 0; i < height; ++i) {
        const std::int32_t r = MemoryOrderRow(to, height, i);
        // The same r on both sides pairs the rows by their distance from the top, even if one
        // image is bottom-up. Source and output may be the same memory, which memmove allows and
        // memcpy does not.
        std::memmove(to.top + r * to.step, from.top + r * from.step, bytes);
    }
}

// A block from the host's memory suite, freed when it goes.
class ScratchBlock {
  public:
    ScratchBlock(const OfxMemorySuiteV1& memory, void* effect, std::size_t bytes) noexcept
        : memory_(memory) {
        if (memory.memoryAlloc(effect, bytes, &block_) != kOfxStatOK)
            block_ = nullptr;
    }
    ~ScratchBlock() {
        if (block_ != nullptr)
            memory_.memoryFree(block_);
    }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;

    std::uint8_t* bytes() const noexcept { return static_cast<std::uint8_t*>(block_); }

  private:
    const OfxMemorySuiteV1& memory_;
    void* block_ = nullptr;
};

// The bytes `rows` of `height` rows of `rowBytes` each cover, as [first, last).
struct ByteSpan {
    std::uintptr_t first, last;
};
ByteSpan SpanOf(const TopDownRows& rows, std::int32_t height, std::size_t rowBytes) noexcept {
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(rows.top);
    const std::int64_t toBottom = rows.step * (height - 1);
    const std::uintptr_t low = toBottom < 0 ? top - static_cast<std::uintptr_t>(-toBottom) : top;
    const std::uintptr_t high = toBottom < 0 ? top : top + static_cast<std::uintptr_t>(toBottom);
    return {low, high + rowBytes};
}

template <class Channel> Channel DeepFromLevel(std::uint8_t level) noexcept {
    if constexpr (sizeof(Channel) == 2)
        return ShortFromLevel(level);
    else
        return FloatFromLevel(level);
}

// Levels, rounding and the colour rule all depend on the floating-point environment, so
// a deep render runs in the default one, as the core's own render does.
template <class Channel>
OfxStatus RenderDeep(const NoiseControls& controls, ColourRule colour, const ImagePixels& source,
                     const ImagePixels& output, const FrameWindow& place, const OfxRectI& window,
                     const OfxMemorySuiteV1& memory, void* effect) noexcept {
    const DefaultFloatEnvironment environment;
    const std::int32_t width = window.x2 - window.x1;
    const std::int32_t height = window.y2 - window.y1;
    const std::size_t planeBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kPixelBytes;
    const ScratchBlock block(memory, effect, 2 * planeBytes);
    if (block.bytes() == nullptr)
        return kOfxStatErrMemory;
    std::uint8_t* const levels = block.bytes();
    std::uint8_t* const noisy = levels + planeBytes;

    const TopDownRows from = RowsOf(source, window);
    const TopDownRows to = RowsOf(output, window);
    for (std::int32_t i = 0; i < height; ++i) {
        const std::int32_t r = MemoryOrderRow(from, height, i);
        const std::uint8_t* row = from.top + r * from.step;
        std::uint8_t* plane = levels + static_cast<std::size_t>(r) * width * kPixelBytes;
        for (std::int32_t x = 0; x < width; ++x, row += 4 * sizeof(Channel), plane += kPixelBytes) {
            Channel alpha;
            std::memcpy(&alpha, row + kAlphaByte * sizeof(Channel), sizeof alpha);
            std::memset(plane, 0, kAlphaByte);
            plane[kAlphaByte] = AlphaLevel(alpha);
        }
    }
    const std::int64_t planeRow = std::int64_t{width} * kPixelBytes;
    const SourceView levelView{levels, planeRow, width, height, AlphaPosition::Last};
    const ImageView noisyView{noisy, planeRow, width, height, AlphaPosition::Last};
    const RenderOutcome outcome = RenderNoiseWindow(controls, levelView, noisyView, place);
    if (outcome == RenderOutcome::WindowOutsideFrame)
        return kOfxStatFailed;
    if (outcome == RenderOutcome::NothingToAdd) {
        CopyOrFill(controls, source, output, window);
    } else {
        for (std::int32_t i = 0; i < height; ++i) {
            const std::int32_t r = MemoryOrderRow(to, height, i);
            const std::uint8_t* in = from.top + r * from.step;
            std::uint8_t* out = to.top + r * to.step;
            const std::uint8_t* plane = noisy + static_cast<std::size_t>(r) * width * kPixelBytes;
            for (std::int32_t x = 0; x < width;
                 ++x, in += 4 * sizeof(Channel), out += 4 * sizeof(Channel), plane += kPixelBytes) {
                // The whole source pixel first: the output may be the same memory.
                Channel pixel[4];
                std::memcpy(pixel, in, sizeof pixel);
                const Channel alpha = DeepFromLevel<Channel>(plane[kAlphaByte]);
                // Colour passes by its bits, so that every value (NaN payloads too) passes,
                // or is scaled with alpha.
                if (colour == ColourRule::ScaleWithAlpha)
                    for (int c = 0; c < kAlphaByte; ++c)
                        pixel[c] = ColourUnderNewAlpha(pixel[c], pixel[kAlphaByte], alpha);
                pixel[kAlphaByte] = alpha;
                std::memcpy(out, pixel, sizeof pixel);
            }
        }
    }
    return kOfxStatOK;
}

// 8-bit: the core writes the module's bytes. Scaling colour then needs each pixel's
// alpha before the render: read from the source where the output is other memory,
// else kept aside first.
OfxStatus RenderBytes(const NoiseControls& controls, ColourRule colour, const ImagePixels& source,
                      const ImagePixels& output, const FrameWindow& place, const OfxRectI& window,
                      const OfxMemorySuiteV1& memory, void* effect) noexcept {
    const TopDownRows from = RowsOf(source, window);
    const TopDownRows to = RowsOf(output, window);
    const std::int32_t width = window.x2 - window.x1;
    const std::int32_t height = window.y2 - window.y1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * kPixelBytes;

    const std::uint8_t* before = from.top + kAlphaByte;
    std::int64_t beforeRow = from.step;
    std::ptrdiff_t beforeStep = kPixelBytes;
    std::optional<ScratchBlock> kept;
    if (colour == ColourRule::ScaleWithAlpha) {
        const ByteSpan in = SpanOf(from, height, rowBytes);
        const ByteSpan out = SpanOf(to, height, rowBytes);
        if (in.first < out.last && out.first < in.last) {
            kept.emplace(memory, effect, static_cast<std::size_t>(width) * height);
            if (kept->bytes() == nullptr)
                return kOfxStatErrMemory;
            for (std::int32_t r = 0; r < height; ++r) {
                const std::uint8_t* pixel = from.top + r * from.step + kAlphaByte;
                std::uint8_t* alpha = kept->bytes() + static_cast<std::size_t>(r) * width;
                for (std::int32_t x = 0; x < width; ++x, pixel += kPixelBytes)
                    alpha[x] = *pixel;
            }
            before = kept->bytes();
            beforeRow = width;
            beforeStep = 1;
        }
    }

    // Bottom-up images (most hosts') come as negative row bytes from the top row, which
    // the core walks in memory order.
    const SourceView in{from.top, from.step, width, height, AlphaPosition::Last};
    const ImageView out{to.top, to.step, width, height, AlphaPosition::Last};
    const RenderOutcome outcome = RenderNoiseWindow(controls, in, out, place);
    // (A window outside the frame cannot come from here; the core wrote nothing.)
    if (outcome == RenderOutcome::WindowOutsideFrame)
        return kOfxStatFailed;
    if (outcome == RenderOutcome::NothingToAdd) {
        // Alpha as it was, or zero with zero colour: nothing to scale.
        CopyOrFill(controls, source, output, window);
        return kOfxStatOK;
    }
    if (colour == ColourRule::ScaleWithAlpha) {
        for (std::int32_t i = 0; i < height; ++i) {
            const std::int32_t r = MemoryOrderRow(to, height, i);
            ScaleColourWithAlpha(to.top + r * to.step, kAlphaByte, before + r * beforeRow,
                                 beforeStep, width);
        }
    }
    return kOfxStatOK;
}

} // namespace

OfxStatus RenderPixels(const NoiseControls& controls, PixelDepth depth, ColourRule colour,
                       const ImagePixels& source, const ImagePixels& output, const OfxRectI& frame,
                       const OfxRectI& window, const OfxMemorySuiteV1& memory,
                       void* effect) noexcept {
    if (IsEmpty(window))
        return kOfxStatOK;
    const FrameWindow place = WindowInFrame(frame, window);
    switch (depth) {
    case PixelDepth::Byte:
        return RenderBytes(controls, colour, source, output, place, window, memory, effect);
    case PixelDepth::Short:
        return RenderDeep<std::uint16_t>(controls, colour, source, output, place, window, memory,
                                         effect);
    case PixelDepth::Float:
        return RenderDeep<float>(controls, colour, source, output, place, window, memory, effect);
    }
    return kOfxStatErrImageFormat;
}

void ClearPixels(const ImagePixels& output, const OfxRectI& window) noexcept {
    // Render passes the bands around the frame without checking them, and many are empty: with
    // window.y1 equal to inside.y1 the first has no rows. A negative width would also turn into a
    // huge size_t below.
    if (IsEmpty(window))
        return;
    const TopDownRows to = RowsOf(output, window);
    // For a float image 100 pixels wide this is 100 * 16 = 1600 bytes. Padding between rows and
    // pixels beside the window stay as they are.
    const std::size_t bytes = static_cast<std::size_t>(window.x2 - window.x1) * output.pixelBytes;
    const std::int32_t height = window.y2 - window.y1;
    for (std::int32_t i = 0; i < height; ++i)
        std::memset(to.top + MemoryOrderRow(to, height, i) * to.step, 0, bytes);
}

} // namespace speklor::ofx
