// The walk of the vector kernels: the same rows, columns, source rule and stream
// order as the plain kernels, a window of pixels at a time, the rows taken in the
// output's memory order. Each row runs whole windows, then the remainder; the
// remainder, like any window the source row does not cover whole, goes through a
// window-sized buffer of the walk's own, so the shading is written once. A row's
// streams start one frame row (the output's width plus the row gap, the frame's pixels
// beside a window of it) on from, or back from, the previous row's start, where the
// frame's walk has them.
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
#include "render/simd/MemoryPolicy.h"
#include "render/simd/VectorAlphaRules.h"

namespace speklor::simd {

// The overflow rule and the alpha's place in the pixel: chosen once per window by a
// switch, not by instantiating the walk for each. A walk then holds one copy of its
// noise and six short tails instead of six whole walks: the plug-ins went from 5.6 MB
// of code to 0.9 MB, while the kernels' cycles per pixel stayed within the noise of
// bench/NoiseKernelsBench.cpp (the branch is taken the same way every window).
enum class PixelForm : std::uint8_t {
    ClipFirst,
    ClipLast,
    WrapBackFirst,
    WrapBackLast,
    WrapFirst,
    WrapLast
};

// One window's output: every chain's source vector shaded with its noise, stored.
template <LaneOps V, int Chains, std::int32_t Alpha, std::int32_t Overflow, AlphaPosition Position>
void ShadeChains(const typename V::Float (&noise)[Chains], const ShadeAmount<V>& amount,
                 const std::uint8_t* from, std::uint8_t* to, bool stream) {
    constexpr std::size_t kVectorBytes = std::size_t{V::kLanes} * kPixelBytes;
    for (int c = 0; c < Chains; ++c) {
        const typename V::Int pixels = ShadePixels<V, Alpha, Overflow, Position>(
            V::Load(from + c * kVectorBytes), noise[c], amount);
        MemoryPolicy<V>::Store(to + c * kVectorBytes, pixels, stream);
    }
}

template <LaneOps V, int Chains, std::int32_t Alpha>
void ShadeWindow(PixelForm form, const typename V::Float (&noise)[Chains],
                 const ShadeAmount<V>& amount, const std::uint8_t* from, std::uint8_t* to,
                 bool stream) {
    using enum AlphaPosition;
    switch (form) {
    case PixelForm::ClipFirst:
        return ShadeChains<V, Chains, Alpha, kOverflowClip, First>(noise, amount, from, to, stream);
    case PixelForm::ClipLast:
        return ShadeChains<V, Chains, Alpha, kOverflowClip, Last>(noise, amount, from, to, stream);
    case PixelForm::WrapBackFirst:
        return ShadeChains<V, Chains, Alpha, kOverflowWrapBack, First>(noise, amount, from, to,
                                                                       stream);
    case PixelForm::WrapBackLast:
        return ShadeChains<V, Chains, Alpha, kOverflowWrapBack, Last>(noise, amount, from, to,
                                                                      stream);
    case PixelForm::WrapFirst:
        return ShadeChains<V, Chains, Alpha, kOverflowWrap, First>(noise, amount, from, to, stream);
    case PixelForm::WrapLast:
        return ShadeChains<V, Chains, Alpha, kOverflowWrap, Last>(noise, amount, from, to, stream);
    }
}

// Add and Clamp use the noise only as v * amount. Where the lanes can give v as an
// exact multiple of a power of two (RawValue), that factor moves into the amount,
// one multiplication less per vector, as long as amount * factor is exact. A set that
// converts fixed-point numbers in one step has no multiplication to save.
template <class V, class Lanes, std::int32_t Alpha>
constexpr bool kCanScaleAmount = (Alpha == kAlphaAdd || Alpha == kAlphaClamp) &&
                                 !ConvertsFixedPoint<V> && requires {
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
template <LaneOps V, class Lanes, std::int32_t Alpha, bool ScaledAmount = false>
[[gnu::flatten]] void WalkImage(const NoiseSettings& settings, Lanes rowStart,
                                const SourceView& source, const ImageView& output,
                                WindowWalk window, PixelForm form) {
    if constexpr (kCanScaleAmount<V, Lanes, Alpha> && !ScaledAmount) {
        if (AmountTakesScale(rowStart, settings.amount)) {
            return WalkImage<V, Lanes, Alpha, true>(settings, rowStart, source, output, window,
                                                    form);
        }
    }
    constexpr int kWindow = Lanes::kWindow;
    constexpr int kChains = Lanes::kChains;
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
    const ShadeAmount<V> amount(amountFactor);
    const MemoryPolicy<V> memory(output, window);
    // A window the source row does not cover whole, and the row's last one when it is
    // short, go through these: the same shading as every other window, one copy of it.
    alignas(64) std::uint8_t sourceWindow[kWindow * kPixelBytes];
    alignas(64) std::uint8_t outputWindow[kWindow * kPixelBytes];

    for (std::int32_t row = 0; row < output.height; ++row) {
        const std::int32_t y = upwards ? output.height - 1 - row : row;
        const SourceRow in = SourceRowFor(source, y, width);
        std::uint8_t* out = RowAddress(output, y);
        Lanes lanes = rowStart;
        rowStart.Advance(frameRow);
        memory.StartRow(in, width);
        for (std::int32_t x = 0;; x += kWindow) {
            const std::int32_t rest = width - x; // no overflow near INT32_MAX
            const bool whole = rest >= kWindow;
            // The lanes move on first: the products for the next window (each stream's
            // one serial step) then start before this window's shading, not after it.
            // Not past the row's end, where the next row starts from rowStart: a narrow
            // window's row is often a single window, and the products would double.
            const Lanes current = lanes;
            if (rest > kWindow)
                lanes.Advance();
            const std::uint8_t* from = sourceWindow;
            if (in.covered - x >= kWindow) {
                from = in.pixels + static_cast<std::size_t>(x) * kPixelBytes;
            } else {
                CopySourcePixels(in, x, whole ? kWindow : rest, sourceWindow);
            }
            std::uint8_t* to =
                whole ? out + static_cast<std::size_t>(x) * kPixelBytes : outputWindow;
            typename V::Float noise[kChains];
            for (int c = 0; c < kChains; ++c) {
                if constexpr (ScaledAmount) {
                    noise[c] = current.RawValue(c);
                } else {
                    noise[c] = current.Value(c);
                }
            }
            ShadeWindow<V, kChains, Alpha>(form, noise, amount, from, to,
                                           whole && memory.Streaming());
            if (!whole) {
                std::memcpy(out + static_cast<std::size_t>(x) * kPixelBytes, outputWindow,
                            static_cast<std::size_t>(rest) * kPixelBytes);
                break;
            }
            if (rest == kWindow)
                break;
        }
    }
    memory.Finish();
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

// A kernel for one noise sequence, starting from `lanes`: the alpha rule becomes a
// template argument, the overflow rule and the alpha position a PixelForm.
template <LaneOps V, class Lanes>
std::int32_t RenderLanes(const NoiseSettings& settings, const Lanes& lanes,
                         const SourceView& source, const ImageView& output, WindowWalk window) {
    if (output.width <= 0 || output.height <= 0)
        return 0;
    const int last = output.alpha == AlphaPosition::Last ? 1 : 0;
    PixelForm form;
    switch (settings.overflowMode) {
    case kOverflowClip:
        form = static_cast<PixelForm>(static_cast<int>(PixelForm::ClipFirst) + last);
        break;
    case kOverflowWrapBack:
        form = static_cast<PixelForm>(static_cast<int>(PixelForm::WrapBackFirst) + last);
        break;
    case kOverflowWrap:
        form = static_cast<PixelForm>(static_cast<int>(PixelForm::WrapFirst) + last);
        break;
    default:
        CopyImage<V>(source, output);
        return 0;
    }
    switch (settings.alphaMode) {
    case kAlphaAdd:
        WalkImage<V, Lanes, kAlphaAdd>(settings, lanes, source, output, window, form);
        break;
    case kAlphaClamp:
        WalkImage<V, Lanes, kAlphaClamp>(settings, lanes, source, output, window, form);
        break;
    case kAlphaScale:
        WalkImage<V, Lanes, kAlphaScale>(settings, lanes, source, output, window, form);
        break;
    case kAlphaEdges:
        WalkImage<V, Lanes, kAlphaEdges>(settings, lanes, source, output, window, form);
        break;
    default:
        CopyImage<V>(source, output);
        break;
    }
    return 0;
}

} // namespace speklor::simd
