// The host's whole-image copy and fill, on images that run either way.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "standin/ImageServices.h"

namespace speklor::standin {
namespace {

// guards() compares values and not places, so pixels must stay clear of this value. The largest
// one here is 100 + 2 * 31 + 19 = 181, well below 0xEE.
constexpr std::uint8_t kGuard = 0xEE;

// Pixels numbered from a seed, rows padded with guard bytes, top-down or bottom-up.
struct Image {
    // Eight guard bytes stand before the first row, after the last one, and at the end of every
    // row. A 5 by 3 image has a stride of 28 and 100 bytes, 40 of them guards.
    Image(std::int32_t width, std::int32_t height, bool bottomUp, std::uint8_t seed)
        : stride(width * 4 + 8), bytes(static_cast<std::size_t>(stride * height + 16), kGuard) {
        image.width = width;
        image.height = height;
        image.rowBytes = bottomUp ? -stride : stride;
        // Row 0 starts at byte 8 when rows run down. When they run up it starts at 8 + 2 * 28 = 64
        // for three rows, and the negative rowBytes leads back to byte 8. The pointer leads into
        // this object's own buffer, so a copied Image would still view the original's.
        image.data = bytes.data() + 8 + (bottomUp ? (height - 1) * stride : 0);
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t i = 0; i < width * 4; ++i)
                RowAddress(image, y)[i] = std::uint8_t(seed + y * 31 + i);
    }
    std::uint8_t at(std::int32_t x, std::int32_t y, int channel) const {
        return RowAddress(image, y)[x * 4 + channel];
    }
    std::size_t guards() const {
        std::size_t count = 0;
        for (std::uint8_t b : bytes)
            count += b == kGuard;
        return count;
    }

    // Must stay declared before bytes, whose size is computed from it: members are initialised in
    // order of declaration.
    std::int32_t stride;
    std::vector<std::uint8_t> bytes;
    LayerImage image{};
};

TEST(ImageServices, CopiesEveryPixelWhicheverWayRowsRun) {
    for (bool sourceUp : {false, true}) {
        for (bool destinationUp : {false, true}) {
            Image source(5, 3, sourceUp, 1);
            // The seeds differ by 99, so no byte matches before the copy.
            Image destination(5, 3, destinationUp, 100);
            const std::size_t guards = destination.guards();
            ASSERT_EQ(CopyLayerImage(&source.image, &destination.image), kNoError);
            for (std::int32_t y = 0; y < 3; ++y)
                for (std::int32_t x = 0; x < 5; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(destination.at(x, y, c), source.at(x, y, c));
            EXPECT_GE(destination.guards(), guards) << "padding untouched";
        }
    }
}

TEST(ImageServices, FillsWithTheDefaultOrAGivenColour) {
    // Seed 9 leaves no byte at zero, so the zeros below can only come from the fill.
    Image destination(4, 2, true, 9);
    ASSERT_EQ(FillLayerImage(&destination.image, kDefaultFillColour), kNoError);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(destination.at(x, y, c), 0);
    const std::uint8_t colour[4] = {255, 1, 2, 3};
    ASSERT_EQ(FillLayerImage(&destination.image, colour), kNoError);
    EXPECT_EQ(destination.at(3, 1, 0), 255);
    EXPECT_EQ(destination.at(3, 1, 3), 3);
}

TEST(ImageServices, RefusesWhatItCannotCopy) {
    // Each of the next two differs from a in one dimension only, so width and height are checked
    // separately.
    Image a(4, 2, false, 0);
    Image b(3, 2, false, 0);
    Image c(4, 3, false, 0);
    EXPECT_EQ(CopyLayerImage(&a.image, &b.image), kImageRejected);
    EXPECT_EQ(CopyLayerImage(&a.image, &c.image), kImageRejected);
    EXPECT_EQ(CopyLayerImage(nullptr, &a.image), kImageRejected);
    EXPECT_EQ(CopyLayerImage(&a.image, nullptr), kImageRejected);
    EXPECT_EQ(FillLayerImage(nullptr, kDefaultFillColour), kImageRejected);
    // Null pixels are refused when the size is 2 by 2, but an image of no size has nothing to read
    // and copies without error.
    LayerImage noPixels{};
    noPixels.width = 2;
    noPixels.height = 2;
    EXPECT_EQ(FillLayerImage(&noPixels, kDefaultFillColour), kImageRejected);
    LayerImage empty{};
    EXPECT_EQ(CopyLayerImage(&empty, &empty), kNoError);
}

} // namespace
} // namespace speklor::standin
