// Associated (premultiplied) colour is scaled with the alpha the noise gives it, unless
// --premultiplied-colour keep passes the bytes through; straight colour always passes.
// The output keeps the input's association where its format can say it (TIFF), or a
// note says that it does not and how other programs will read it; the previews
// composite it as it is.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <fstream>
#include <string>
#include <vector>

#include "controls/PremultipliedColour.h"
#include "tests/cli/ImageFixtures.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

// The file's pixels as a program reads them by default: the library premultiplies
// what a file flags as unassociated.
std::vector<std::uint8_t> AsOthersReadIt(const std::filesystem::path& path) {
    auto in = OIIO::ImageInput::open(path.string());
    EXPECT_TRUE(in);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(in->spec().image_pixels()) * 4);
    EXPECT_TRUE(in->read_image(0, 0, 0, 4, OIIO::TypeDesc::UINT8, rgba.data()));
    return rgba;
}

std::vector<std::uint8_t> Colour(const FilePixels& p) {
    std::vector<std::uint8_t> colour;
    for (std::size_t i = 0; i < p.bytes.size(); ++i)
        if (p.channels < 4 || i % 4 != 3)
            colour.push_back(p.bytes[i]);
    return colour;
}

void WriteWithAlpha(const std::filesystem::path& path, const FilePixels& p, bool associated,
                    OIIO::TypeDesc format = OIIO::TypeDesc::UINT8) {
    auto out = OIIO::ImageOutput::create(path.string());
    ASSERT_TRUE(out);
    OIIO::ImageSpec spec(p.width, p.height, p.channels, format);
    spec.alpha_channel = p.channels == 4 ? 3 : -1;
    if (!associated)
        spec.attribute("oiio:UnassociatedAlpha", 1);
    ASSERT_TRUE(out->open(path.string(), spec) &&
                out->write_image(OIIO::TypeDesc::UINT8, p.bytes.data()) && out->close());
}

class AlphaAssociation : public TestFolder {};

TEST_F(AlphaAssociation, IsKeptWhereTheFormatCanSayItAndANoteSaysWhereNot) {
    const struct {
        const char* input;
        bool associated;
        int channels;
        const char* output;
        const char* note; // a part of the one note, or "" for none
    } cases[] = {
        {"assoc.tif", true, 4, "out.tif", ""},
        {"straight.tif", false, 4, "out.tif", ""},
        {"straight.png", false, 4, "out.png", ""},
        {"assoc.exr", true, 4, "out.exr", ""},
        {"assoc.tif", true, 4, "out.png",
         "note: 'assoc.tif' has associated (premultiplied) alpha, and PNG holds only unassociated "
         "alpha: 'out.png' "
         "keeps the colour bytes as they are, so other programs read its colour darker where alpha "
         "is below 1; "
         "write .tif or .exr to keep the association\n"},
        {"assoc.tif", true, 4, "out.tga", "and Targa holds only unassociated alpha"},
        {"straight.png", false, 4, "out.exr",
         "note: 'straight.png' has unassociated alpha, and OpenEXR holds only associated "
         "(premultiplied) alpha: "
         "'out.exr' keeps the colour bytes as they are, so other programs read its colour brighter "
         "where alpha is "
         "below 1; write .tif or .png to keep the association\n"},
        // Without alpha there is nothing to premultiply by.
        {"opaque.tif", false, 3, "out.exr", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " to " + c.output);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const FilePixels pixels = RandomPixels(13, 7, c.channels, 5);
        WriteWithAlpha(at(c.input), pixels, c.associated,
                       std::string(c.input).ends_with(".exr") ? OIIO::TypeDesc::HALF
                                                              : OIIO::TypeDesc::UINT8);
        const ProgramResult r = run({"render", c.input, c.output, "--amount", "40", "--angle", "3",
                                     "--premultiplied-colour", "keep"});
        ASSERT_EQ(r.status, 0) << r.err;
        if (*c.note) {
            EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        } else {
            EXPECT_EQ(r.err.find("alpha"), std::string::npos) << r.err;
        }
        // The colour bytes are the input's, as stored.
        EXPECT_EQ(Colour(ReadFixture(at(c.output))), Colour(ReadFixture(at(c.input))));
    }
}

