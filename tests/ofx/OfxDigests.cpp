/*
 * Renders a fixed table of cases through a plug-in binary and reduces each output to one line of
 * text, so that two builds or platforms can be compared by their lines. For each case
 * OfxDigestLines brings up a fresh host, fills a source with seeded noise, connects both images,
 * sets the controls, renders and hashes the output. Nothing is carried from one case to the next,
 * and the lines come out in table order. A failed start or render throws, so a caller never gets a
 * partial list.
 */
#include "tests/ofx/OfxDigests.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "ofxhost/TestHost.h"
#include "tests/ofx/OfxParams.h"
#include "tests/support/Fnv1aDigest.h"
#include "tests/support/PortableNoise.h"

namespace speklor::ofxtest {

namespace {

using ofxhost::Depth;
using ofxhost::RowOrder;

// The same controls as an OpenFX host holds them (choices as option indices), over
// each pixel depth, both row orders, offset bounds, and tiles on several threads.
struct OfxCase {
    const char* name;
    ofxtest::OfxControls controls;
    Depth depth;
    ofx::OfxRectI frame;
    RowOrder order;
    int padding;
    int tile; // 0: the whole frame at once
};

// The braces of the nested controls are left out, so the seven values after each name fill
// OfxControls in its order; a field added there needs a value in every row. The tile sizes do not
// divide their frames: 131 x 33 in tiles of 16 leaves a strip 3 wide and one 1 high.
constexpr OfxCase kOfxCases[] = {
    {"byte-uniform-random",
     0,
     50.0,
     0,
     0,
     0.0,
     false,
     1,
     Depth::Byte,
     {0, 0, 97, 61},
     RowOrder::BottomUp,
     0,
     0},
    {"byte-squared-animation-tiles",
     3,
     250.0,
     3,
     1,
     200.0,
     true,
     3,
     Depth::Byte,
     {-11, 7, 120, 40},
     RowOrder::TopDown,
     12,
     16},
    {"short-uniform-animation",
     2,
     75.0,
     2,
     2,
     45.0,
     false,
     1,
     Depth::Short,
     {0, 0, 67, 5},
     RowOrder::BottomUp,
     4,
     0},
    {"short-squared-random-tiles",
     1,
     100.0,
     1,
     1,
     12.5,
     false,
     1,
     Depth::Short,
     {5, 5, 70, 31},
     RowOrder::TopDown,
     0,
     9},
    {"float-squared-animation",
     3,
     10000.0,
     0,
     2,
     359.99,
     false,
     1,
     Depth::Float,
     {-40, -3, -3, 20},
     RowOrder::TopDown,
     20,
     0},
    {"float-uniform-animation-tiles",
     2,
     33.3,
     1,
     0,
     -90.0,
     true,
     1,
     Depth::Float,
     {0, 0, 131, 17},
     RowOrder::BottomUp,
     0,
     32},
    {"float-zero-amount-scale",
     2,
     0.0,
     2,
     1,
     10.0,
     false,
     1,
     Depth::Float,
     {0, 0, 9, 3},
     RowOrder::BottomUp,
     0,
     0},
};

void FillSource(ofxhost::TestImage& image, std::uint32_t seed) {
    const int w = image.width(), h = image.height();
    // Two bytes for each of four channels, whatever the depth, so the noise is used up at the same
    // pace in every format.
    const std::vector<std::uint8_t> bytes = test::PortableNoise(std::size_t(w) * h * 8, seed);
    std::size_t n = 0;
    for (int y = image.bounds().y1; y < image.bounds().y2; ++y)
        for (int x = image.bounds().x1; x < image.bounds().x2; ++x)
            for (int channel = 0; channel < 4; ++channel, n += 2) {
                // Joined low byte first by arithmetic, so the value does not depend on the
                // machine's byte order: 0x34 then 0x12 gives 0x1234, of which a byte channel keeps
                // 0x34.
                const unsigned value = bytes[n] | unsigned(bytes[n + 1]) << 8;
                std::uint8_t* at =
                    image.pixel(x, y) + channel * ofxhost::ChannelBytes(image.depth());
                switch (image.depth()) {
                case Depth::Byte:
                    *at = static_cast<std::uint8_t>(value);
                    break;
                case Depth::Short:
                    reinterpret_cast<std::uint16_t*>(at)[0] = static_cast<std::uint16_t>(value);
                    break;
                case Depth::Float:
                    // Exact in a float: k / 65535 is rounded once, the same everywhere.
                    reinterpret_cast<float*>(at)[0] = float(value) / 65535.0f;
                    break;
                }
            }
}

} // namespace

std::vector<std::string> OfxDigestLines(const ofxhost::PluginBinary& binary) {
    std::vector<std::string> lines;
    for (const OfxCase& c : kOfxCases) {
        ofxhost::TestHost host(binary);
        ofxhost::TestImage source(c.depth, c.frame, c.order, c.padding);
        ofxhost::TestImage output(c.depth, c.frame, c.order, c.padding);
        if (host.bringUp() != ofx::kOfxStatOK)
            throw std::runtime_error(std::string("the bundle does not come up for ") + c.name);
        // The seed comes from the frame's far corner, so it is the same on each run: 97 and 61
        // give 740.
        FillSource(source, std::uint32_t(c.frame.x2 * 7 + c.frame.y2));
        host.connectSource(source);
        host.connectOutput(output);
        ofxtest::SetParams(host, c.controls);
        const ofx::OfxStatus status = c.tile == 0
                                          ? host.render(0.0, c.frame)
                                          : host.renderTiles(0.0, c.frame, c.tile, c.tile, 3);
        if (status != ofx::kOfxStatOK)
            throw std::runtime_error(std::string("the render fails for ") + c.name);
        test::Fnv1aDigest digest;
        // The storage is hashed as it lies in memory, not pixel by pixel, so row order affects the
        // digest, as does a stray write to any other byte the storage holds.
        digest.add(output.storage().data(), output.storage().size());
        lines.push_back(std::string("ofx ") + c.name + " " + digest.hex());
    }
    return lines;
}

} // namespace speklor::ofxtest
