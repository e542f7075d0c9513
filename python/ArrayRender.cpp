#include "python/ArrayRender.h"

#include <cstring>
#include <vector>

#include "controls/DeepAlpha.h"
#include "controls/PremultipliedColour.h"
#include "controltable/NothingToAdd.h"
#include "render/FloatEnvironment.h"
#include "render/RenderNoiseImage.h"

namespace speklor::python {
namespace {

std::uint8_t* At(const ArrayImage& image, std::int64_t y, std::int64_t x, std::int64_t c = 0) {
    return image.data + y * image.strides[0] + x * image.strides[1] + c * image.strides[2];
}

// The bytes an image covers, as [first, last).
struct ByteSpan {
    std::uintptr_t first, last;
};
ByteSpan SpanOf(const ArrayImage& image) {
    const std::int64_t counts[3] = {image.height, image.width, 4};
    std::int64_t low = 0, high = 0;
    for (int d = 0; d < 3; ++d) {
        const std::int64_t reach = (counts[d] - 1) * image.strides[d];
        (reach < 0 ? low : high) += reach;
    }
    const auto base = reinterpret_cast<std::uintptr_t>(image.data);
    return {base + static_cast<std::uintptr_t>(low),
            base + static_cast<std::uintptr_t>(high + ChannelBytes(image.depth))};
}

bool SameLayout(const ArrayImage& a, const ArrayImage& b) {
    return a.data == b.data && a.strides[0] == b.strides[0] && a.strides[1] == b.strides[1] &&
           a.strides[2] == b.strides[2];
}

// Pixels packed in each row, channels in order: what the core's views describe.
bool RowsPacked(const ArrayImage& image) {
    const std::int64_t channel = ChannelBytes(image.depth);
    return image.strides[2] == channel && image.strides[1] == 4 * channel;
}

// `image` copied into `store`, packed, top row first.
ArrayImage Packed(const ArrayImage& image, std::vector<std::uint8_t>& store) {
    const std::int64_t channel = ChannelBytes(image.depth);
    const std::int64_t rowBytes = image.width * 4 * channel;
    store.resize(static_cast<std::size_t>(rowBytes * image.height));
    ArrayImage packed{
        store.data(), image.height, image.width, {rowBytes, 4 * channel, channel}, image.depth};
    for (std::int64_t y = 0; y < image.height; ++y)
        for (std::int64_t x = 0; x < image.width; ++x)
            for (int c = 0; c < 4; ++c)
                std::memcpy(At(packed, y, x, c), At(image, y, x, c), channel);
    return packed;
}

void CopyPixels(const ArrayImage& from, const ArrayImage& to) {
    if (SameLayout(from, to))
        return;
    const std::int64_t channel = ChannelBytes(to.depth);
    for (std::int64_t y = 0; y < to.height; ++y)
        for (std::int64_t x = 0; x < to.width; ++x)
            for (int c = 0; c < 4; ++c)
                std::memcpy(At(to, y, x, c), At(from, y, x, c), channel);
}

// No noise to add: the source as it is, or zero for Scale, as the module's host does it
// (every depth's zero is all bits clear).
void CopyOrFill(const NoiseControls& controls, const ArrayImage& from, const ArrayImage& to) {
    if (OutputWithoutNoise(controls.alphaMode) == WithoutNoise::CopySource) {
        CopyPixels(from, to);
        return;
    }
    const std::int64_t channel = ChannelBytes(to.depth);
    for (std::int64_t y = 0; y < to.height; ++y)
        for (std::int64_t x = 0; x < to.width; ++x)
            for (int c = 0; c < 4; ++c)
                std::memset(At(to, y, x, c), 0, channel);
}

// 8-bit: the core writes the module's bytes straight into the output when both images'
// rows are packed, else through packed copies.
void RenderBytes(const NoiseControls& controls, AlphaPosition alpha, bool premultiplied,
                 const ArrayImage& from, const ArrayImage& output) {
    const int alphaByte = alpha == AlphaPosition::First ? 0 : 3;
    const auto width = static_cast<std::int32_t>(output.width);
    const auto height = static_cast<std::int32_t>(output.height);
    std::vector<std::uint8_t> inStore, outStore, kept;
    const ArrayImage in = RowsPacked(from) ? from : Packed(from, inStore);
    ArrayImage out = output;
    if (!RowsPacked(output)) {
        outStore.resize(static_cast<std::size_t>(output.width * output.height * 4));
        out = {outStore.data(), output.height, output.width, {output.width * 4, 4, 1}, Depth::Byte};
    }
    // Scaling colour needs each pixel's alpha before the render, which a render in place
    // overwrites.
    const std::uint8_t* before = in.data + alphaByte;
    std::int64_t beforeRow = in.strides[0];
    std::ptrdiff_t beforeStep = kPixelBytes;
    if (premultiplied && in.data == out.data) {
        kept.resize(static_cast<std::size_t>(output.width * output.height));
        for (std::int64_t y = 0; y < in.height; ++y)
            for (std::int64_t x = 0; x < in.width; ++x)
                kept[static_cast<std::size_t>(y * in.width + x)] = *At(in, y, x, alphaByte);
        before = kept.data();
        beforeRow = output.width;
        beforeStep = 1;
    }

    const SourceView source{in.data, in.strides[0], width, height, alpha};
    const ImageView target{out.data, out.strides[0], width, height, alpha};
    if (RenderNoiseImage(controls, source, target) == RenderOutcome::NothingToAdd) {
        CopyOrFill(controls, from, output);
        return;
    }
    if (premultiplied)
        for (std::int32_t y = 0; y < height; ++y)
            ScaleColourWithAlpha(At(out, y, 0), alphaByte, before + y * beforeRow, beforeStep,
                                 width);
    if (out.data != output.data)
        CopyPixels(out, output);
}

template <class Channel> Channel DeepFromLevel(std::uint8_t level) {
    if constexpr (sizeof(Channel) == 2)
        return ShortFromLevel(level);
    else
        return FloatFromLevel(level);
}

// 16-bit and float: the OpenFX plug-in's rule, through a plane of 8-bit levels.
template <class Channel>
void RenderDeep(const NoiseControls& controls, AlphaPosition alpha, bool premultiplied,
                const ArrayImage& from, const ArrayImage& output) {
    const int alphaIndex = alpha == AlphaPosition::First ? 0 : 3;
    const auto width = static_cast<std::int32_t>(output.width);
    const auto height = static_cast<std::int32_t>(output.height);
    const std::size_t planeBytes = static_cast<std::size_t>(output.width * output.height * 4);
    std::vector<std::uint8_t> levels(planeBytes), noisy(planeBytes);
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x) {
            Channel a;
            std::memcpy(&a, At(from, y, x, alphaIndex), sizeof a);
            levels[static_cast<std::size_t>((y * width + x) * 4 + alphaIndex)] = AlphaLevel(a);
        }
    const std::int64_t planeRow = std::int64_t{width} * kPixelBytes;
    const SourceView levelView{levels.data(), planeRow, width, height, alpha};
    const ImageView noisyView{noisy.data(), planeRow, width, height, alpha};
    if (RenderNoiseImage(controls, levelView, noisyView) == RenderOutcome::NothingToAdd) {
        CopyOrFill(controls, from, output);
        return;
    }
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x) {
            // The whole source pixel first: the output may be the same memory.
            Channel pixel[4];
            for (int c = 0; c < 4; ++c)
                std::memcpy(&pixel[c], At(from, y, x, c), sizeof(Channel));
            const Channel a = DeepFromLevel<Channel>(
                noisy[static_cast<std::size_t>((y * width + x) * 4 + alphaIndex)]);
            // Colour passes by its bits (NaN payloads too), or is scaled with alpha.
            if (premultiplied)
                for (int c = 0; c < 4; ++c)
                    if (c != alphaIndex)
                        pixel[c] = ColourUnderNewAlpha(pixel[c], pixel[alphaIndex], a);
            pixel[alphaIndex] = a;
            for (int c = 0; c < 4; ++c)
                std::memcpy(At(output, y, x, c), &pixel[c], sizeof(Channel));
        }
}

} // namespace

void RenderArray(const NoiseControls& controls, AlphaPosition alpha, bool premultiplied,
                 const ArrayImage& source, const ArrayImage& output) {
    if (output.height == 0 || output.width == 0)
        return;
    // Levels, rounding and the colour rule depend on the floating-point environment, so
    // the conversions run in the default one, as the core's own render does.
    const DefaultFloatEnvironment environment;
    // A source that shares memory with the output other than pixel for pixel is read
    // whole before anything is written.
    std::vector<std::uint8_t> copy;
    ArrayImage from = source;
    const ByteSpan in = SpanOf(source), out = SpanOf(output);
    if (in.first < out.last && out.first < in.last && !SameLayout(source, output))
        from = Packed(source, copy);
    switch (output.depth) {
    case Depth::Byte:
        RenderBytes(controls, alpha, premultiplied, from, output);
        return;
    case Depth::Short:
        RenderDeep<std::uint16_t>(controls, alpha, premultiplied, from, output);
        return;
    case Depth::Float:
        RenderDeep<float>(controls, alpha, premultiplied, from, output);
        return;
    }
}

} // namespace speklor::python
