// Image files from outside, at their worst: damaged, empty, sized beyond what the
// module can address, in channel layouts and depths other than 8-bit RGBA, and
// outputs that cannot be written. Each is rendered or refused cleanly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/ClaimedSize.h"
#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/cli/RefusedRun.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

// Random pixels do not compress, so the pixel data is most of each file and a cut at
// half of it lands inside the pixels.
std::string WholeFile(const fs::path& folder, const std::string& extension,
                      OIIO::TypeDesc format = OIIO::TypeDesc::UINT8) {
    // The extension decides which OpenImageIO writer makes the file, so it has to be the one the
    // case's input will carry.
    const fs::path scratch = folder / ("whole" + extension);
    // The fixed seed gives the same pixels on every run, so a byte offset named in a case keeps
    // hitting the same kind of data.
    WriteFixture(scratch, RandomPixels(64, 64, 4, 5), format);
    std::string bytes = ReadWholeFile(scratch);
    // Removed at once, so that only the damaged input is in the folder when the program runs
    // there.
    fs::remove(scratch);
    return bytes;
}

using Damage = std::function<std::string(std::string)>;

// A size at or beyond the end would leave the file whole, so each cut has to be shorter than its
// fixture.
Damage CutTo(std::size_t size) {
    return [size](std::string b) { return b.substr(0, size); };
}
// The length is rounded down to whole bytes: half of 16501 bytes keeps 8250.
Damage CutToFraction(double part) {
    return [part](std::string b) { return b.substr(0, static_cast<std::size_t>(static_cast<double>(b.size()) * part)); };
}
// Inverts all eight bits, so the byte is certain to change: 0x00 becomes 0xFF. An offset outside
// the file makes at() throw, which fails the test instead of writing the file undamaged.
Damage Flip(std::size_t at) {
    return [at](std::string b) {
        b.at(at) = static_cast<char>(~b.at(at));
        return b;
    };
}
// Flips the byte `after` bytes past the first `marker` (a chunk or attribute name).
Damage FlipAfter(std::string marker, std::size_t after) {
    // The distance counts from the marker's first byte, not from its end: 200 past "IDAT" covers
    // the four letters and lands on byte 196 of the chunk's data, counting from 0.
    return [marker, after](std::string b) {
        const std::size_t at = b.find(marker);
        // Without this check npos + after would wrap round to a small offset (npos + 200 is 199)
        // and flip some unrelated byte, and the case could still pass.
        if (at == std::string::npos) throw std::runtime_error("fixture lacks " + marker);
        b.at(at + after) = static_cast<char>(~b.at(at + after));
        return b;
    };
}

// One input that the program must refuse. The file is described here but made only when the test
// loop calls write, so building the table touches no disk.
struct HostileCase {
    std::string name;
    std::string file;  // the input, in the case's folder
    std::function<void(const fs::path& path)> write;
    int status;
    // Kept apart from the file's name because the two are checked separately on the same line of
    // stderr.
    std::string problem;  // besides the file's name, the line says this
};

// Makes a sound file of the format that the extension names, damages its bytes and writes the
// result under the case's own name. The lambda captures by value because it runs long after these
// parameters are gone.
HostileCase Damaged(std::string name, std::string file, Damage damage, OIIO::TypeDesc format = OIIO::TypeDesc::UINT8) {
    const std::string extension = fs::path(file).extension().string();
    return {std::move(name), file,
            [=](const fs::path& path) { WriteText(path, damage(WholeFile(path.parent_path(), extension, format))); },
            1, "cannot read"};
}

// Writing an empty text still creates the file, so the program meets a file of zero bytes and not
// a missing one.
HostileCase Empty(std::string file) {
    return {"empty " + file, file, [](const fs::path& path) { WriteText(path, ""); }, 1, "cannot read"};
}

// The problem is a parameter because a claimed size can be refused at two points: by the reader,
// as for a width of 0, or by the check on row addressing.
HostileCase Claimed(std::string name, std::string file, void (*writer)(const fs::path&, std::uint32_t, std::uint32_t),
                    std::uint32_t width, std::uint32_t height, std::string problem) {
    return {std::move(name), file, [=](const fs::path& path) { writer(path, width, height); }, 1, std::move(problem)};
}