TEST_F(AlphaAssociation, AssociatedColourIsScaledWithTheNewAlphaUnlessKept) {
    const struct {
        const char* input;
        bool associated;
        const char* output;
        bool keep;
    } cases[] = {
        {"assoc.exr", true, "out.exr", false},     {"assoc.tif", true, "out.tif", false},
        {"assoc.exr", true, "out.png", false},     {"straight.tif", false, "out.tif", false},
        {"straight.png", false, "out.png", false}, {"assoc.exr", true, "out.exr", true},
        {"assoc.tif", true, "out.tif", true},
    };
    // Colour at most alpha, as a premultiplied file holds it, and some above it.
    FilePixels pixels = RandomPixels(17, 9, 4, 12);
    for (std::size_t i = 0; i < pixels.bytes.size(); i += 4)
        for (std::size_t c = 0; c < 3 && i % 16 != 0; ++c)
            pixels.bytes[i + c] =
                static_cast<std::uint8_t>(pixels.bytes[i + c] * pixels.bytes[i + 3] / 255);
    const ModuleControls controls{2, 60.0, 1, 1, 21 * 65536};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " to " + c.output + (c.keep ? ", kept" : ""));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        WriteWithAlpha(at(c.input), pixels, c.associated,
                       std::string(c.input).ends_with(".exr") ? OIIO::TypeDesc::HALF
                                                              : OIIO::TypeDesc::UINT8);
        std::vector<std::string> args{"render",
                                      c.input,
                                      c.output,
                                      "--noise",
                                      "squared-random",
                                      "--amount",
                                      "60",
                                      "--original-alpha",
                                      "add",
                                      "--overflow",
                                      "clip",
                                      "--angle",
                                      "21",
                                      "--quiet"};
        if (c.keep)
            args.insert(args.end(), {"--premultiplied-colour", "keep"});
        ASSERT_EQ(run(args).status, 0);
        const std::vector<std::uint8_t> in = ToArgb(ReadFixture(at(c.input)));
        const std::vector<std::uint8_t> module = ModuleRenderArgb(in, 17, 9, controls);
        const std::vector<std::uint8_t> got = ToArgb(ReadFixture(at(c.output)));
        ASSERT_EQ(got.size(), module.size());
        for (std::size_t i = 0; i < got.size(); i += 4) {
            ASSERT_EQ(got[i], module[i]) << "alpha of pixel " << i / 4;
            for (std::size_t k = 1; k < 4; ++k) {
                const std::uint8_t want = c.associated && !c.keep
                                              ? ColourUnderNewAlpha(in[i + k], in[i], module[i])
                                              : in[i + k];
                ASSERT_EQ(got[i + k], want) << "pixel " << i / 4 << " channel " << k;
                if (c.associated && !c.keep && module[i] != in[i]) {
                    ASSERT_LE(got[i + k], got[i]) << "colour above alpha at pixel " << i / 4;
                }
            }
        }
    }
}

// A TIFF flagged as the input was reads the same in other programs: the flag tells
// them whether to premultiply, so one taken over wrongly makes the colour darker.
TEST_F(AlphaAssociation, ATiffReadsAsItsInputDidInOtherPrograms) {
    for (const bool associated : {true, false}) {
        SCOPED_TRACE(associated ? "associated" : "unassociated");
        FilePixels pixels = RandomPixels(16, 8, 4, 9);
        for (std::size_t i = 0; i < pixels.bytes.size(); i += 4)
            pixels.bytes[i + 3] = 128; // half covered
        WriteWithAlpha(at("in.tif"), pixels, associated);
        // An amount of 0 leaves alpha too, so the whole pixel must read the same.
        ASSERT_EQ(run({"render", "in.tif", "out.tif", "--quiet"}).status, 0);
        EXPECT_EQ(AsOthersReadIt(at("out.tif")), AsOthersReadIt(at("in.tif")));
    }
}

// The colour of pixel (x, y) of any file, as stored.
std::vector<int> ColourAt(const std::filesystem::path& path, int x, int y) {
    const FilePixels p = ReadFixture(path);
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                            static_cast<std::size_t>(x)) *
                           static_cast<std::size_t>(p.channels);
    return {p.bytes[at], p.bytes[at + 1], p.bytes[at + 2]};
}

