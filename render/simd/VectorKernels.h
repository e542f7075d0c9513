// The walk of the vector kernels: the same rows, columns, source rule and stream
// order as the plain kernels, a window of pixels at a time. Each row runs whole
// windows, then the remainder, after which every stream is moved on by just the
// remainder's pixels so the next row continues the streams where this one stopped.
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/LayerImage.h"
#include "render/NoiseSettings.h"
#include "render/SourceRow.h"
#include "render/simd/VectorAlphaRules.h"

namespace speklor::simd {

// Source pixels x .. x + count - 1 of a row; positions outside the source read as
// the zero pixel, as in the plain kernels.
template <class V>
typename V::Int LoadSource(const SourceRow& row, std::int32_t x, int count) {
    const std::int32_t inside = row.covered - x;
    const std::uint8_t* pixels = row.pixels + (inside > 0 ? static_cast<std::size_t>(x) * kBytesPerPixel : 0);
    if (inside >= count) return count == V::kLanes ? V::Load(pixels) : V::LoadPartial(pixels, count);
    if (inside > 0) return V::LoadPartial(pixels, inside);
    return V::Broadcast(0);
}

// Outputs at least this large go past the caches anyway: their whole vectors are
// written with streaming stores, which skip reading each line before writing it
// (memcpy does the same for large copies).
inline constexpr std::int64_t kStreamingBytes = 16 << 20;

// Streaming stores need whole vectors on aligned addresses: every row must start
// on one.
template <class V>
bool UseStreamingStores(const LayerImage& output) {
    constexpr std::int64_t kVectorBytes = std::int64_t{V::kLanes} * kBytesPerPixel;
    const std::int64_t bytes = std::int64_t{output.width} * kBytesPerPixel * output.height;
    return bytes >= kStreamingBytes && reinterpret_cast<std::uintptr_t>(output.data) % kVectorBytes == 0 &&
           output.rowBytes % kVectorBytes == 0;
}

// Add and Clamp use the noise only as v * amount. Where the lanes can give v as an
// exact multiple of a power of two (RawValue), that factor moves into the amount,
// one multiplication less per vector, as long as amount * factor is exact.
template <class Lanes, std::int32_t Alpha>
constexpr bool kCanScaleAmount = (Alpha == kAlphaAdd || Alpha == kAlphaClamp) && requires { Lanes::kRawScale; };

template <class Lanes>
bool AmountTakesScale(float amount) {
    const float scaled = amount * Lanes::kRawScale;
    return scaled * (1.0f / Lanes::kRawScale) == amount;  // false for NaN: the plain path
}

// Flattened so the lanes' states and constants live in registers for the whole walk.
template <class V, class Lanes, std::int32_t Alpha, std::int32_t Overflow, bool ScaledAmount = false>
[[gnu::flatten]] void WalkImage(const NoiseSettings& settings, const LayerImage& source, const LayerImage& output) {
    if constexpr (kCanScaleAmount<Lanes, Alpha> && !ScaledAmount) {
        if (AmountTakesScale<Lanes>(settings.amount)) {
            return WalkImage<V, Lanes, Alpha, Overflow, true>(settings, source, output);
        }
    }
    constexpr int kLanes = V::kLanes;
    constexpr int kWindow = Lanes::kWindow;
    const std::int32_t width = output.width;
    float amountFactor = settings.amount;
    if constexpr (ScaledAmount) amountFactor = settings.amount * Lanes::kRawScale;
    const typename V::Float amount = V::BroadcastFloat(amountFactor);
    const bool streaming = UseStreamingStores<V>(output);
    Lanes lanes(settings);
    auto noiseOf = [&](int chain) {
        if constexpr (ScaledAmount) {
            return lanes.RawValue(chain);
        } else {
            return lanes.Value(chain);
        }
    };

    for (std::int32_t y = 0; y < output.height; ++y) {
        const SourceRow in = SourceRowFor(source, y, width);
        std::uint8_t* out = RowAddress(output, y);
        std::int32_t x = 0;
        for (; x <= width - kWindow; x += kWindow) {  // no overflow near INT32_MAX
            for (int c = 0; c < Lanes::kChains; ++c) {
                const std::int32_t at = x + c * kLanes;
                const typename V::Int pixels = LoadSource<V>(in, at, kLanes);
                const typename V::Int shaded = ShadePixels<V, Alpha, Overflow>(pixels, noiseOf(c), amount);
                std::uint8_t* to = out + static_cast<std::size_t>(at) * kBytesPerPixel;
                if (streaming) {
                    V::StoreStreaming(to, shaded);
                } else {
                    V::Store(to, shaded);
                }
            }
            lanes.Advance();
        }
        const int rest = width - x;
        if (rest == 0) continue;
        // A fixed trip count, so every chain index is a constant and the lanes stay
        // in registers.
        for (int c = 0; c < Lanes::kChains; ++c) {
            if (c * kLanes >= rest) break;
            const std::int32_t at = x + c * kLanes;
            const int count = rest - c * kLanes < kLanes ? rest - c * kLanes : kLanes;
            const typename V::Int pixels = LoadSource<V>(in, at, count);
            V::StorePartial(out + static_cast<std::size_t>(at) * kBytesPerPixel,
                            ShadePixels<V, Alpha, Overflow>(pixels, noiseOf(c), amount), count);
        }
        lanes.Advance(rest);
    }
    if (streaming) V::FenceStores();  // order them before whatever the host does next
}

// An alphaMode or overflowMode outside the popups' values leaves every alpha as
// copied, so the output is the source, whatever the noise.
template <class V>
void CopyImage(const LayerImage& source, const LayerImage& output) {
    const std::int32_t width = output.width;
    for (std::int32_t y = 0; y < output.height; ++y) {
        const SourceRow in = SourceRowFor(source, y, width);
        std::uint8_t* out = RowAddress(output, y);
        const std::size_t covered = static_cast<std::size_t>(in.covered) * kBytesPerPixel;
        if (covered > 0) std::memmove(out, in.pixels, covered);
        std::memset(out + covered, 0, static_cast<std::size_t>(width) * kBytesPerPixel - covered);
    }
}

template <class V, class Lanes, std::int32_t Alpha>
void RenderAlphaMode(const NoiseSettings& settings, const LayerImage& source, const LayerImage& output) {
    switch (settings.overflowMode) {
    case kOverflowClip: return WalkImage<V, Lanes, Alpha, kOverflowClip>(settings, source, output);
    case kOverflowWrapBack: return WalkImage<V, Lanes, Alpha, kOverflowWrapBack>(settings, source, output);
    case kOverflowWrap: return WalkImage<V, Lanes, Alpha, kOverflowWrap>(settings, source, output);
    default: return CopyImage<V>(source, output);
    }
}

// A kernel for one noise sequence: the modes become template arguments, so the
// pixel loop carries no per-pixel switch.
template <class V, class Lanes>
std::int32_t RenderLanes(const NoiseSettings* settings, const LayerImage* source, const LayerImage* output) {
    if (output->width <= 0 || output->height <= 0) return 0;
    switch (settings->alphaMode) {
    case kAlphaAdd: RenderAlphaMode<V, Lanes, kAlphaAdd>(*settings, *source, *output); break;
    case kAlphaClamp: RenderAlphaMode<V, Lanes, kAlphaClamp>(*settings, *source, *output); break;
    case kAlphaScale: RenderAlphaMode<V, Lanes, kAlphaScale>(*settings, *source, *output); break;
    case kAlphaEdges: RenderAlphaMode<V, Lanes, kAlphaEdges>(*settings, *source, *output); break;
    default: CopyImage<V>(*source, *output); break;
    }
    return 0;
}

} // namespace speklor::simd
