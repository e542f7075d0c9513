// The frame the render benchmarks read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "render/ImageView.h"

namespace speklor::bench {

// A frame as a host allocates it: rows packed, the first one cache-line aligned.
struct Frame {
    Frame(std::int32_t width, std::int32_t height)
        : bytes(static_cast<std::size_t>(width) * height * kPixelBytes),
          storage(static_cast<std::uint8_t*>(std::aligned_alloc(64, bytes)), &std::free),
          view{storage.get(), std::int64_t{width} * kPixelBytes, width, height,
               AlphaPosition::First} {}
    std::uint8_t* data() const { return storage.get(); }
    SourceView source() const {
        return {view.data, view.rowBytes, view.width, view.height, view.alpha};
    }
    std::size_t bytes;
    std::unique_ptr<std::uint8_t, decltype(&std::free)> storage;
    ImageView view;
};

} // namespace speklor::bench
