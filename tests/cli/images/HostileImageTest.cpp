// Image files from outside, at their worst: damaged, empty, sized beyond what the
// module can address, in channel layouts and depths other than 8-bit RGBA, and
// outputs that cannot be written. Each is rendered or refused cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/cli/ClaimedSize.h"
#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/RefusedRun.h"
#include "tests/support/RowName.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

// Random pixels do not compress, so the pixel data is most of each file and a cut at
// half of it lands inside the pixels.
std::string WholeFile(const fs::path& folder, const std::string& extension,
                      OIIO::TypeDesc format = OIIO::TypeDesc::UINT8) {
    // The extension picks the image library's writer. The file goes into the case's own folder
    // under a name that no row uses, and is removed once read, so that the damaged input is the
    // one left there.
    const fs::path scratch = folder / ("whole" + extension);
    WriteFixture(scratch, RandomPixels(64, 64, 4, 5), format);
    std::string bytes = ReadWholeFile(scratch);
    fs::remove(scratch);
    return bytes;
}

using Damage = std::function<std::string(std::string)>;

// A size beyond the end would return the file whole and undamaged, so the sizes in the table have
// to stay below the fixture's length.
Damage CutTo(std::size_t size) {
    return [size](std::string b) { return b.substr(0, size); };
}
// The kept length is rounded down: half of 10001 bytes keeps 5000. A share instead of a byte count
// holds its place in the file when the size of the encoded data varies.
Damage CutToFraction(double part) {
    return [part](std::string b) {
        return b.substr(0, static_cast<std::size_t>(static_cast<double>(b.size()) * part));
    };
}
// Inverting all eight bits guarantees a different byte whatever was there: the P in a PNG
// signature, 0x50, becomes 0xAF. An offset past the end throws from at() and so fails the test.
Damage Flip(std::size_t at) {
    return [at](std::string b) {
        b.at(at) = static_cast<char>(~b.at(at));
        return b;
    };
}
// Flips the byte `after` bytes past the first `marker` (a chunk or attribute name).
Damage FlipAfter(std::string marker, std::size_t after) {
    // The offset counts from the marker's first byte, so it includes the marker itself. For the
    // EXR channel list, 16 bytes of names, 4 of size and 2 for the first channel's name "A" with
    // its zero lead to that channel's type at 22. Markers that contain zero bytes must be built
    // with an explicit length, or they would end at the first zero.
    return [marker, after](std::string b) {
        const std::size_t at = b.find(marker);
        // Without the marker nothing would be damaged, so the test stops here with a clear reason.
        if (at == std::string::npos)
            throw std::runtime_error("fixture lacks " + marker);
        b.at(at + after) = static_cast<char>(~b.at(at + after));
        return b;
    };
}

// Points the first entry of a scanline EXR's line offset table (which follows the
// header and points past itself at the first chunk) far past the end of the file.
std::string ExrFirstOffsetPastTheEnd(std::string b) {
    // Reads eight bytes as a little-endian number, as EXR stores its offsets, whatever the byte
    // order of the machine: the highest byte is taken first and shifted up by the rest.
    auto u64 = [&](std::size_t at) {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | static_cast<std::uint8_t>(b.at(at + static_cast<std::size_t>(i)));
        return v;
    };
    // The search starts after the 8 bytes of magic number and version, and stops while two whole
    // entries still fit, so that both reads stay inside the file.
    for (std::size_t p = 8; p + 16 <= b.size(); ++p) {
        const std::uint64_t first = u64(p), second = u64(p + 8);
        // A table is recognised by its own arithmetic: the first entry points just past the table,
        // so its distance from p is the table's size, 8 bytes an entry. With four chunks, the
        // entry at p holds p + 32. The limit of 64 entries is one for each of the fixture's 64
        // rows, and the second chunk must lie after the first.
        if (first > p && first < b.size() && (first - p) % 8 == 0 && (first - p) / 8 <= 64 &&
            second > first && second < b.size()) {
            // Byte 6 holds bits 48 to 55, which are 0 in a file this small, so inverting it adds
            // 255 * 2^48. The top byte stays 0, which keeps the offset positive even when read as
            // a signed number.
            b.at(p + 6) = static_cast<char>(~b.at(p + 6));
            return b;
        }
    }
    throw std::runtime_error("EXR without a line offset table");
}

