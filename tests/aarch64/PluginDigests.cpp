// Renders a fixed table of frames through the built frei0r filter and the built OpenFX
// bundle, loaded as their hosts load them, and prints one FNV-1a digest a case. The
// same program built for AArch64 and run under qemu must print the same lines as this
// machine's build: a diff names each case whose bytes moved.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "frei0r/FilterParameters.h"
#include "ofxhost/TestHost.h"
#include "tests/frei0r/FilterLibrary.h"
#include "tests/ofx/OfxParams.h"

namespace speklor {
namespace {

using ofxhost::Depth;
using ofxhost::RowOrder;

class Digest {
  public:
    void Add(const void* data, std::size_t count) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t n = 0; n < count; ++n) {
            hash_ ^= bytes[n];
            hash_ *= 0x100000001B3u;
        }
    }
    unsigned long long Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

// The same bytes on every machine: no library generator, whose sequence is its own.
std::vector<std::uint8_t> Noise(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

// Every noise type, alpha rule and overflow mode, time and Speed, cycling, an Amount
// above 1, the zero Amount, and sizes with every remainder a vector row can leave.
struct Frei0rCase {
    const char* name;
    const char* noise;
    double amount;
    const char* originalAlpha;
    const char* overflow;
    double angle; // turns
    double speed;
    bool cycle;
    double revolutions;
    double degrees;
    double time;
    unsigned width;
    unsigned height;
};

constexpr Frei0rCase kFrei0rCases[] = {
    {"uniform-random-add-clip", "uniform random", 0.5, "add", "clip", 0.1, 0, false, 0, 0, 0, 97,
     61},
    {"squared-random-clamp-wrap-back", "squared random", 1.0, "clamp", "wrap back", 0.25, 0, false,
     0, 12.5, 0, 1, 1},
    {"uniform-animation-scale-wrap", "uniform animation", 2.5, "scale", "wrap", 0.0, 0.75, false, 0,
     45, 1.6, 131, 7},
    {"squared-animation-edges-clip-cycling", "squared animation", 0.8, "edges", "clip", 0.5, 0.3,
     true, 0.5, -30.5, 2.2, 67, 5},
    {"uniform-animation-add-wrap-amount-100", "uniform animation", 100.0, "add", "wrap", 3.0, 0,
     false, 0, 1000.25, 0, 33, 9},
    {"squared-random-edges-wrap-back", "squared random", 1.7, "edges", "wrap back", 0.9, 0, false,
     0, 359.99, 0, 3, 17},
    {"zero-amount-scale", "uniform random", 0.0, "scale", "clip", 0.1, 0, false, 0, 0, 0, 16, 4},
};

void Frei0rDigests() {
    test::FilterLibrary& filter = test::BuiltFilter();
    for (const Frei0rCase& c : kFrei0rCases) {
        const std::size_t pixels = std::size_t(c.width) * c.height;
        const std::vector<std::uint8_t> bytes = Noise(pixels * 4, c.width * 131 + c.height);
        std::vector<std::uint32_t> in(pixels), out(pixels, 0xCDCDCDCDu);
        for (std::size_t p = 0; p < pixels; ++p)
            in[p] = std::uint32_t(bytes[4 * p]) | std::uint32_t(bytes[4 * p + 1]) << 8 |
                    std::uint32_t(bytes[4 * p + 2]) << 16 | std::uint32_t(bytes[4 * p + 3]) << 24;
        test::PluginInstance instance(c.width, c.height, filter);
        instance.set(frei0r::kParamNoise, c.noise);
        instance.set(frei0r::kParamAmount, c.amount);
        instance.set(frei0r::kParamOriginalAlpha, c.originalAlpha);
        instance.set(frei0r::kParamOverflow, c.overflow);
        instance.set(frei0r::kParamAngle, c.angle);
        instance.set(frei0r::kParamSpeed, c.speed);
        instance.set(frei0r::kParamCycleNoise, c.cycle ? 1.0 : 0.0);
        instance.set(frei0r::kParamCycleRevolutions, c.revolutions);
        instance.set(frei0r::kParamAngleDegrees, c.degrees);
        instance.update(c.time, in.data(), out.data());
        Digest digest;
        digest.Add(out.data(), out.size() * sizeof(out[0]));
        std::printf("frei0r %s %016llx\n", c.name, digest.Value());
    }
}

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
    const std::vector<std::uint8_t> bytes = Noise(std::size_t(w) * h * 8, seed);
    std::size_t n = 0;
    for (int y = image.bounds().y1; y < image.bounds().y2; ++y)
        for (int x = image.bounds().x1; x < image.bounds().x2; ++x)
            for (int channel = 0; channel < 4; ++channel, n += 2) {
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

void OfxDigests() {
    const ofxhost::PluginBinary binary(ofxhost::BuiltBundleBinary());
    for (const OfxCase& c : kOfxCases) {
        ofxhost::TestHost host(binary);
        ofxhost::TestImage source(c.depth, c.frame, c.order, c.padding);
        ofxhost::TestImage output(c.depth, c.frame, c.order, c.padding);
        if (host.bringUp() != ofx::kOfxStatOK)
            throw std::runtime_error(std::string("the bundle does not come up for ") + c.name);
        FillSource(source, std::uint32_t(c.frame.x2 * 7 + c.frame.y2));
        host.connectSource(source);
        host.connectOutput(output);
        ofxtest::SetParams(host, c.controls);
        const ofx::OfxStatus status = c.tile == 0
                                          ? host.render(0.0, c.frame)
                                          : host.renderTiles(0.0, c.frame, c.tile, c.tile, 3);
        if (status != ofx::kOfxStatOK)
            throw std::runtime_error(std::string("the render fails for ") + c.name);
        Digest digest;
        digest.Add(output.storage().data(), output.storage().size());
        std::printf("ofx %s %016llx\n", c.name, digest.Value());
    }
}

} // namespace
} // namespace speklor

int main() {
    try {
        speklor::Frei0rDigests();
        speklor::OfxDigests();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "speklor_plugin_digests: %s\n", e.what());
        return 1;
    }
    return 0;
}
