// The reference kernels' bytes, pinned: for every noise type, alpha mode, overflow mode
// and alpha position, one digest of the render core's output over a fixed table of
// sizes, angles, cycle settings and amounts, diffed against a reviewed file. Any change
// to the bytes the reference makes fails here and names the combinations it moved; the
// same table on every other instruction set this CPU runs must give the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "controltable/ControlTable.h"
#include "render/InstructionSets.h"
#include "render/RenderNoiseImage.h"
#include "tests/support/Fnv1aDigest.h"

namespace speklor {
namespace {

constexpr const char* kRegenerateVariable = "SPEKLOR_REGENERATE_DIGESTS";

struct Size {
    std::int32_t width;
    std::int32_t height;
};

// Odd sizes: a single pixel, short rows, and rows past one and two of the widest
// window a vector path walks, each with a remainder.
constexpr Size kSizes[] = {{1, 1}, {7, 3}, {67, 5}, {131, 2}, {3, 17}};
constexpr Size kLargeFrame = {509, 257};

// 16.16 degrees: 0, 45, -30.5, just past 90, 1000.25, the magnitude whose phase
// position wraps negative, and an arbitrary negative word.
constexpr std::int32_t kAngles[] = {0,        2949120,    -1998848,  5898241,
                                    65552384, 2135687168, -123456789};

struct Cycle {
    bool on;
    std::int32_t revolutions;
};
constexpr Cycle kCycles[] = {{false, 1}, {true, 1}, {true, 3}, {true, 88}};

// Per cent: below, at and above 100, so that every overflow mode meets results
// outside 0..255 in every alpha mode (Edges leaves that range only above 100).
constexpr double kPercents[] = {37.0, 100.0, 250.0};

// A packed frame whose pixel n has the alpha 37 n + 11 (mod 256: every value within
// 256 pixels) and colour bytes that differ from pixel to pixel.
std::vector<std::uint8_t> SourcePixels(const Size& size, AlphaPosition alpha) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.width) * size.height *
                                    kPixelBytes);
    const std::size_t alphaByte = alpha == AlphaPosition::First ? 0 : kPixelBytes - 1;
    for (std::size_t n = 0; n < bytes.size() / kPixelBytes; ++n) {
        std::uint8_t* pixel = &bytes[n * kPixelBytes];
        std::uint8_t colour = static_cast<std::uint8_t>(n * 7 + 3);
        for (std::size_t c = 0; c < kPixelBytes; ++c) {
            if (c == alphaByte)
                continue;
            pixel[c] = colour;
            colour = static_cast<std::uint8_t>(colour * 5 + 1);
        }
        pixel[alphaByte] = static_cast<std::uint8_t>(n * 37 + 11);
    }
    return bytes;
}

struct Scenario {
    Size size;
    std::int32_t angle;
    Cycle cycle;
    double percent;
};

// Every small size at every angle, cycle setting and amount; then one large frame at
// a few of them, since a reordered rounding in an alpha rule moves a result across an
// integer for only about one pixel in 10^5, which the small sizes alone would miss.
std::vector<Scenario> Scenarios() {
    std::vector<Scenario> scenarios;
    for (const Size& size : kSizes)
        for (const std::int32_t angle : kAngles)
            for (const Cycle& cycle : kCycles)
                for (const double percent : kPercents)
                    scenarios.push_back({size, angle, cycle, percent});
    for (const double percent : kPercents)
        for (const std::int32_t angle : {kAngles[1], kAngles[4]})
            scenarios.push_back({kLargeFrame, angle, kCycles[2], percent});
    return scenarios;
}