// One row of the table: how to make the bad input, and what the program must answer. The input is
// made by a function and not stored as bytes, so a row costs nothing until its test runs.
struct HostileCase {
    std::string name;
    std::string file; // the input, in the case's folder
    std::function<void(const fs::path& path)> write;
    // The exit status: 1 in all rows here, for an input that was found but could not be used.
    int status;
    std::string problem; // besides the file's name, the line says this
};

// Builds a row whose input is a good file with `damage` applied. The fixture is encoded in the
// format that the extension of `file` names, so the two always agree.
HostileCase Damaged(std::string name, std::string file, Damage damage,
                    OIIO::TypeDesc format = OIIO::TypeDesc::UINT8) {
    const std::string extension = fs::path(file).extension().string();
    // The closure captures by copy, because it runs long after this function's parameters are
    // gone.
    return {std::move(name), file,
            [=](const fs::path& path) {
                WriteText(path, damage(WholeFile(path.parent_path(), extension, format)));
            },
            1, "cannot read"};
}

// The extension is all that tells the program which format to expect, as there are no bytes to go
// by.
HostileCase Empty(std::string file) {
    return {"empty " + file, file, [](const fs::path& path) { WriteText(path, ""); }, 1,
            "cannot read"};
}

// Builds a row whose file states the given width and height. `writer` has to match the extension
// of `file`, and `problem` is a parameter because such a file may be refused for its size or as
// unreadable.
HostileCase Claimed(std::string name, std::string file,
                    void (*writer)(const fs::path&, std::uint32_t, std::uint32_t),
                    std::uint32_t width, std::uint32_t height, std::string problem) {
    return {std::move(name), file, [=](const fs::path& path) { writer(path, width, height); }, 1,
            std::move(problem)};
}

// The rows that expect it sit at or just over 2^31 bytes, at four bytes a pixel. For 65536 x 8193,
// a row takes 262144 bytes and the last one starts at 8192 * 262144 = 2^31 exactly; a single row
// of 536870912 pixels is 2^31 bytes long.
const char* const kTooLarge = "too large for the module's 32-bit row addressing";

