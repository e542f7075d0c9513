// The walk of the vector kernels: the same rows, columns, source rule and stream
// order as the plain kernels, a window of pixels at a time, the rows taken in the
// output's memory order. Each row runs whole windows, then the remainder; its streams
// start one frame row (the output's width plus the row gap, the frame's pixels beside
// a window of it) on from, or back from, the previous row's start, where the frame's
// walk has them.
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/ImageView.h"
#include "render/NoiseSettings.h"
#include "render/SourceRow.h"
#include "render/StreamJump.h"
#include "render/simd/LaneOps.h"
#include "render/simd/VectorAlphaRules.h"

namespace speklor::simd {

// Source pixels x .. x + count - 1 of a row; positions outside the source read as
// the zero pixel, as in the plain kernels.
template <class V> typename V::Int LoadSource(const SourceRow& row, std::int32_t x, int count) {
    const std::int32_t inside = row.covered - x;
    const std::uint8_t* pixels =
        row.pixels + (inside > 0 ? static_cast<std::size_t>(x) * kPixelBytes : 0);
    if (inside >= count)
        return count == V::kLanes ? V::Load(pixels) : V::LoadPartial(pixels, count);
    if (inside > 0)
        return V::LoadPartial(pixels, inside);
    return V::Broadcast(0);
}

// Where the output goes: through the caches, or past them with streaming stores,
// which skip reading each line before it is written (as memcpy does for large copies).
// Measured on a 32 MiB last-level cache (a kernel after a memcpy of the frame, as in
// bench/), streaming stores win from about 12 MiB of output on, 14 % at 14 MiB and
// 13 % at 3840x2160, and lose slightly below 10 MiB, where the frame stays in the cache
// for whoever reads it next: so they are taken once source and output together fill
// three quarters of such a cache. The size is fixed rather than asked of the CPU:
// under a hypervisor each CPUID leaf traps, and walking the cache leaves took 38 us
// here, longer than rendering a small frame. Streaming stores need whole vectors on
// aligned addresses, so every row must start on one. A window of a frame is stored
// as the whole frame would be: its pieces, rendered one after another, fill the cache
// as the whole frame does.
inline constexpr std::int64_t kStreamingFrameBytes = std::int64_t{24} << 20; // source and output

template <class V> bool UseStreamingStores(const ImageView& output, const WindowWalk& window) {
    constexpr std::int64_t kVectorBytes = std::int64_t{V::kLanes} * kPixelBytes;
    const std::int64_t own = std::int64_t{output.width} * output.height;
    const std::int64_t pixels = window.framePixels > own ? window.framePixels : own;
    // Counted in pixels: a frame's bytes, source and output, can pass 2^63.
    static_assert(kStreamingFrameBytes % (2 * kPixelBytes) == 0);
    return pixels >= kStreamingFrameBytes / (2 * kPixelBytes) &&
           reinterpret_cast<std::uintptr_t>(output.data) % kVectorBytes == 0 &&
           output.rowBytes % kVectorBytes == 0;
}

// A host that renders tiles renders a row of them, one after another (or side by side
// on its threads): the next tile's rows go on where this one's end, each in a page of
// its own, more pages than the caches' prefetchers follow at once. So a narrow window
// asks for the source pixels to the right of each of its rows, as many again as the
// row has, while it works on the row. A prefetch never faults, wherever it points.
// Measured on 3840x2160 as 64x64 tiles on one thread, against the whole frame: Uniform
// Random 1.45 to 1.26, Squared Random 1.59 to 1.24, Uniform Animation 1.59 to 1.04,
// Squared Animation 1.44 to 1.15 (medians of 5 runs on a shared machine); wider rows
// keep the prefetchers' own pace.
inline constexpr std::int64_t kPrefetchRightBytes = 1024;

template <LaneOps V> void PrefetchRightOf(const SourceRow& row, std::int32_t width) {
    if (row.pixels == nullptr)
        return;
    const std::size_t bytes = static_cast<std::size_t>(width) * kPixelBytes;
    for (std::size_t b = 0; b < bytes; b += 64)
        __builtin_prefetch(row.pixels + bytes + b, 0, 3);
}

// Add and Clamp use the noise only as v * amount. Where the lanes can give v as an
// exact multiple of a power of two (RawValue), that factor moves into the amount,
// one multiplication less per vector, as long as amount * factor is exact.
template <class Lanes, std::int32_t Alpha>
constexpr bool kCanScaleAmount = (Alpha == kAlphaAdd || Alpha == kAlphaClamp) && requires {
    Lanes::kRawScale;
};

// Lanes whose raw values are exact only for some settings say so (RawValuesExact).
template <class Lanes> bool AmountTakesScale(const Lanes& lanes, float amount) {
    if constexpr (requires { lanes.RawValuesExact(); }) {
        if (!lanes.RawValuesExact())
            return false;
    }
    const float scaled = amount * Lanes::kRawScale;
    return scaled * (1.0f / Lanes::kRawScale) == amount; // false for NaN: the plain path
}

// Flattened so the lanes' states and constants live in registers for the whole walk.
// The walk starts from the lanes it is handed, at the output's first pixel.
template <LaneOps V, class Lanes, std::int32_t Alpha, std::int32_t Overflow, AlphaPosition Position,
          bool ScaledAmount = false>
[[gnu::flatten]] void WalkImage(const NoiseSettings& settings, Lanes rowStart,
                                const SourceView& source, const ImageView& output,
                                WindowWalk window) {
    if constexpr (kCanScaleAmount<Lanes, Alpha> && !ScaledAmount) {
        if (AmountTakesScale(rowStart, settings.amount)) {
            return WalkImage<V, Lanes, Alpha, Overflow, Position, true>(settings, rowStart, source,
                                                                        output, window);
        }
    }
    constexpr int kLanes = V::kLanes;
    constexpr int kWindow = Lanes::kWindow;
    const std::int32_t width = output.width;
    // Rows go in the output's memory order: top to bottom, or, when its rows run
    // bottom-up (negative row bytes, as most tiling hosts hand them), from the last row
    // up, so the stores and loads run forwards through memory instead of a row back at
    // a time. The streams then start at the last row and step back a frame row per row.
    // Each row's first lanes come from the previous row's first by one such jump,
    // started as the row starts: its products overlap the row's work, where a jump from
    // the row's end would wait for the row's last window, then hold up the next row
    // (which, in a narrow window, is most of the walk).
    const std::uint64_t frameRowPixels = std::uint64_t(width) + window.rowGap;
    const bool upwards = output.rowBytes < 0 && output.height > 1;
    if (upwards)
        rowStart.Advance(JumpOverPixels(frameRowPixels * std::uint64_t(output.height - 1)));
    // (A single row needs no jump at all, and a one-pixel render is mostly set-up.)
    PixelJump frameRow{};
    if (output.height > 1)
        frameRow = upwards ? JumpBackOverPixels(frameRowPixels) : JumpOverPixels(frameRowPixels);
    float amountFactor = settings.amount;
    if constexpr (ScaledAmount)
        amountFactor = settings.amount * Lanes::kRawScale;
    const typename V::Float amount = V::BroadcastFloat(amountFactor);
    const bool streaming = UseStreamingStores<V>(output, window);
    const bool prefetchRight = std::int64_t{width} * kPixelBytes <= kPrefetchRightBytes;
    auto noiseOf = [&](const Lanes& from, int chain) {
        if constexpr (ScaledAmount) {
            return from.RawValue(chain);
        } else {
            return from.Value(chain);
        }
    };
    auto shade = [&](const Lanes& from, typename V::Int pixels, int chain) {
        return ShadePixels<V, Alpha, Overflow, Position>(pixels, noiseOf(from, chain), amount);
    };

    for (std::int32_t row = 0; row < output.height; ++row) {
        const std::int32_t y = upwards ? output.height - 1 - row : row;
        const SourceRow in = SourceRowFor(source, y, width);
        std::uint8_t* out = RowAddress(output, y);
        Lanes lanes = rowStart;
        rowStart.Advance(frameRow);
        if (prefetchRight)
            PrefetchRightOf<V>(in, width);
        std::int32_t x = 0;
        for (; x <= width - kWindow; x += kWindow) { // no overflow near INT32_MAX
            // The lanes move on first: the products for the next window (each stream's
            // one serial step) then start before this window's shading, not after it.
            // Not past the row's end, where the next row starts from rowStart: a narrow
            // window's row is often a single window, and the products would double.
            const Lanes current = lanes;
            if (x < width - kWindow)
                lanes.Advance();
            for (int c = 0; c < Lanes::kChains; ++c) {
                const std::int32_t at = x + c * kLanes;
                const typename V::Int shaded = shade(current, LoadSource<V>(in, at, kLanes), c);
                std::uint8_t* to = out + static_cast<std::size_t>(at) * kPixelBytes;
                if (streaming) {
                    V::StoreStreaming(to, shaded);
                } else {
                    V::Store(to, shaded);
                }
            }
        }
        const int rest = width - x;
        // A fixed trip count, so every chain index is a constant and the lanes stay
        // in registers.
        for (int c = 0; c < Lanes::kChains; ++c) {
            if (c * kLanes >= rest)
                break;
            const std::int32_t at = x + c * kLanes;
            const int count = rest - c * kLanes < kLanes ? rest - c * kLanes : kLanes;
            V::StorePartial(out + static_cast<std::size_t>(at) * kPixelBytes,
                            shade(lanes, LoadSource<V>(in, at, count), c), count);
        }
    }
    if (streaming)
        V::FenceStores(); // order them before whatever the host does next
}

// An alphaMode or overflowMode outside the popups' values leaves every alpha as
// copied, so the output is the source, whatever the noise.
template <LaneOps V> void CopyImage(const SourceView& source, const ImageView& output) {
    const std::int32_t width = output.width;
    for (std::int32_t y = 0; y < output.height; ++y) {
        const SourceRow in = SourceRowFor(source, y, width);
        std::uint8_t* out = RowAddress(output, y);
        const std::size_t covered = static_cast<std::size_t>(in.covered) * kPixelBytes;
        if (covered > 0)
            std::memmove(out, in.pixels, covered);
        std::memset(out + covered, 0, static_cast<std::size_t>(width) * kPixelBytes - covered);
    }
}

template <LaneOps V, class Lanes, std::int32_t Alpha, std::int32_t Overflow>
void RenderLayout(const NoiseSettings& settings, const Lanes& lanes, const SourceView& source,
                  const ImageView& output, WindowWalk window) {
    if (output.alpha == AlphaPosition::First) {
        WalkImage<V, Lanes, Alpha, Overflow, AlphaPosition::First>(settings, lanes, source, output,
                                                                   window);
    } else {
        WalkImage<V, Lanes, Alpha, Overflow, AlphaPosition::Last>(settings, lanes, source, output,
                                                                  window);
    }
}

template <LaneOps V, class Lanes, std::int32_t Alpha>
void RenderAlphaMode(const NoiseSettings& settings, const Lanes& lanes, const SourceView& source,
                     const ImageView& output, WindowWalk window) {
    switch (settings.overflowMode) {
    case kOverflowClip:
        return RenderLayout<V, Lanes, Alpha, kOverflowClip>(settings, lanes, source, output,
                                                            window);
    case kOverflowWrapBack:
        return RenderLayout<V, Lanes, Alpha, kOverflowWrapBack>(settings, lanes, source, output,
                                                                window);
    case kOverflowWrap:
        return RenderLayout<V, Lanes, Alpha, kOverflowWrap>(settings, lanes, source, output,
                                                            window);
    default:
        return CopyImage<V>(source, output);
    }
}

// A kernel for one noise sequence, starting from `lanes`: the modes and the pixel
// layout become template arguments, so the pixel loop carries no per-pixel switch.
template <LaneOps V, class Lanes>
std::int32_t RenderLanes(const NoiseSettings& settings, const Lanes& lanes,
                         const SourceView& source, const ImageView& output, WindowWalk window) {
    if (output.width <= 0 || output.height <= 0)
        return 0;
    switch (settings.alphaMode) {
    case kAlphaAdd:
        RenderAlphaMode<V, Lanes, kAlphaAdd>(settings, lanes, source, output, window);
        break;
    case kAlphaClamp:
        RenderAlphaMode<V, Lanes, kAlphaClamp>(settings, lanes, source, output, window);
        break;
    case kAlphaScale:
        RenderAlphaMode<V, Lanes, kAlphaScale>(settings, lanes, source, output, window);
        break;
    case kAlphaEdges:
        RenderAlphaMode<V, Lanes, kAlphaEdges>(settings, lanes, source, output, window);
        break;
    default:
        CopyImage<V>(source, output);
        break;
    }
    return 0;
}

} // namespace speklor::simd
