// An image inside a larger block of random bytes: the bytes around and between the
// rows are guards, so comparing whole blocks shows any write outside the pixels as
// well as any pixel that differs. The first row can start at any byte offset and
// rows may run bottom-up or carry padding of any size.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "render/ImageView.h"

namespace speklor::test {

struct FrameShape {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t padding = 0; // bytes after each row's pixels
    bool bottomUp = false;    // negative rowBytes
    std::int32_t offset = 0;  // bytes from a 64-byte aligned address to the first row
    AlphaPosition alpha = AlphaPosition::First;
};

class GuardedFrame {
  public:
    GuardedFrame(const FrameShape& shape, std::mt19937& random);
    GuardedFrame(const GuardedFrame& other);
    GuardedFrame& operator=(const GuardedFrame&) = delete;

    ImageView& view() { return view_; }
    SourceView source() const {
        return {view_.data, view_.rowBytes, view_.width, view_.height, view_.alpha};
    }
    // Offset of the first byte of the guarded region that differs from `other`'s, or -1.
    std::ptrdiff_t FirstDifference(const GuardedFrame& other) const;

  private:
    static constexpr std::int32_t kMargin = 64;
    static constexpr std::size_t kAlignment = 64;

    void Place();
    std::uint8_t* region() { return block_.data() + start_; }
    const std::uint8_t* region() const { return block_.data() + start_; }

    FrameShape shape_;
    std::vector<std::uint8_t> block_; // the region plus room to align it
    std::size_t start_ = 0;           // where the region starts in block_
    std::size_t size_ = 0;            // guards, pixels and padding
    ImageView view_{};
};

} // namespace speklor::test