// The damage moves through each format from its first bytes to its last, so that the signature,
// the header and the pixel data each fail in turn. Rows may share a file name, as each test has a
// folder of its own.
std::vector<HostileCase> HostileCases() {
    const auto half = OIIO::TypeDesc::HALF;
    return {
        Empty("empty.png"),
        Empty("empty.tif"),
        Empty("empty.exr"),

        Damaged("png cut inside the signature", "cut.png", CutTo(4)),
        Damaged("png cut inside IHDR", "cut.png", CutTo(20)),
        Damaged("png cut inside the pixel data", "cut.png", CutToFraction(0.5)),
        Damaged("png cut just before the end chunk", "cut.png", CutToFraction(0.98)),
        Damaged("png signature byte flipped", "flip.png", Flip(1)),
        Damaged("png width byte flipped: IHDR checksum fails", "flip.png", Flip(18)),
        Damaged("png pixel data byte flipped", "flip.png", FlipAfter("IDAT", 200)),
        Damaged("16-bit png cut inside the pixel data", "deep.png", CutToFraction(0.5),
                OIIO::TypeDesc::UINT16),

        Damaged("tiff cut inside the byte-order mark", "cut.tif", CutTo(1)),
        Damaged("tiff cut inside the directory", "cut.tif", CutTo(40)),
        Damaged("tiff cut inside the pixel data", "cut.tif", CutToFraction(0.5)),
        Damaged("tiff cut one byte short", "cut.tif", CutToFraction(0.999)),
        Damaged("tiff byte order flipped", "flip.tif", Flip(0)),
        Damaged("tiff magic number flipped", "flip.tif", Flip(2)),
        Damaged("tiff directory offset flipped far past the end", "flip.tif", Flip(6)),
        Damaged("tiff directory entry count flipped", "flip.tif", Flip(9)),

        Damaged("exr cut inside the magic number", "cut.exr", CutTo(2)),
        Damaged("exr cut inside the header", "cut.exr", CutTo(100)),
        Damaged("exr cut inside the pixel data", "cut.exr", CutToFraction(0.5), half),
        Damaged("exr cut one byte short", "cut.exr", CutToFraction(0.999), half),
        Damaged("exr magic number flipped", "flip.exr", Flip(0), half),
        Damaged("exr channel type flipped", "flip.exr",
                FlipAfter(std::string("channels\0chlist\0", 16), 22), half),
        Damaged("exr attribute size flipped", "flip.exr",
                FlipAfter(std::string("dataWindow\0box2i\0", 17), 20), half),
        Damaged("exr line offset past the end", "flip.exr", ExrFirstOffsetPastTheEnd, half),

        Claimed("png claiming 0 x 5", "zero.png", WriteClaimedSizePng, 0, 5, "cannot read"),
        Claimed("tiff claiming 0 x 5", "zero.tif", WriteClaimedSizeTiff, 0, 5, "cannot read"),
        Claimed("tiff claiming 5 x 0", "zero.tif", WriteClaimedSizeTiff, 5, 0, "cannot read"),
        Claimed("exr claiming 0 x 5", "zero.exr", WriteClaimedSizeExr, 0, 5, "cannot read"),

        Claimed("png whose last row lies past 2 GiB", "huge.png", WriteClaimedSizePng, 600000, 1000,
                kTooLarge),
        Claimed("tiff whose last row lies past 2 GiB", "huge.tif", WriteClaimedSizeTiff, 65536,
                8193, kTooLarge),
        Claimed("tiff whose one row is 2 GiB", "wide.tif", WriteClaimedSizeTiff, 536870912, 1,
                kTooLarge),
        // Its line offset table is missing, which the reader finds first.
        Claimed("exr claiming 100000 x 100000", "huge.exr", WriteClaimedSizeExr, 100000, 100000,
                "cannot read"),
    };
}

// One test a row, so that ctest runs the rows side by side.
class DamagedOrUnaddressableInput : public testing::TestWithParam<HostileCase> {};

