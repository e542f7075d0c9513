// Tiles of one frame rendered on many threads at once, as tiling hosts do, equal the
// whole frame's render byte for byte: at every depth, with the images handed whole
// or cut to each tile, bottom-up or top-down, wherever the bounds start.
#include <gtest/gtest.h>

#include "tests/ofx/Reference.h"

namespace speklor::ofxtest {
namespace {

using namespace ofx;

struct Tiling {
    const char* name;
    Depth depth;
    OfxRectI frame;
    RowOrder order;
    int tileWidth, tileHeight;
    unsigned threads;
    bool cropped;
};

void PrintTo(const Tiling& tiling, std::ostream* os) {
    *os << tiling.name;
}

const Tiling kTilings[] = {
    {"Pixels", Depth::Byte, {0, 0, 13, 7}, RowOrder::BottomUp, 1, 1, 8, true},
    {"Rows", Depth::Byte, {-5, 3, 40, 30}, RowOrder::TopDown, 1000, 1, 6, true},
    {"Columns", Depth::Byte, {0, 0, 33, 21}, RowOrder::BottomUp, 1, 1000, 6, false},
    {"Uneven", Depth::Byte, {7, -9, 107, 70}, RowOrder::TopDown, 17, 13, 8, true},
    {"Squares", Depth::Byte, {0, 0, 300, 200}, RowOrder::BottomUp, 64, 64, 8, true},
    {"WideBands", Depth::Byte, {0, 0, 1500, 40}, RowOrder::BottomUp, 1500, 7, 4, true},
    {"SixteenBit", Depth::Short, {-3, -3, 61, 45}, RowOrder::BottomUp, 16, 9, 8, true},
    {"Float", Depth::Float, {10, 20, 75, 61}, RowOrder::TopDown, 11, 16, 8, false},
};

class OfxTilings : public ::testing::TestWithParam<Tiling> {};

TEST_P(OfxTilings, OnManyThreadsEqualTheWholeFrame) {
    const Tiling& t = GetParam();
    const OfxControls controlsList[] = {{3, 80.0, 3, 1, 123.0, true, 2},
                                        {1, 55.0, 0, 0, 7.0, false, 1}};
    for (const OfxControls& controls : controlsList) {
        OfxRun whole(t.depth, t.frame, t.order, 4);
        ASSERT_EQ(whole.upStatus, kOfxStatOK);
        const Rgba bytes = test::RandomRgba(whole.source.storage().size(), 17);
        whole.source.storage().assign(bytes.begin(), bytes.end());
        SetParams(whole.host, controls);
        ASSERT_EQ(whole.host.render(0.0, t.frame), kOfxStatOK);

        OfxRun tiled(t.depth, t.frame, t.order, 4);
        ASSERT_EQ(tiled.upStatus, kOfxStatOK);
        tiled.source.storage().assign(bytes.begin(), bytes.end());
        SetParams(tiled.host, controls);
        tiled.host.cropImagesToWindow(t.cropped);
        ASSERT_EQ(tiled.host.renderTiles(0.0, t.frame, t.tileWidth, t.tileHeight, t.threads),
                  kOfxStatOK);
        EXPECT_EQ(tiled.output.storage(), whole.output.storage());
        EXPECT_EQ(tiled.host.imagesHeld(), 0);
        EXPECT_EQ(tiled.host.memoryBlocksHeld(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, OfxTilings, ::testing::ValuesIn(kTilings),
                         [](const auto& info) { return std::string(info.param.name); });

// 8x8 tiles of one instance's frame on eight threads at once are the module's bytes:
// every render reads only its own arguments.
TEST(OfxTiles, OfOneInstanceOnEightThreadsAreTheModulesBytes) {
    const OfxRectI f{0, 0, 96, 64};
    OfxRun run(Depth::Byte, f);
    ASSERT_EQ(run.upStatus, kOfxStatOK);
    const Rgba frame = test::RandomRgba(96 * 64 * 4, 23);
    WriteFrame(run.source, f, frame);
    const OfxControls controls{2, 65.0, 1, 2, 300.0, false, 1};
    SetParams(run.host, controls);
    const Rgba expected = ModuleOutput(frame, 96, 64, controls);
    ASSERT_EQ(run.host.renderTiles(0.0, f, 8, 8, 8), kOfxStatOK);
    EXPECT_EQ(ReadFrame(run.output, f), expected);
}

} // namespace
} // namespace speklor::ofxtest
