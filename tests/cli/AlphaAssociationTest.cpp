// The colour bytes pass through whatever the alpha's association, and the output keeps
// the input's association where its format can say it (TIFF), or a note says that it
// does not and how other programs will read it.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <string>
#include <vector>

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
        const ProgramResult r =
            run({"render", c.input, c.output, "--amount", "40", "--angle", "3"});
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

} // namespace
} // namespace speklor::test
