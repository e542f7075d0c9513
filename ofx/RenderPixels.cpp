/*
 * Renders one window by handing the core 8-bit RGBA views of it. Byte images are viewed in place,
 * while 16-bit and float images have their alpha reduced to 8-bit levels in a scratch plane,
 * rendered into a second plane, and widened again beside the untouched colour. When the core
 * reports that there is nothing to add, the output is filled here by a plain copy or clear. Rows
 * are counted from the window's top in both images, whichever way each lies in memory.
 */
#include "ofx/RenderPixels.h"

#include <cstring>

#include "controls/NothingToAdd.h"
#include "ofx/DeepAlpha.h"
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

// Channel is the type of one stored component, 16-bit integer or float. The source's alpha is read
// in full before the output is first written, so rendering in place works.
template <class Channel>
OfxStatus RenderDeep(const NoiseControls& controls, const ImagePixels& source,
                     const ImagePixels& output, const FrameWindow& place, const OfxRectI& window,
                     const OfxMemorySuiteV1& memory, void* effect) noexcept {
    const std::int32_t width = window.x2 - window.x1;
    const std::int32_t height = window.y2 - window.y1;
    // Widened before multiplying, so that a large window does not overflow 32 bits.
    const std::size_t planeBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kPixelBytes;
    void* block = nullptr;
    // One block holds both planes, the levels first and the core's result after them, so each way
    // out below has a single block to free.
    if (memory.memoryAlloc(effect, 2 * planeBytes, &block) != kOfxStatOK || block == nullptr)
        return kOfxStatErrMemory;
    std::uint8_t* const levels = static_cast<std::uint8_t*>(block);
    std::uint8_t* const noisy = levels + planeBytes;

    const TopDownRows from = RowsOf(source, window);
    const TopDownRows to = RowsOf(output, window);
    for (std::int32_t i = 0; i < height; ++i) {
        const std::int32_t r = MemoryOrderRow(from, height, i);
        const std::uint8_t* row = from.top + r * from.step;
        // The planes are packed with no padding and always run top-down: r = 0 is the window's top
        // row whatever the sign of the image's step.
        std::uint8_t* plane = levels + static_cast<std::size_t>(r) * width * kPixelBytes;
        for (std::int32_t x = 0; x < width; ++x, row += 4 * sizeof(Channel), plane += kPixelBytes) {
            Channel alpha;
            // Alpha is the fourth component, at byte 6 of an 8-byte pixel or byte 12 of a 16-byte
            // one. Copying its bytes makes no demand on the alignment of the host's rows.
            std::memcpy(&alpha, row + kAlphaByte * sizeof(Channel), sizeof alpha);
            // Only alpha goes through the planes. Colour is zeroed so that the core is given
            // defined bytes, and its colour output is never read.
            std::memset(plane, 0, kAlphaByte);
            plane[kAlphaByte] = AlphaLevel(alpha);
        }
    }
    const std::int64_t planeRow = std::int64_t{width} * kPixelBytes;
    const SourceView levelView{levels, planeRow, width, height, AlphaPosition::Last};
    const ImageView noisyView{noisy, planeRow, width, height, AlphaPosition::Last};
    const RenderOutcome outcome = RenderNoiseWindow(controls, levelView, noisyView, place);
    // The output has not been touched yet; only the scratch block has to go back.
    if (outcome == RenderOutcome::WindowOutsideFrame) {
        memory.memoryFree(block);
        return kOfxStatFailed;
    }
    // Copies from the source itself, not from the levels, so an unchanged alpha keeps its full
    // 16-bit or float precision instead of being rounded to one of 256 levels.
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
                // Colour by its bits, so that every value (NaN payloads too) passes.
                std::memmove(out, in, kAlphaByte * sizeof(Channel));
                Channel alpha;
                // The component's size tells the two instantiations apart: 2 bytes for the 16-bit
                // depth, otherwise float.
                if constexpr (sizeof(Channel) == 2)
                    alpha = ShortFromLevel(plane[kAlphaByte]);
                else
                    alpha = FloatFromLevel(plane[kAlphaByte]);
                std::memcpy(out + kAlphaByte * sizeof(Channel), &alpha, sizeof alpha);
            }
        }
    }
    memory.memoryFree(block);
    return kOfxStatOK;
}

} // namespace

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

OfxStatus RenderPixels(const NoiseControls& controls, PixelDepth depth, const ImagePixels& source,
                       const ImagePixels& output, const OfxRectI& frame, const OfxRectI& window,
                       const OfxMemorySuiteV1& memory, void* effect) noexcept {
    if (IsEmpty(window))
        return kOfxStatOK;
    // The window's place within the whole frame goes to the core with the views, since the noise
    // counts pixels over the frame and not over the window.
    const FrameWindow place = WindowInFrame(frame, window);
    switch (depth) {
    case PixelDepth::Byte: {
        const TopDownRows from = RowsOf(source, window);
        const TopDownRows to = RowsOf(output, window);
        const std::int32_t width = window.x2 - window.x1;
        const std::int32_t height = window.y2 - window.y1;
        // Bottom-up images (most hosts') come as negative row bytes from the top row,
        // which the core walks in memory order.
        const SourceView in{from.top, from.step, width, height, AlphaPosition::Last};
        const ImageView out{to.top, to.step, width, height, AlphaPosition::Last};
        const RenderOutcome outcome = RenderNoiseWindow(controls, in, out, place);
        // (A window outside the frame cannot come from here; the core wrote nothing.)
        if (outcome == RenderOutcome::WindowOutsideFrame)
            return kOfxStatFailed;
        if (outcome == RenderOutcome::NothingToAdd)
            CopyOrFill(controls, source, output, window);
        return kOfxStatOK;
    }
    case PixelDepth::Short:
        return RenderDeep<std::uint16_t>(controls, source, output, place, window, memory, effect);
    case PixelDepth::Float:
        return RenderDeep<float>(controls, source, output, place, window, memory, effect);
    }
    // Reached only by a depth value that is none of the three enumerators.
    return kOfxStatErrImageFormat;
}

} // namespace speklor::ofx