// One line per combination, in a fixed order: "<noise>, <alpha>, <overflow>, alpha
// first|last: <digest>".
std::vector<std::string> DigestLines(const InstructionSetInfo& set) {
    const std::vector<Scenario> scenarios = Scenarios();
    std::vector<std::string> lines;
    for (const Choice& noise : kNoiseChoices) {
        for (const Choice& alphaMode : kOriginalAlphaChoices) {
            for (const Choice& overflow : kOverflowChoices) {
                for (const AlphaPosition position : {AlphaPosition::First, AlphaPosition::Last}) {
                    test::Fnv1aDigest digest;
                    for (const Scenario& s : scenarios) {
                        const std::vector<std::uint8_t> source = SourcePixels(s.size, position);
                        std::vector<std::uint8_t> output(source.size(), 0x5C);
                        const std::int64_t rowBytes = std::int64_t{s.size.width} * kPixelBytes;
                        const SourceView from{source.data(), rowBytes, s.size.width, s.size.height,
                                              position};
                        const ImageView to{output.data(), rowBytes, s.size.width, s.size.height,
                                           position};
                        const NoiseControls controls{noise.value,
                                                     CurrentAmount(s.percent),
                                                     alphaMode.value,
                                                     overflow.value,
                                                     s.angle,
                                                     s.cycle.on,
                                                     s.cycle.revolutions};
                        EXPECT_EQ(RenderNoiseImage(controls, from, to, set),
                                  RenderOutcome::Rendered);
                        digest.add(output.data(), output.size());
                    }
                    lines.push_back(std::string(noise.text) + ", " + std::string(alphaMode.text) +
                                    ", " + std::string(overflow.text) + ", alpha " +
                                    (position == AlphaPosition::First ? "first" : "last") + ": " +
                                    digest.hex());
                }
            }
        }
    }
    return lines;
}

struct ReviewedFile {
    std::vector<std::string> header;            // the comment lines, kept on regeneration
    std::map<std::string, std::string> digests; // combination -> digest
};

ReviewedFile ReadReviewedFile() {
    ReviewedFile file;
    std::ifstream in(SPEKLOR_GOLDEN_FILE);
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        if (line[0] == '#') {
            file.header.push_back(line);
            continue;
        }
        const std::size_t colon = line.rfind(": ");
        const std::string name = line.substr(0, colon);
        file.digests[name] = colon == std::string::npos ? "" : line.substr(colon + 2);
    }
    return file;
}

class GoldenDigests : public testing::TestWithParam<const InstructionSetInfo*> {};

TEST_P(GoldenDigests, MatchTheReviewedFile) {
    const InstructionSetInfo& set = *GetParam();
    if (!set.supported())
        GTEST_SKIP() << set.name << " is not supported by this CPU";
    const std::vector<std::string> computed = DigestLines(set);
    ReviewedFile file = ReadReviewedFile();

    // Only the reference writes the file: the vector paths are held to it.
    const char* regenerate = std::getenv(kRegenerateVariable);
    if (regenerate != nullptr && *regenerate != '\0' && &set == InstructionSets()[0]) {
        std::ofstream out(SPEKLOR_GOLDEN_FILE, std::ios::trunc);
        for (const std::string& line : file.header)
            out << line << '\n';
        for (const std::string& line : computed)
            out << line << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << SPEKLOR_GOLDEN_FILE;
        GTEST_SKIP() << "wrote " << computed.size() << " digests to " << SPEKLOR_GOLDEN_FILE;
    }

    ASSERT_FALSE(file.digests.empty()) << "no digests in " << SPEKLOR_GOLDEN_FILE;
    std::size_t mismatches = 0;
    for (const std::string& line : computed) {
        const std::size_t colon = line.rfind(": ");
        const std::string name = line.substr(0, colon);
        const std::string digest = line.substr(colon + 2);
        const auto reviewed = file.digests.find(name);
        if (reviewed == file.digests.end()) {
            ADD_FAILURE() << set.name << ": " << name << " is missing from the reviewed file";
            ++mismatches;
        } else if (reviewed->second != digest) {
            ADD_FAILURE() << set.name << ": " << name << " renders " << digest
                          << ", the reviewed file has " << reviewed->second;
            ++mismatches;
        }
        if (reviewed != file.digests.end())
            file.digests.erase(reviewed);
    }
    for (const auto& [name, digest] : file.digests)
        ADD_FAILURE() << "the reviewed file lists " << name << ", which the table no longer has";
    EXPECT_EQ(mismatches, 0u) << "of " << computed.size() << " combinations; regenerate with "
                              << kRegenerateVariable
                              << "=1 only after reviewing why the bytes moved";
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenDigests, testing::ValuesIn(InstructionSets()),
                         [](const auto& info) { return std::string(info.param->name); });

} // namespace
} // namespace speklor
