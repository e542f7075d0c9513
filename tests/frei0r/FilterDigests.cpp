#include "tests/frei0r/FilterDigests.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "tests/frei0r/FilterSettings.h"
#include "tests/support/Fnv1aDigest.h"
#include "tests/support/PortableNoise.h"

namespace speklor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Size {
    unsigned width;
    unsigned height;
};

struct Case {
    std::string name;
    FilterSettings settings;
    Size size;
    double time = 0;
};

// A single pixel, short rows, and widths on both sides of 4, 8, 16, 32 and 64 pixels,
// so that every vector width leaves every kind of remainder.
constexpr Size kSizes[] = {{1, 1},  {7, 3},  {33, 17}, {15, 2}, {16, 3}, {17, 5},
                           {31, 4}, {65, 3}, {131, 7}, {3, 17}, {64, 2}, {129, 1}};

// Each choice in three spellings the filter takes alike; the product below cycles
// through them.
struct Spelled {
    const char* forms[3];
};
constexpr Spelled kNoises[] = {
    {{"uniform random", "Uniform Random", "uniform-random"}},
    {{"squared random", "Squared Random", "squared-random"}},
    {{"uniform animation", "Uniform Animation", "uniform-animation"}},
    {{"squared animation", "Squared Animation", "squared-animation"}},
};
constexpr Spelled kOriginalAlphas[] = {
    {{"add", "Add", "ADD"}},
    {{"clamp", "Clamp", "CLAMP"}},
    {{"scale", "Scale", "SCALE"}},
    {{"edges", "Edges", "EDGES"}},
};
constexpr Spelled kOverflows[] = {
    {{"clip", "Clip", "CLIP"}},
    {{"wrap back", "Wrap Back", "wrap-back"}},
    {{"wrap", "Wrap", "WRAP"}},
};

// What the numbers do: Amount at, between and beyond its ends, Speed over seconds and
// milliseconds, cycling, the bool's threshold, Cycle Revolutions' rounding and
// clamping, Angle Degrees, and values that are not finite.
const Case kNumberCases[] = {
    {"zero amount copies", {"uniform random", 0.0, "add", "clip", 0.1}, {33, 17}},
    {"zero amount fills in scale", {"squared random", 0.0, "scale", "clip", 0.1}, {33, 17}},
    {"negative amount copies", {"uniform animation", -1.0, "clamp", "wrap", 0.3}, {7, 3}},
    {"NaN amount fills in scale", {"squared random", kNaN, "scale", "wrap back"}, {7, 3}},
    {"amount 0.37", {"squared animation", 0.37, "edges", "wrap", 0.125}, {33, 17}},
    {"amount 100 is 10000 %", {"uniform animation", 100.0, "add", "wrap", 3.0}, {33, 17}},
    {"infinite amount is 10000 %", {"uniform random", kInf, "add", "wrap back", 0.3}, {17, 5}},
    {"speed over seconds",
     {"uniform animation", 0.8, "scale", "wrap", 0.0, 0.75, 0, kOneRevolution, 0},
     {33, 17},
     1.6},
    {"speed over milliseconds",
     {"squared animation", 0.8, "clamp", "clip", 0.1, 0.0005, 0, kOneRevolution, 0},
     {33, 17},
     1640},
    {"cycling 3 revolutions",
     {"squared animation", 1.0, "edges", "clip", 2.9, 0.25, 1, 3.0 / 88, 0},
     {65, 3},
     2.2},
    {"static grain that loops",
     {"squared random", 0.8, "add", "clip", 1.75, 0.5, 1, 2.0 / 88, 0},
     {33, 17},
     0.5},
    {"a bool is on from 0.5",
     {"uniform random", 0.5, "add", "wrap back", 100, 0, 0.5, kOneRevolution},
     {31, 4}},
    {"a bool under 0.5 is off",
     {"uniform random", 0.5, "add", "wrap back", 100, 0, 0.49, kOneRevolution},
     {31, 4}},
    {"half of 88 revolutions",
     {"uniform animation", 0.5, "add", "wrap back", 50.3, 0, 1, 0.5},
     {31, 4}},
    {"revolutions past 1 are 88",
     {"uniform animation", 0.5, "add", "wrap back", 50.3, 0, 1, 7},
     {31, 4}},
    {"NaN revolutions are 1, a negative angle cycled",
     {"squared random", 0.5, "edges", "wrap", -0.25, 0, 1, kNaN},
     {31, 4}},
    {"angle degrees as typed",
     {"squared random", 1.7, "edges", "wrap back", 0, 0, 0, kOneRevolution, 359.99},
     {3, 17}},
    {"angle degrees with angle and speed",
     {"uniform animation", 1.2, "add", "wrap", 0.25, 0.1, 0, kOneRevolution, -30.5},
     {33, 17},
     3},
    {"NaN time",
     {"uniform animation", 0.5, "add", "clip", 0.3, 1, 0, kOneRevolution, 0},
     {7, 3},
     kNaN},
    {"huge speed",
     {"squared animation", 0.5, "clamp", "clip", 0.3, 1e300, 0, kOneRevolution, 0},
     {7, 3},
     1},
    // Not a choice: the default, Wrap Back, stays (and the filter says so on stderr).
    {"an overflow that is none keeps wrap back",
     {"uniform random", 1.5, "add", "bounce", 0.5},
     {16, 3}},
};

