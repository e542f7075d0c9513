/*
 * Lays out a test image between two 64-byte margins and compares such blocks byte by byte. Both
 * constructors call Place() first, which sizes and aligns the block and points the view into it,
 * then fill the region with random bytes or a copy. FirstDifference() treats margins, padding and
 * pixels alike.
 */
#include "tests/render/fast/GuardedFrame.h"

#include <algorithm>
#include <cstring>

namespace speklor::test {

namespace {
std::size_t RegionBytes(const FrameShape& shape) {
    const std::int64_t rows = std::max(shape.height, 0);
    const std::int64_t stride =
        std::int64_t{std::max(shape.width, 0)} * kPixelBytes + shape.padding;
    return static_cast<std::size_t>(2 * 64 + shape.offset + rows * stride);
}
} // namespace

GuardedFrame::GuardedFrame(const FrameShape& shape, std::mt19937& random) : shape_(shape) {
    Place();
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t n = 0; n < size_; ++n)
        region()[n] = static_cast<std::uint8_t>(byte(random));
}

// The view must point into this object's own block, and start_ can differ between the two, so only
// the regions are copied.
GuardedFrame::GuardedFrame(const GuardedFrame& other) : shape_(other.shape_) {
    Place();
    std::memcpy(region(), other.region(), size_);
}

void GuardedFrame::Place() {
    size_ = RegionBytes(shape_);
    block_.assign(size_ + kAlignment, 0);
    // The region starts on a cache line, so offset 0 gives an aligned first row.
    const auto address = reinterpret_cast<std::uintptr_t>(block_.data());
    start_ = static_cast<std::size_t>((kAlignment - address % kAlignment) % kAlignment);

    const std::int32_t rows = std::max(shape_.height, 0);
    const std::int32_t stride = std::max(shape_.width, 0) * kPixelBytes + shape_.padding;
    std::uint8_t* first = region() + kMargin + shape_.offset;
    view_.width = shape_.width;
    view_.height = shape_.height;
    view_.rowBytes = shape_.bottomUp ? -stride : stride;
    // Bottom-up, the view starts at the last row in memory: 3 rows of stride 40 give first + 80
    // and rowBytes -40.
    view_.data = first + (shape_.bottomUp && rows > 0 ? std::ptrdiff_t{rows - 1} * stride : 0);
    view_.alpha = shape_.alpha;
}

std::ptrdiff_t GuardedFrame::FirstDifference(const GuardedFrame& other) const {
    // Regions of different sizes count as differing at byte 0.
    if (other.size_ != size_)
        return 0;
    const auto [mine, theirs] = std::mismatch(region(), region() + size_, other.region());
    return mine == region() + size_ ? -1 : mine - region();
}

} // namespace speklor::test