// Runs one row: writes its input, renders it, and requires the row's exit status, the quoted file
// name and the problem in the message.
TEST_P(DamagedOrUnaddressableInput, IsRefusedWithOneLineAndNothingWritten) {
    const HostileCase& c = GetParam();
    // The process id keeps tests that run side by side in separate processes out of each other's
    // folders. A folder left by an earlier process with the same id is cleared first.
    const fs::path root =
        fs::temp_directory_path() / ("speklor-hostile-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    c.write(root / c.file);
    const std::string named = "'" + c.file + "'";
    // The set-up function is null because the input has been written already. Just one text can be
    // passed to be looked for, the quoted name, so the problem is looked for separately below.
    const ProgramResult r = ExpectRefused(root, {c.name.c_str(),
                                                 nullptr,
                                                 {"render", c.file, "out.png", "--amount", "5"},
                                                 c.status,
                                                 named.c_str()});
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << "stderr: " << r.err;
    fs::remove_all(root);
}

// Calling HostileCases() here only builds the rows; no file is written until a test calls its
// row's `write`.
INSTANTIATE_TEST_SUITE_P(Table, DamagedOrUnaddressableInput, testing::ValuesIn(HostileCases()),
                         RowNamed());

// Channel values as the file stores them: integers for 8 and 16 bits, floats otherwise.
struct TypedImage {
    int width = 0;
    int height = 0;
    // In file order; the number of names is also the number of channels.
    std::vector<std::string> channelNames;
    // An index into channelNames, or -1 for an image without alpha.
    int alphaChannel = -1;
    OIIO::TypeDesc format;
    // Row by row with the channels of a pixel side by side, so width * height * channels in all. A
    // double holds each stored type's values exactly.
    std::vector<double> values;
};

// Stores the values as the file's own type, so that the test and not the image library decides
// what each channel holds. It throws on failure, since a test could say nothing about a file that
// was not written.
void WriteTyped(const fs::path& path, const TypedImage& image) {
    auto out = OIIO::ImageOutput::create(path.string());
    if (!out)
        throw std::runtime_error("no writer for " + path.string());
    OIIO::ImageSpec spec(image.width, image.height, static_cast<int>(image.channelNames.size()),
                         image.format);
    spec.channelnames = image.channelNames;
    spec.alpha_channel = image.alphaChannel;
    // Declares that the colours are not multiplied by alpha, as the values in TypedImage are
    // meant.
    spec.attribute("oiio:UnassociatedAlpha", 1);
    // Just one of the three is filled. They are declared out here because `data` points into that
    // one until the image is written.
    std::vector<std::uint8_t> u8;
    std::vector<std::uint16_t> u16;
    std::vector<float> f32;
    const void* data = nullptr;
    OIIO::TypeDesc memory = image.format;
    if (image.format == OIIO::TypeDesc::UINT8) {
        for (double v : image.values)
            u8.push_back(static_cast<std::uint8_t>(v));
        data = u8.data();
    } else if (image.format == OIIO::TypeDesc::UINT16) {
        for (double v : image.values)
            u16.push_back(static_cast<std::uint16_t>(v));
        data = u16.data();
    } else {
        for (double v : image.values)
            f32.push_back(static_cast<float>(v));
        data = f32.data();
        memory = OIIO::TypeDesc::FLOAT; // the values given for half files are exact in half
    }
    // The order matters: nothing is written unless the file opened, and close() is checked too,
    // because a writer may put out its last data only then.
    if (!out->open(path.string(), spec) || !out->write_image(memory, data) || !out->close()) {
        throw std::runtime_error("cannot write " + path.string() + ": " + out->geterror());
    }
}

// The 8-bit value the module is given for a file's channel value: nearest, with
// floats clamped to 0..1 and NaN taken as 0.
std::uint8_t Quantised(OIIO::TypeDesc format, double v) {
    // A separate statement of the conversion, so that the expected bytes do not come from the code
    // under test.
    if (format == OIIO::TypeDesc::UINT8)
        return static_cast<std::uint8_t>(v);
    // The scale is 1 / 257: 128 gives 0.498 and so 0, while 129 gives 0.502 and so 1. In the
    // middle, 32767 becomes 127 and 32768 becomes 128.
    if (format == OIIO::TypeDesc::UINT16)
        return static_cast<std::uint8_t>(std::floor(v * 255.0 / 65535.0 + 0.5));
    // Must come before the clamp, which passes NaN through; converting NaN to an integer is
    // undefined.
    if (std::isnan(v))
        return 0;
    // The clamp keeps the result within a byte: 1.5 and infinity give 255, -0.5 gives 0. Halves
    // round up, so 0.5, which is 127.5 steps, becomes 128.
    return static_cast<std::uint8_t>(std::floor(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5));
}

// The module's alpha-first layout of `image` as the program should build it: grey
// stands for all three colours, no alpha channel is opaque.
std::vector<std::uint8_t> ExpectedArgb(const TypedImage& image) {
    // The image must have either one colour channel or at least three, since the loop below takes
    // three indices unless there is just one.
    const std::size_t channels = image.channelNames.size();
    // The indices of the channels other than alpha, in file order, wherever alpha stands among
    // them.
    std::vector<int> colour;
    for (int c = 0; c < static_cast<int>(channels); ++c) {
        if (c != image.alphaChannel)
            colour.push_back(c);
    }
    std::vector<std::uint8_t> argb;
    for (std::size_t p = 0; p < static_cast<std::size_t>(image.width * image.height); ++p) {
        auto at = [&](int c) {
            return Quantised(image.format,
                             image.values[p * channels + static_cast<std::size_t>(c)]);
        };
        // Alpha goes first. For channels Y and A a pixel comes out as A, Y, Y, Y; for R, G and B
        // as 255, R, G, B.
        argb.push_back(image.alphaChannel >= 0 ? at(image.alphaChannel) : 255);
        for (int i = 0; i < 3; ++i)
            argb.push_back(at(colour[colour.size() == 1 ? 0 : static_cast<std::size_t>(i)]));
    }
    return argb;
}

// Fills a small image with random values, after a few chosen ones that are hard to round or out of
// range. The same arguments give the same image each time, since the C++ standard fixes the output
// of mt19937 for a given seed.
TypedImage MakeTyped(std::vector<std::string> names, int alpha, OIIO::TypeDesc format,
                     unsigned seed) {
    TypedImage image{29, 17, std::move(names), alpha, format, {}};
    std::mt19937 rng(seed);
    const std::size_t count =
        static_cast<std::size_t>(image.width * image.height) * image.channelNames.size();
    // Values that round to each 8-bit neighbour and lie halfway between two of them.
    const std::vector<double> awkward16 = {0, 128, 129, 32767, 32768, 65407, 65408, 65535};
    // Eight values fill the first two RGBA pixels: -0.5, 1.5, 0.5 and 1/1024, then 1023/1024, NaN,
    // infinity and minus infinity. The counts of clamped values that the float rows expect follow
    // from this list, so a change here must be made there too.
    const std::vector<double> awkwardFloat = {-0.5,          1.5,          0.5,      1.0 / 1024,
                                              1023.0 / 1024, std::nan(""), INFINITY, -INFINITY};
    // The chosen values go to 16-bit and 32-bit float images only. Half images hold nothing
    // outside 0 to 1, which is why their rows expect no note about clamped values.
    for (std::size_t i = 0; i < count; ++i) {
        double v;
        if (format == OIIO::TypeDesc::UINT8) {
            v = rng() % 256;
        } else if (format == OIIO::TypeDesc::UINT16) {
            v = i < awkward16.size() ? awkward16[i] : rng() % 65536;
        } else {
            // Multiples of 1/1024 are exact in half as in float.
            v = (i < awkwardFloat.size() && format == OIIO::TypeDesc::FLOAT)
                    ? awkwardFloat[i]
                    : (rng() % 1025) / 1024.0;
        }
        image.values.push_back(v);
    }
    return image;
}

// Files that never end or never open would hang the program.
TEST(HostileImage, InputThatIsNoRegularFileIsRefusedWithoutReadingIt) {
    // Refusal has to come from the kind of file and not from a failed read: reading the device
    // would never end, and opening a pipe that has no writer blocks. The link shows that its
    // target is what counts, although its own name looks like an image. The status is 2, as the
    // run ends before any input is read.
    const std::vector<BadCase> cases = {
        {"endless device",
         nullptr,
         {"render", "/dev/zero", "out.png", "--amount", "5"},
         2,
         "input '/dev/zero' is not a regular file"},
        {"link to an endless device",
         [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "zero.png"); },
         {"render", "zero.png", "out.png", "--amount", "5"},
         2,
         "input 'zero.png' is not a regular file"},
        {"pipe without a writer",
         [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "pipe.png").c_str(), 0600), 0); },
         {"render", "pipe.png", "out.png", "--amount", "5"},
         2,
         "input 'pipe.png' is not a regular file"},
    };
    ExpectEachRefused(fs::temp_directory_path() / ("speklor-special-" + std::to_string(getpid())),
                      cases);
}