// Every noise type, alpha rule and overflow mode together, past 100 % so that every
// overflow mode meets alpha beyond 0..255; each at one of the sizes and an angle of
// its own, the choices in each of their spellings by turns.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    unsigned n = 0;
    for (const Spelled& noise : kNoises) {
        for (const Spelled& alpha : kOriginalAlphas) {
            for (const Spelled& overflow : kOverflows) {
                const Size size = kSizes[n % std::size(kSizes)];
                FilterSettings settings{noise.forms[n % 3], 1.7, alpha.forms[(n + 1) % 3],
                                        overflow.forms[(n + 2) % 3]};
                settings.angle = 0.05 * n;
                std::string name =
                    std::string(noise.forms[0]) + ", " + alpha.forms[0] + ", " + overflow.forms[0];
                cases.push_back({name, settings, size});
                ++n;
            }
        }
    }
    cases.insert(cases.end(), std::begin(kNumberCases), std::end(kNumberCases));
    return cases;
}

std::vector<std::uint32_t> Render(FilterLibrary& filter, const Case& c,
                                  const std::vector<std::uint32_t>& in, bool inPlace) {
    PluginInstance instance(c.size.width, c.size.height, filter);
    SetEveryParameter(instance, c.settings);
    if (inPlace) {
        std::vector<std::uint32_t> pixels = in;
        instance.update(c.time, pixels.data(), pixels.data());
        return pixels;
    }
    std::vector<std::uint32_t> out(in.size(), 0xCDCDCDCDu);
    instance.update(c.time, in.data(), out.data());
    return out;
}

std::string Hex(const std::vector<std::uint32_t>& pixels) {
    Fnv1aDigest digest;
    digest.add(pixels.data(), pixels.size() * sizeof(pixels[0]));
    return digest.hex();
}

} // namespace

std::vector<std::string> FilterDigestLines(FilterLibrary& filter) {
    std::vector<std::string> lines;
    for (const Case& c : Cases()) {
        const std::size_t pixels = std::size_t{c.size.width} * c.size.height;
        const std::vector<std::uint8_t> bytes =
            PortableNoise(pixels * 4, c.size.width * 131 + c.size.height);
        // R, G, B, A in memory, as frei0r frames are, on every machine.
        std::vector<std::uint32_t> in(pixels);
        for (std::size_t p = 0; p < pixels; ++p)
            std::memcpy(&in[p], &bytes[4 * p], 4);
        const std::string name =
            c.name + " " + std::to_string(c.size.width) + "x" + std::to_string(c.size.height);
        const std::vector<std::uint32_t> out = Render(filter, c, in, false);
        lines.push_back(name + ": " + Hex(out));
        const std::vector<std::uint32_t> inPlace = Render(filter, c, in, true);
        if (inPlace != out)
            lines.push_back(name + ": in place gives other bytes, " + Hex(inPlace));
    }
    return lines;
}

} // namespace speklor::test
