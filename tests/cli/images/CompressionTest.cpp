// --compression reaches the file in every format that offers a choice, and the lossless
// choices give back every byte; the lossy ones say so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

using Compression = TestFolder;

// An unreadable file gives a marker of its own, so it cannot be mistaken for a format whose reader
// names no compression, which gives an empty string.
std::string FileCompression(const fs::path& path) {
    auto in = OIIO::ImageInput::open(path.string());
    return in ? in->spec().get_string_attribute("compression") : "<unreadable>";
}

// What must come back unchanged. DWA compresses colour with loss but keeps alpha whole, whereas
// B44 packs alpha like any other half channel, so it keeps neither.
enum class Kept { Exactly, AlphaOnly, Neither };

TEST_F(Compression, ReachesTheFileAndLosslessChoicesKeepEveryByte) {
    const struct {
        const char* output;
        const char* option; // empty: no --compression
        const char* inFile; // as the file's reader names it; empty where it names none
        Kept kept;
    } cases[] = {
        {"o.png", "", "", Kept::Exactly},
        {"o.png", "zip:0", "", Kept::Exactly},
        {"o.png", "zip:9", "", Kept::Exactly},
        {"o.tif", "", "zip", Kept::Exactly},
        {"o.tif", "none", "none", Kept::Exactly},
        {"o.tif", "lzw", "lzw", Kept::Exactly},
        {"o.tif", "zip:9", "zip", Kept::Exactly},
        {"o.tif", "packbits", "packbits", Kept::Exactly},
        {"o.exr", "", "zip", Kept::Exactly},
        {"o.exr", "none", "none", Kept::Exactly},
        {"o.exr", "rle", "rle", Kept::Exactly},
        {"o.exr", "zip:1", "zip", Kept::Exactly},
        {"o.exr", "ZIPS", "zips", Kept::Exactly},
        {"o.exr", "piz", "piz", Kept::Exactly},
        {"o.exr", "pxr24", "pxr24", Kept::Exactly},
        {"o.exr", "b44", "b44", Kept::Neither},
        {"o.exr", "b44a", "b44a", Kept::Neither},
        {"o.exr", "dwaa:45", "dwaa", Kept::AlphaOnly},
        {"o.exr", "dwab", "dwab", Kept::AlphaOnly},
        {"o.tga", "none", "", Kept::Exactly},
        {"o.tga", "rle", "rle", Kept::Exactly},
    };
    // Noise gives the lossy codecs detail they cannot reproduce, so their loss is sure to show.
    const FilePixels input = RandomPixels(64, 48, 4, 17);
    WriteFixture(at("in.png"), input);
    const std::vector<std::uint8_t> argb = ToArgb(input);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " " + c.option);
        // Cases share output names, so a file left by the case before could otherwise be taken for
        // this one's result.
        fs::remove(at(c.output));
        // No amount is given, so the render leaves the pixels alone and a difference can only come
        // from how the file was stored.
        std::vector<std::string> args{"render", "in.png", c.output};
        if (*c.option)
            args.insert(args.end(), {"--compression", c.option});
        const ProgramResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        if (*c.inFile) {
            EXPECT_EQ(FileCompression(at(c.output)), c.inFile);
        }
        const std::vector<std::uint8_t> got = ToArgb(ReadFixture(at(c.output)));
        ASSERT_EQ(got.size(), argb.size());
        std::size_t alphaDiffers = 0, colourDiffers = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (got[i] != argb[i])
                ++(i % 4 == 0 ? alphaDiffers : colourDiffers);
        }
        // The comparison works both ways: a lossy case also fails if nothing was lost, so the
        // table cannot call a lossless choice lossy.
        EXPECT_EQ(alphaDiffers == 0, c.kept != Kept::Neither)
            << alphaDiffers << " alpha bytes differ";
        EXPECT_EQ(colourDiffers == 0, c.kept == Kept::Exactly)
            << colourDiffers << " colour bytes differ";
        // The warning must appear for the lossy choices and stay away for the others. The run
        // therefore goes without --quiet.
        EXPECT_EQ(r.err.find("loses detail") != std::string::npos, c.kept != Kept::Exactly)
            << r.err;
    }
}

// PNG always deflates, so its level is the choice: 0 stores, 9 packs a flat image into
// next to nothing, and without the option a frame gets level 1.
TEST_F(Compression, PngLevelIsTheDeflateLevelAndOneByDefault) {
    FilePixels flat{256, 256, 4, std::vector<std::uint8_t>(256 * 256 * 4, 200)};
    WriteFixture(at("flat.png"), flat);
    for (const char* level : {"zip:0", "zip:1", "zip:9"}) {
        // Dropping the four characters of "zip:" names each file after its level, so zip:9 writes
        // 9.png.
        ASSERT_EQ(run({"render", "flat.png", std::string(level).substr(4) + ".png", "--compression",
                       level})
                      .status,
                  0);
    }
    ASSERT_EQ(run({"render", "flat.png", "default.png"}).status, 0);
    // Stored data cannot be smaller than the 262144 raw bytes; level 9 must get below a hundredth
    // of that, 2621 bytes.
    EXPECT_GE(fs::file_size(at("0.png")), 256u * 256u * 4u);
    EXPECT_LT(fs::file_size(at("9.png")), 256u * 256u * 4u / 100);
    // Comparing whole files also requires that nothing in a PNG varies between runs, such as a
    // time or the output's name.
    EXPECT_EQ(ReadWholeFile(at("default.png")), ReadWholeFile(at("1.png")));
    // Without this, the equality above would also hold if the level were ignored.
    EXPECT_NE(ReadWholeFile(at("1.png")), ReadWholeFile(at("9.png")));
}

} // namespace
} // namespace speklor::test