// At four bytes a pixel, 600000 x 1000 puts the last row at 999 * 2400000 = 2397600000, past 2^31
// = 2147483648. For 65536 x 8193 it starts at 8192 * 262144, exactly 2^31, so one row fewer would
// start below it.
const char* const kTooLarge = "too large for the module's 32-bit row addressing";

TEST(HostileImage, DamagedOrUnaddressableInputIsRefusedWithOneLineAndNothingWritten) {
    const auto half = OIIO::TypeDesc::HALF;
    // Markers for EXR attributes are built with an explicit length because they contain null
    // bytes, at which a plain C string would end. "channels", "chlist" and their two nulls make
    // 16; four bytes of size and the two of the name "A" follow, so offset 22 is the first
    // channel's type.
    const std::vector<HostileCase> cases = {
        Empty("empty.png"),
        Empty("empty.tif"),
        Empty("empty.exr"),

        Damaged("png cut inside the signature", "cut.png", CutTo(4)),
        Damaged("png cut inside IHDR", "cut.png", CutTo(20)),
        Damaged("png cut inside the pixel data", "cut.png", CutToFraction(0.5)),
        Damaged("png cut just before the end chunk", "cut.png", CutToFraction(0.98)),
        Damaged("png signature byte flipped", "flip.png", Flip(1)),
        Damaged("png width byte flipped: IHDR checksum fails", "flip.png", Flip(18)),
        Damaged("png pixel data byte flipped: IDAT checksum fails", "flip.png", FlipAfter("IDAT", 200)),
        Damaged("16-bit png cut inside the pixel data", "deep.png", CutToFraction(0.5), OIIO::TypeDesc::UINT16),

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
        Damaged("exr channel type flipped", "flip.exr", FlipAfter(std::string("channels\0chlist\0", 16), 22), half),
        Damaged("exr attribute size flipped", "flip.exr", FlipAfter(std::string("dataWindow\0box2i\0", 17), 20), half),
        Damaged("exr line offset table flipped", "flip.exr", FlipAfter(std::string("\0\0", 1) + "lineOrder", 0), half),

        Claimed("png claiming 0 x 5", "zero.png", WriteClaimedSizePng, 0, 5, "cannot read"),
        Claimed("tiff claiming 0 x 5", "zero.tif", WriteClaimedSizeTiff, 0, 5, "cannot read"),
        Claimed("tiff claiming 5 x 0", "zero.tif", WriteClaimedSizeTiff, 5, 0, "cannot read"),
        Claimed("exr claiming 0 x 5", "zero.exr", WriteClaimedSizeExr, 0, 5, "cannot read"),

        Claimed("png whose last row lies past 2 GiB", "huge.png", WriteClaimedSizePng, 600000, 1000, kTooLarge),
        Claimed("tiff whose last row lies past 2 GiB", "huge.tif", WriteClaimedSizeTiff, 65536, 8193, kTooLarge),
        Claimed("tiff whose one row is 2 GiB", "wide.tif", WriteClaimedSizeTiff, 536870912, 1, kTooLarge),
        // Its line offset table is missing, which the reader finds first.
        Claimed("exr claiming 100000 x 100000", "huge.exr", WriteClaimedSizeExr, 100000, 100000, "cannot read"),
    };

    // The process id keeps runs side by side out of each other's folder. The program's captured
    // output goes next to this folder, not into it, so it does not show up as a change.
    const fs::path root = fs::temp_directory_path() / ("speklor-hostile-" + std::to_string(getpid()));
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a name such as cut.png, so each starts from an empty folder.
        fs::remove_all(root);
        fs::create_directories(root);
        // Has to come before ExpectRefused, which takes its first snapshot on entry: the input
        // then counts as already there, and an out.png left behind is reported as added.
        c.write(root / c.file);
        const std::string named = "'" + c.file + "'";
        // The setup slot is null because the input is already written and ExpectRefused does not
        // call it. BadCase keeps bare pointers to the name and message, so c.name and named must
        // outlive this call.
        const ProgramResult r = ExpectRefused(
            root, {c.name.c_str(), nullptr, {"render", c.file, "out.png", "--amount", "5"}, c.status, named.c_str()});
        // BadCase has room for one message, taken by the quoted file name, so the reason is
        // checked here on the returned run.
        EXPECT_NE(r.err.find(c.problem), std::string::npos) << "stderr: " << r.err;
    }
    fs::remove_all(root);
}

} // namespace
} // namespace speklor::test
