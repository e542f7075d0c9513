#include "cli/images/ContactSheet.h"

#include <gtest/gtest.h>

namespace speklor::cli {
namespace {

ArgbImage Filled(int w, int h, std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    ArgbImage image(w, h);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = a;
        image.pixels[i + 1] = r;
        image.pixels[i + 2] = g;
        image.pixels[i + 3] = b;
    }
    return image;
}

TEST(ContactSheet, AlphaIsShownOverTheCheckerboardAsItsAssociationSays) {
    using enum AlphaAssociation;
    const struct {
        AlphaAssociation association;
        std::uint8_t alpha;
        std::uint8_t red;
        std::uint8_t light; // at (0, 0), a light square (204)
        std::uint8_t dark;  // at (8, 0), a dark one (153)
    } cases[] = {
        // Straight colour: c·a + bg·(1 − a).
        {Unassociated, 0, 200, 204, 153},   // transparent: the checkerboard itself
        {Unassociated, 255, 200, 200, 200}, // opaque: the colour
        {Unassociated, 128, 200, 202, 177}, // half: halfway from checker to colour
        {Unassociated, 128, 100, 152, 126},
        {None, 128, 100, 152, 126}, // an input without alpha: the render's alpha is straight
        // Premultiplied colour: c + bg·(1 − a).
        {Associated, 0, 0, 204, 153},
        {Associated, 0, 50, 254, 203}, // colour under no alpha adds to the checker
        {Associated, 255, 200, 200, 200},
        {Associated, 128, 100, 202, 176}, // 100 + 204 · 127 / 255 = 201.6
        {Associated, 128, 200, 255, 255}, // above its alpha: brighter than white, shown white
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "association " << int(c.association) << ", alpha "
                                        << int(c.alpha) << ", red " << int(c.red));
        const ArgbImage shown =
            OverCheckerboard(Filled(16, 16, c.alpha, c.red, 0, 10), c.association);
        ASSERT_EQ(shown.width, 16);
        EXPECT_EQ(shown.pixel(0, 0)[0], 255);
        EXPECT_EQ(shown.pixel(0, 0)[1], c.light);
        EXPECT_EQ(shown.pixel(8, 0)[1], c.dark);
        EXPECT_EQ(shown.pixel(8, 8)[1], c.light);
    }
}

TEST(ContactSheet, LargeFramesShrinkByAWholeFactor) {
    ArgbImage frame = Filled(20, 10, 255, 0, 0, 0);
    frame.pixel(0, 0)[1] = 255; // one white of four in the first 2 x 2 box
    const ArgbImage small = OverCheckerboard(frame, AlphaAssociation::Unassociated, 10);
    EXPECT_EQ(small.width, 10);
    EXPECT_EQ(small.height, 5);
    EXPECT_EQ(small.pixel(0, 0)[1], 64);
    EXPECT_EQ(small.pixel(1, 0)[1], 0);
    EXPECT_EQ(
        OverCheckerboard(Filled(21, 7, 255, 0, 0, 0), AlphaAssociation::Unassociated, 10).width,
        7); // factor 3, rounded up
}

TEST(ContactSheet, TilesAreLaidOutInRowsWithGutters) {
    std::vector<ArgbImage> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(Filled(6, 4, 255, static_cast<std::uint8_t>(10 * (i + 1)), 0, 0));
    const ArgbImage sheet = LayOutSheet(tiles);
    // Five tiles: three columns, two rows, a four-pixel gutter around each.
    EXPECT_EQ(sheet.width, 4 + 3 * (6 + 4));
    EXPECT_EQ(sheet.height, 4 + 2 * (4 + 4));
    EXPECT_EQ(sheet.pixel(4, 4)[1], 10);              // first tile
    EXPECT_EQ(sheet.pixel(4 + 2 * 10, 4)[1], 30);     // third, end of the first row
    EXPECT_EQ(sheet.pixel(4 + 10, 4 + 8)[1], 50);     // fifth, second row
    EXPECT_EQ(sheet.pixel(4 + 2 * 10, 4 + 8)[1], 48); // the empty cell stays gutter grey
    EXPECT_EQ(sheet.pixel(0, 0)[0], 255);
}

} // namespace
} // namespace speklor::cli
