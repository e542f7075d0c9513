// The two image services of the zero path, recording how they were called. The
// effect reference the module hands back points at the record.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/Records.h"

namespace speklor::test {

// Stands in for a host that offers two image services, copy and fill, and really moves or clears
// pixels so a test can look at the result. FakeHost wires both into the utility table and passes
// the address of its ImageCalls as the effect reference; the static services find their record
// again through it. A test sets result beforehand if a service is to fail, passes in() to the code
// under test, then reads the counts and layers.
struct ImageCalls {
    int copies = 0;
    int fills = 0;
    bool argumentsAsExpected = true; // null rectangles and colour, our effect reference
    const LayerImage* source = nullptr;
    LayerImage* destination = nullptr;
    ErrorCode result = kNoError; // what both services answer
};

class FakeHost {
  public:
    FakeHost() {
        utils_.copyImage = &Copy;
        utils_.fillImage = &Fill;
        in_.utils = &utils_;
        in_.effectRef = reinterpret_cast<EffectRef>(&calls_);
    }
    // The input record points into this same object, so a copy would still use the table and the
    // call record of the one it was copied from.
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    const InData* in() const { return &in_; }
    ImageCalls& calls() { return calls_; }

  private:
    static ImageCalls& Of(EffectRef effect) { return *reinterpret_cast<ImageCalls*>(effect); }

    static ErrorCode Copy(EffectRef effect, const LayerImage* source, LayerImage* destination,
                          const void* sourceRect, const void* destinationRect) {
        ImageCalls& calls = Of(effect);
        ++calls.copies;
        calls.source = source;
        calls.destination = destination;
        if (sourceRect != nullptr || destinationRect != nullptr)
            calls.argumentsAsExpected = false;
        // Only the common top left part is copied: a 4 by 3 source and a 2 by 5 destination give 2
        // pixels in each of 3 rows.
        const std::int32_t width = std::min(source->width, destination->width);
        const std::int32_t height = std::min(source->height, destination->height);
        for (std::int32_t y = 0; y < height && width > 0; ++y)
            std::memcpy(RowAddress(*destination, y), RowAddress(*source, y),
                        std::size_t(width) * kBytesPerPixel);
        return calls.result;
    }

    static ErrorCode Fill(EffectRef effect, const void* colour, const void* rect,
                          LayerImage* destination) {
        ImageCalls& calls = Of(effect);
        ++calls.fills;
        calls.destination = destination;
        if (colour != nullptr || rect != nullptr)
            calls.argumentsAsExpected = false;
        // The width test keeps a negative width from turning into a huge std::size_t.
        for (std::int32_t y = 0; y < destination->height && destination->width > 0; ++y)
            std::memset(RowAddress(*destination, y), 0,
                        std::size_t(destination->width) * kBytesPerPixel);
        return calls.result;
    }

    InData in_{};
    UtilityTable utils_{};
    ImageCalls calls_;
};

} // namespace speklor::test
