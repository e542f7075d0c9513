// Images as a host hands them: RGBA at 8, 16 or 32 bits a channel, bounds that need
// not start at 0, rows bottom-up in memory (positive row bytes) or top-down (negative
// row bytes), with padding at the end of each row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ofx/api/Core.h"

namespace speklor::ofxhost {

enum class Depth { Byte, Short, Float };
enum class RowOrder { BottomUp, TopDown };

int ChannelBytes(Depth depth);
const char* DepthName(Depth depth);

class TestImage {
  public:
    TestImage(Depth depth, ofx::OfxRectI bounds, RowOrder order = RowOrder::BottomUp,
              int padding = 0);

    Depth depth() const { return depth_; }
    const ofx::OfxRectI& bounds() const { return bounds_; }
    int width() const { return bounds_.x2 - bounds_.x1; }
    int height() const { return bounds_.y2 - bounds_.y1; }
    int rowBytes() const { return rowBytes_; }
    int pixelBytes() const { return 4 * ChannelBytes(depth_); }
    // The pixel (bounds.x1, bounds.y1), as the data property holds it.
    void* origin() { return storage_.data() + origin_; }
    const void* origin() const { return storage_.data() + origin_; }

    // The bytes of pixel (x, y), y up.
    std::uint8_t* pixel(int x, int y);
    const std::uint8_t* pixel(int x, int y) const;

    // Every byte of the storage, padding included: a test sees what was written
    // outside the pixels too.
    std::vector<std::uint8_t>& storage() { return storage_; }
    const std::vector<std::uint8_t>& storage() const { return storage_; }

  private:
    Depth depth_;
    ofx::OfxRectI bounds_;
    int rowBytes_;
    std::size_t origin_;
    std::vector<std::uint8_t> storage_;
};

} // namespace speklor::ofxhost
