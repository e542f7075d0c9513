// The notes of a successful render say what became of the input on the way out: values
// that 8 bits cannot hold, how the output stores them, and an amount that is most
// likely meant as a fraction.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <string>
#include <vector>

#include "tests/cli/ImageFixtures.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

// A 6 x 4 RGBA float plate of one colour.
void WritePlate(const std::filesystem::path& path, float red, OIIO::TypeDesc format) {
    auto out = OIIO::ImageOutput::create(path.string());
    ASSERT_TRUE(out);
    OIIO::ImageSpec spec(6, 4, 4, format);
    spec.alpha_channel = 3;
    std::vector<float> values;
    for (int i = 0; i < 6 * 4; ++i)
        values.insert(values.end(), {red, 0.5f, 0.25f, 1.0f});
    ASSERT_TRUE(out->open(path.string(), spec) &&
                out->write_image(OIIO::TypeDesc::FLOAT, values.data()) && out->close());
}

class RenderNotes : public TestFolder {};

TEST_F(RenderNotes, SayWhatHdrAndFloatInputsBecame) {
    // Two of the three frames carry HDR colour.
    WritePlate(at("plate.0001.exr"), 2.0f, OIIO::TypeDesc::FLOAT);
    WritePlate(at("plate.0002.exr"), 0.5f, OIIO::TypeDesc::FLOAT);
    WritePlate(at("plate.0003.exr"), 1.5f, OIIO::TypeDesc::FLOAT);
    const ProgramResult r = run({"render", "plate.#.exr", "out.#.exr", "--amount", "20",
                                 "--threads", "2", "--premultiplied-colour", "keep"});
    ASSERT_EQ(r.status, 0) << r.err;
    // stderr is no terminal here: the sequence's closing progress line comes first.
    ASSERT_EQ(r.err.rfind("speklor render: frames 1-3: 3 of 3 done in ", 0), 0u) << r.err;
    EXPECT_EQ(
        r.err.substr(r.err.find('\n') + 1),
        "speklor: note: 'plate.0001.exr' has 32-bit float channels; the module works in 8 bits, so "
        "'out.0001.exr' holds its values rounded to 8 bits (256 levels, stored as half-float)\n"
        "speklor: note: 48 HDR values above 1 clamped to 1 in 2 of 3 frames: 8 bits hold 0 to 1 "
        "only\n");
    auto in = OIIO::ImageInput::open(at("out.0001.exr").string());
    ASSERT_TRUE(in);
    std::vector<float> rgba(6 * 4 * 4);
    ASSERT_TRUE(in->read_image(0, 0, 0, 4, OIIO::TypeDesc::FLOAT, rgba.data()));
    EXPECT_EQ(rgba[0], 1.0f); // 2.0 clamped

    WritePlate(at("half.exr"), 0.5f, OIIO::TypeDesc::HALF);
    const ProgramResult half = run({"render", "half.exr", "out.tif", "--amount", "20"});
    ASSERT_EQ(half.status, 0) << half.err;
    EXPECT_EQ(half.err,
              "speklor: note: 'half.exr' has half-float channels; the module works in 8 bits, so "
              "'out.tif' holds its values rounded to 8 bits\n"
              "speklor: note: 'half.exr' has associated (premultiplied) alpha: its colour was "
              "scaled with the new alpha, so that it stands for the same colour "
              "(--premultiplied-colour keep passes the colour bytes through)\n");
}

TEST_F(RenderNotes, SayWhatAnAmountBelowOnePercentMeans) {
    WriteFixture(at("in.png"), RandomPixels(9, 5, 4, 2));
    const ProgramResult fraction = run({"render", "in.png", "a.png", "--amount", "0.5"});
    ASSERT_EQ(fraction.status, 0);
    EXPECT_EQ(fraction.err,
              "speklor: note: the amount is 0.5 percent, hardly any noise; for half the strength "
              "give --amount 50\n");
    // A percent sign says the same as none.
    ASSERT_EQ(run({"render", "in.png", "b.png", "--amount", "50%"}).err, "");
    ASSERT_EQ(run({"render", "in.png", "c.png", "--amount", "50"}).err, "");
    EXPECT_EQ(ReadWholeFile(at("b.png")), ReadWholeFile(at("c.png")));
}

// The writers of some formats change what they are given, so the promise that the
// bytes pass through does not hold there; the note says what is kept. WebP's alpha is.
// (HEIF's note is not run here: its encoder leaks under the debug build's sanitizer.)
TEST_F(RenderNotes, SayWhatALossyFormatsWriterChanges) {
    WriteFixture(at("in.png"), RandomPixels(16, 8, 4, 6));
    ASSERT_EQ(run({"render", "in.png", "exact.png", "--amount", "30"}).status, 0);
    const ProgramResult webp = run({"render", "in.png", "out.webp", "--amount", "30"});
    ASSERT_EQ(webp.status, 0);
    EXPECT_EQ(webp.err,
              "speklor: note: 'out.webp' keeps alpha exactly but not the colour bytes: the "
              "library's WebP writer is lossy and divides colour by alpha; write .png, .tif or "
              ".exr to keep every byte\n");
    const FilePixels exact = ReadFixture(at("exact.png"));
    const FilePixels lossy = ReadFixture(at("out.webp"));
    ASSERT_EQ(lossy.bytes.size(), exact.bytes.size());
    for (std::size_t i = 3; i < exact.bytes.size(); i += 4)
        ASSERT_EQ(lossy.bytes[i], exact.bytes[i]) << i / 4;
}

} // namespace
} // namespace speklor::test