// Each file is rendered by the program, and its expected 8-bit form by the module directly with
// the same settings. Equal bytes show that reading, conversion and channel order agree.
TEST(HostileImage, OtherChannelCountsAndDepthsRenderAsTheirEightBitAlphaFirstForm) {
    const auto u8 = OIIO::TypeDesc::UINT8;
    const auto u16 = OIIO::TypeDesc::UINT16;
    const auto f32 = OIIO::TypeDesc::FLOAT;
    const auto f16 = OIIO::TypeDesc::HALF;
    const struct {
        const char* file;
        TypedImage image;
        // One entry for each line expected, as the number of lines is checked too; an empty list
        // means that stderr must stay empty.
        std::vector<std::string> notes; // the lines on stderr, each by a part of it
    } cases[] = {
        {"grey-alpha.png", MakeTyped({"Y", "A"}, 1, u8, 1), {}},
        {"grey-alpha.tif", MakeTyped({"Y", "A"}, 1, u8, 2), {}},
        {"rgb16.png", MakeTyped({"R", "G", "B"}, -1, u16, 3), {"'rgb16.png' has 16-bit channels"}},
        {"rgba16.png",
         MakeTyped({"R", "G", "B", "A"}, 3, u16, 4),
         {"'rgba16.png' has 16-bit channels"}},
        {"grey16.tif", MakeTyped({"Y"}, -1, u16, 5), {"'grey16.tif' has 16-bit channels"}},
        {"grey-alpha16.tif",
         MakeTyped({"Y", "A"}, 1, u16, 6),
         {"'grey-alpha16.tif' has 16-bit channels"}},
        // The awkward values: 1.5 and infinity above 1, -0.5 and minus infinity below 0, one NaN.
        {"rgba-float.tif",
         MakeTyped({"R", "G", "B", "A"}, 3, f32, 7),
         {"'rgba-float.tif' has 32-bit float channels; the module works in 8 bits, so 'out.png' "
          "holds its values "
          "rounded to 8 bits\n",
          "2 HDR values above 1 clamped to 1, 2 values below 0 clamped to 0 and 1 NaN value read "
          "as 0 in "
          "'rgba-float.tif': 8 bits hold 0 to 1 only\n"}},
        // OpenEXR's alpha is associated, which PNG cannot hold.
        {"rgba-float.exr",
         MakeTyped({"R", "G", "B", "A"}, 3, f32, 8),
         {"'rgba-float.exr' has 32-bit float channels", "2 HDR values above 1 clamped to 1",
          "'rgba-float.exr' has associated (premultiplied) alpha, and PNG holds only unassociated "
          "alpha"}},
        {"rgb-half.exr",
         MakeTyped({"R", "G", "B"}, -1, f16, 9),
         {"'rgb-half.exr' has half-float channels"}},
        {"grey-alpha-half.exr",
         MakeTyped({"Y", "A"}, 1, f16, 10),
         {"'grey-alpha-half.exr' has half-float channels", "'grey-alpha-half.exr' has associated"}},
    };
    // The same settings as on the command line below, so the two must be changed together. The
    // angle of 10 is given in 65536ths.
    const ModuleControls controls{2, 37.0, 1, 1, 10 * 65536};
    const fs::path root =
        fs::temp_directory_path() / ("speklor-depths-" + std::to_string(getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh folder for each case, so that an out.png from the case before cannot be taken
        // for this one's.
        fs::remove_all(root);
        fs::create_directories(root);
        WriteTyped(root / c.file, c.image);
        const std::string before = ReadWholeFile(root / c.file);
        const ProgramResult r =
            RunProgram(root, {"render", c.file, "out.png", "--noise", "squared-random", "--amount",
                              "37", "--original-alpha", "add", "--overflow", "clip", "--angle",
                              "10", "--premultiplied-colour", "keep"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Counting the line breaks catches a note that is printed but not expected, which the
        // search for each part below would miss.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), static_cast<long>(c.notes.size()))
            << r.err;
        for (const std::string& note : c.notes)
            EXPECT_NE(r.err.find(note), std::string::npos) << note << "\n" << r.err;
        // Built from the values in memory and not by reading the file back, so a mistake in
        // reading cannot cancel itself out.
        const std::vector<std::uint8_t> argb = ExpectedArgb(c.image);
        const FilePixels written = ReadFixture(root / "out.png");
        // Four channels are expected even for grey or RGB inputs.
        ASSERT_EQ(written.channels, 4);
        const std::vector<std::uint8_t> got = ToArgb(written);
        const std::vector<std::uint8_t> want =
            ModuleRenderArgb(argb, c.image.width, c.image.height, controls);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The casts make a failure print numbers, where bytes could be printed as characters.
            // The message also gives the first channel of the failing pixel as the file stores it.
            ASSERT_EQ(int(got[i]), int(want[i]))
                << "pixel " << i / 4 << " channel " << i % 4 << ", file value "
                << c.image.values[(i / 4) * c.image.channelNames.size()];
        }
        EXPECT_EQ(ReadWholeFile(root / c.file), before) << "the input changed";
    }
    fs::remove_all(root);
}

TEST(HostileImage, UnwritableOutputIsRefusedBeforeRendering) {
    // A good input, so that the output is the one thing left to refuse.
    const auto input = [](const fs::path& d) {
        WriteFixture(d / "in.png", RandomPixels(9, 7, 4, 9));
    };
    // The folders are of two kinds: paths whose parent is a plain file, where the input itself can
    // be that file, and /proc and /sys, which take no new files even from root. With those, the
    // rows hold whoever runs the tests.
    const std::vector<BadCase> cases = {
        {"output folder is a file",
         [&](const fs::path& d) {
             input(d);
             WriteText(d / "plain.txt", "a file");
         },
         {"render", "in.png", "plain.txt/out.png", "--amount", "5"},
         2,
         "output folder 'plain.txt' is a file, not a folder"},
        {"output folder is the input file",
         input,
         {"render", "in.png", "in.png/out.png", "--amount", "5"},
         2,
         "output folder 'in.png' is a file"},
        {"output in /proc",
         input,
         {"render", "in.png", "/proc/out.png", "--amount", "5"},
         2,
         "output folder '/proc' is not writable"},
        {"output in /sys",
         input,
         {"render", "in.png", "/sys/out.png", "--amount", "5"},
         2,
         "output folder '/sys' is not writable"},
        {"contact sheet in /proc",
         input,
         {"render", "in.png", "o.#.png", "--frames", "1-2", "--amount", "5", "--contact-sheet",
          "/proc/sheet.png"},
         2,
         "--contact-sheet folder '/proc' is not writable"},
    };
    ExpectEachRefused(
        fs::temp_directory_path() / ("speklor-unwritable-" + std::to_string(getpid())), cases);
    // Looked for separately because the path lies outside the folder made for the cases.
    EXPECT_FALSE(fs::exists("/proc/out.png"));
}

// Permission bits bind everyone but root, so as root the program runs as a plain
// user who owns the folder (running a copy of the program it can reach), as the one
// running the tests does otherwise.
TEST(HostileImage, PermissionsAreRespectedAndNamed) {
    // Empty when the tests do not run as root; the program then runs as the current user.
    const std::optional<PlainUser> user = PlainUserForPermissions();
    const auto input = [](const fs::path& d) {
        WriteFixture(d / "in.png", RandomPixels(9, 7, 4, 9));
    };
    const std::vector<BadCase> cases = {
        {"read-only output folder",
         [&](const fs::path& d) {
             // The input is written before the folder is locked. Read and execute rights still let
             // the program list and enter the folder, so what fails is creating a file in it.
             input(d);
             fs::create_directory(d / "locked");
             fs::permissions(d / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         },
         {"render", "in.png", "locked/out.png", "--amount", "5"},
         2,
         "output folder 'locked' is not writable"},
        {"unreadable input",
         [&](const fs::path& d) {
             input(d);
             // A file without any permission can still be found and seen to be a regular file;
             // opening it is what fails. Hence status 1 with the system's reason, and not 2 as for
             // an output folder turned down beforehand.
             fs::permissions(d / "in.png", fs::perms::none);
         },
         {"render", "in.png", "out.png", "--amount", "5"},
         1,
         "cannot read 'in.png': Permission denied"},
    };
    // The user is passed along so that the program runs under an account that permission bits do
    // bind.
    ExpectEachRefused(fs::temp_directory_path() /
                          ("speklor-permissions-" + std::to_string(getpid())),
                      cases, user);
}

} // namespace
} // namespace speklor::test
