#include "tests/render/fast/GuardedFrame.h"

#include <algorithm>

namespace speklor::test {

GuardedFrame::GuardedFrame(const FrameShape& shape, std::mt19937& random) : shape_(shape) {
    const std::int64_t rows = std::max(shape.height, 0);
    const std::int64_t stride = std::int64_t{std::max(shape.width, 0)} * kBytesPerPixel + shape.padding;
    block_.resize(static_cast<std::size_t>(2 * kMargin + shape.offset + rows * stride));
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& b : block_) b = static_cast<std::uint8_t>(byte(random));
    Place();
}

GuardedFrame::GuardedFrame(const GuardedFrame& other) : shape_(other.shape_), block_(other.block_) { Place(); }

void GuardedFrame::Place() {
    const std::int32_t rows = std::max(shape_.height, 0);
    const std::int32_t stride = std::max(shape_.width, 0) * kBytesPerPixel + shape_.padding;
    // The vector's storage is at least 16-byte aligned; kMargin keeps that.
    std::uint8_t* first = block_.data() + kMargin + shape_.offset;
    image_.width = shape_.width;
    image_.height = shape_.height;
    image_.rowBytes = shape_.bottomUp ? -stride : stride;
    image_.data = first + (shape_.bottomUp && rows > 0 ? std::ptrdiff_t{rows - 1} * stride : 0);
}

std::ptrdiff_t GuardedFrame::FirstDifference(const GuardedFrame& other) const {
    if (other.block_.size() != block_.size()) return 0;
    const auto [mine, theirs] = std::mismatch(block_.begin(), block_.end(), other.block_.begin());
    return mine == block_.end() ? -1 : mine - block_.begin();
}

} // namespace speklor::test