// The contact sheet and the GIF show a half-covered (alpha 128) colour of 100, 60, 20
// over the checkerboard: associated, that is the colour plus 127 / 255 of the checker;
// straight, the colour is first scaled by 128 / 255.
TEST_F(AlphaAssociation, PreviewsShowColourOverTheCheckerboardAsItsAssociationSays) {
    const struct {
        bool associated;
        std::vector<int> light; // over a light square (204)
        std::vector<int> dark;  // over a dark one (153)
    } cases[] = {
        {true, {202, 162, 122}, {176, 136, 96}},  // 100 + 204 · 127 / 255 = 201.6, ...
        {false, {152, 132, 112}, {126, 106, 86}}, // 100 · 128 / 255 + 101.6 = 151.8, ...
    };
    const struct {
        const char* file;
        std::vector<std::string> options;
        int x, y; // where the frame's first pixel is
    } previews[] = {
        {"sheet.png", {"f.#.tif", "--contact-sheet", "sheet.png"}, 4, 4}, // past the gutter
        {"loop.gif", {"loop.gif"}, 0, 0},
    };
    FilePixels pixels{16, 16, 4, {}};
    for (int i = 0; i < 16 * 16; ++i)
        pixels.bytes.insert(pixels.bytes.end(), {100, 60, 20, 128});
    for (const auto& c : cases) {
        WriteWithAlpha(at("in.tif"), pixels, c.associated);
        for (const auto& preview : previews) {
            SCOPED_TRACE(std::string(c.associated ? "associated " : "unassociated ") +
                         preview.file);
            std::vector<std::string> args{"render", "in.tif"};
            args.insert(args.end(), preview.options.begin(), preview.options.end());
            args.insert(args.end(), {"--frames", "1-2", "--quiet"}); // an Amount of 0 keeps alpha
            const ProgramResult r = run(args);
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(ColourAt(at(preview.file), preview.x, preview.y), c.light);
            EXPECT_EQ(ColourAt(at(preview.file), preview.x + 8, preview.y), c.dark);
            EXPECT_EQ(ColourAt(at(preview.file), preview.x + 8, preview.y + 8), c.light);
        }
    }
}

// A lossless WebP of these 4 x 2 straight RGBA pixels, made with cwebp -lossless -exact
// and checked with dwebp -pam: alpha from 0 to 255, colour under alpha 0 included.
constexpr std::uint8_t kWebpPixels[] = {
    242, 33,  6,  2, 200, 100, 50, 128, 17,  250, 90, 64,  255, 255, 255, 1,
    90,  180, 30, 0, 10,  20,  30, 255, 128, 64,  32, 200, 250, 5,   120, 30,
};
constexpr std::uint8_t kWebpFile[] = {
    0x52, 0x49, 0x46, 0x46, 0x50, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38,
    0x4c, 0x43, 0x00, 0x00, 0x00, 0x2f, 0x03, 0x40, 0x00, 0x10, 0x50, 0x0c, 0x00, 0x0d, 0xf4,
    0xca, 0x20, 0x81, 0x4c, 0x82, 0x19, 0xe2, 0xe8, 0x6e, 0x0d, 0x25, 0x01, 0xd0, 0x30, 0x1e,
    0x47, 0x3d, 0xd2, 0x10, 0x6f, 0x79, 0x26, 0x3f, 0xa1, 0x06, 0xc6, 0x4f, 0x8c, 0x9b, 0x0c,
    0xe2, 0x48, 0xa2, 0x3d, 0x82, 0x00, 0x08, 0x84, 0x68, 0x91, 0x26, 0xcf, 0x95, 0x50, 0x4a,
    0x11, 0x69, 0xb1, 0xf9, 0x3f, 0x53, 0x80, 0xe0, 0xb6, 0x87, 0x9a, 0x01, 0x00,
};

// True when the library's WebP reader keeps colour straight when asked to (from
// OpenImageIO 3.0.7 on); before, it premultiplies whatever it is asked.
bool WebpReaderKeepsStraightColour(const std::filesystem::path& path) {
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path.string(), &config);
    return in && in->spec().get_int_attribute("oiio:UnassociatedAlpha", 0) != 0;
}

// A WebP input's colour is the file's where the library's reader can keep it straight;
// where it cannot, the input is the reader's premultiplied colour, handled as any
// associated input: a TIFF output is flagged so and reads as the WebP did.
TEST_F(AlphaAssociation, AWebpInputIsItsColourAsTheLibrarysReaderGivesIt) {
    std::ofstream(at("in.webp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(kWebpFile), sizeof kWebpFile);
    ASSERT_EQ(run({"render", "in.webp", "out.tif", "--quiet"}).status, 0);
    const FilePixels out = ReadFixture(at("out.tif"));
    ASSERT_EQ(out.bytes.size(), sizeof kWebpPixels);
    // An Amount of 0 keeps alpha too, so every byte is the input's as read.
    std::vector<std::uint8_t> want(std::begin(kWebpPixels), std::end(kWebpPixels));
    if (WebpReaderKeepsStraightColour(at("in.webp"))) {
        EXPECT_EQ(out.bytes, want);
        return;
    }
    for (std::size_t i = 0; i < want.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            want[i + c] = static_cast<std::uint8_t>((want[i + c] * want[i + 3] + 127) / 255);
    EXPECT_EQ(out.bytes, want);
    EXPECT_EQ(AsOthersReadIt(at("out.tif")), AsOthersReadIt(at("in.webp")));
}

} // namespace
} // namespace speklor::test
