/*
 * Keeps an RGBA image in one byte vector. The constructor fixes a signed row step and the offset
 * of the pixel at (x1, y1), and pixel() steps from there, so one formula serves both row orders.
 */
#include "ofxhost/TestImage.h"

#include "ofx/api/ImageEffect.h"

namespace speklor::ofxhost {

int ChannelBytes(Depth depth) {
    return depth == Depth::Byte ? 1 : depth == Depth::Short ? 2 : 4;
}

const char* DepthName(Depth depth) {
    return depth == Depth::Byte    ? ofx::kOfxBitDepthByte
           : depth == Depth::Short ? ofx::kOfxBitDepthShort
                                   : ofx::kOfxBitDepthFloat;
}

TestImage::TestImage(Depth depth, ofx::OfxRectI bounds, RowOrder order, int padding)
    : depth_(depth), bounds_(bounds) {
    const int w = bounds.x2 > bounds.x1 ? bounds.x2 - bounds.x1 : 0;
    const int h = bounds.y2 > bounds.y1 ? bounds.y2 - bounds.y1 : 0;
    const int stride = w * 4 * ChannelBytes(depth) + padding;
    storage_.assign(static_cast<std::size_t>(stride) * h + 1, 0xCD); // +1: never empty
    if (order == RowOrder::BottomUp) {
        rowBytes_ = stride;
        origin_ = 0;
    } else {
        rowBytes_ = -stride;
        // Here the lowest row lies last in memory: with a stride of 16 and 3 rows the origin is
        // byte 32, and the row above it starts at 16.
        origin_ = h > 0 ? static_cast<std::size_t>(stride) * (h - 1) : 0;
    }
}

std::uint8_t* TestImage::pixel(int x, int y) {
    return storage_.data() + origin_ + static_cast<std::ptrdiff_t>(y - bounds_.y1) * rowBytes_ +
           static_cast<std::ptrdiff_t>(x - bounds_.x1) * pixelBytes();
}
const std::uint8_t* TestImage::pixel(int x, int y) const {
    return const_cast<TestImage*>(this)->pixel(x, y);
}

} // namespace speklor::ofxhost
