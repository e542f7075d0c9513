// How a walk meets memory: whether its output goes past the caches, and whether it
// asks for source lines ahead of the prefetchers. Decided once per render, from the
// output and the frame the window belongs to, never per pixel.
//
// Templates only, instantiated per instruction set (see LaneStream.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/ImageView.h"
#include "render/NoiseSettings.h"
#include "render/SourceRow.h"
#include "render/simd/LaneOps.h"

namespace speklor::simd {

// Streaming stores skip reading each line before it is written (as memcpy does for
// large copies). Measured on a 32 MiB last-level cache (a kernel after a memcpy of the
// frame, as in bench/), they win from about 12 MiB of output on, 14 % at 14 MiB and
// 13 % at 3840x2160, and lose slightly below 10 MiB, where the frame stays in the cache
// for whoever reads it next: so they are taken once source and output together fill
// three quarters of such a cache. The size is fixed rather than asked of the CPU:
// under a hypervisor each CPUID leaf traps, and walking the cache leaves took 38 us
// here, longer than rendering a small frame. Streaming stores need whole vectors on
// aligned addresses, so every row must start on one. A window of a frame is stored
// as the whole frame would be: its pieces, rendered one after another, fill the cache
// as the whole frame does.
inline constexpr std::int64_t kStreamingFrameBytes = std::int64_t{24} << 20; // source and output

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

template <LaneOps V> class MemoryPolicy {
  public:
    MemoryPolicy(const ImageView& output, const WindowWalk& window)
        : streaming_(Streams(output, window)),
          prefetchRight_(std::int64_t{output.width} * kPixelBytes <= kPrefetchRightBytes) {}

    bool Streaming() const { return streaming_; }

    // At the start of each row.
    void StartRow(const SourceRow& row, std::int32_t width) const {
        if (!prefetchRight_ || row.pixels == nullptr)
            return;
        const std::size_t bytes = static_cast<std::size_t>(width) * kPixelBytes;
        for (std::size_t b = 0; b < bytes; b += 64)
            __builtin_prefetch(row.pixels + bytes + b, 0, 3);
    }

    // A whole vector of output pixels; `stream` is Streaming() where `to` lies in the
    // output, false in a buffer of the walk's own.
    static void Store(std::uint8_t* to, typename V::Int pixels, bool stream) {
        if (stream) {
            V::StoreStreaming(to, pixels);
        } else {
            V::Store(to, pixels);
        }
    }

    // After the last store: orders streaming stores before whatever the host does next.
    void Finish() const {
        if (streaming_)
            V::FenceStores();
    }

  private:
    static bool Streams(const ImageView& output, const WindowWalk& window) {
        constexpr std::int64_t kVectorBytes = std::int64_t{V::kLanes} * kPixelBytes;
        const std::int64_t own = std::int64_t{output.width} * output.height;
        const std::int64_t pixels = window.framePixels > own ? window.framePixels : own;
        // Counted in pixels: a frame's bytes, source and output, can pass 2^63.
        static_assert(kStreamingFrameBytes % (2 * kPixelBytes) == 0);
        return pixels >= kStreamingFrameBytes / (2 * kPixelBytes) &&
               reinterpret_cast<std::uintptr_t>(output.data) % kVectorBytes == 0 &&
               output.rowBytes % kVectorBytes == 0;
    }

    bool streaming_;
    bool prefetchRight_;
};

} // namespace speklor::simd
