// Every way a render can be refused: the exit status, one line on stderr naming the
// file or option, and the folder exactly as it was (no partial output, no temporary
// file, inputs and older outputs untouched).
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// Frame files must come out with four digits, the form a # in a pattern stands for. The fixed
// prefix of three zeros gives that only for frames 1 to 9: frame 3 becomes f.0003.png, while 10
// would become f.00010.png.
void Sequence(const fs::path& folder, std::initializer_list<int> frames) {
    // Just the listed frames are written, so a gap in the list is a gap in the folder: {1, 3}
    // leaves no f.0002.png. Rows use such gaps either to have a frame missing or to put a broken
    // file there themselves.
    for (int f : frames)
        WriteFixture(folder / ("f.000" + std::to_string(f) + ".png"),
                     RandomPixels(9, 7, 4, static_cast<unsigned>(f)));
}

// A row holds its name, a set-up step or nullptr, the program's arguments, the expected exit
// status and a piece of the message. The table is built when the tests are registered, before any
// test body has made a folder, so file work belongs in the set-up lambda and never in the row
// itself. File names in the arguments are relative to the folder that the lambda receives.
std::vector<BadCase> BadCases() {
    // The expected status depends on what is at fault. Bad options, missing or clashing paths and
    // out-of-range values give 2. An image that is there but cannot be read, or is too large,
    // gives 1. A module that is missing or cannot be used gives 3. A new row should follow the
    // same split: a missing.png gives 2, but a bad.png full of text gives 1.
    return {
        {"missing input",
         nullptr,
         {"render", "missing.png", "out.png"},
         2,
         "'missing.png' does not exist"},
        {"input is a folder",
         [](const fs::path& d) { fs::create_directory(d / "dir.png"); },
         {"render", "dir.png", "out.png"},
         2,
         "is a folder"},
        {"corrupt input",
         [](const fs::path& d) { WriteText(d / "bad.png", "this is not a picture\n"); },
         {"render", "bad.png", "out.png", "--amount", "5"},
         1,
         "cannot read 'bad.png'"},
        {"truncated input",
         [](const fs::path& d) {
             // The picture has to take up well over 300 bytes as a PNG. If it were shorter, substr
             // would return the whole file, cut.png would be a valid image and the row would test
             // nothing.
             WriteFixture(d / "whole.png", RandomPixels(64, 64, 4, 2));
             // The first 300 bytes keep the PNG signature and header chunk, 8 + 25 = 33 bytes, so
             // the file still looks like a PNG and states its size. The failure comes later than
             // in the row above, whose file is wrong from its first byte.
             WriteText(d / "cut.png", ReadWholeFile(d / "whole.png").substr(0, 300));
         },
         {"render", "cut.png", "out.png", "--amount", "5"},
         1,
         "cannot read 'cut.png'"},
        {"truncated input keeps an older output",
         [](const fs::path& d) {
             // Same cut file as in the row before; what differs here is that the output name is
             // already taken.
             WriteFixture(d / "whole.png", RandomPixels(64, 64, 4, 2));
             WriteText(d / "cut.png", ReadWholeFile(d / "whole.png").substr(0, 300));
             // Plain text serves as the older output because only its bytes matter. A run that
             // opened or replaced out.png before it had read the input to the end would change
             // them.
             WriteText(d / "out.png", "an older render");
         },
         {"render", "cut.png", "out.png", "--amount", "5"},
         1,
         "cannot read 'cut.png'"},
        {"image too large for 32-bit rows",
         [](const fs::path& d) { WriteClaimedSizePng(d / "huge.png", 40000, 40000); },
         {"render", "huge.png", "out.png", "--amount", "5"},
         1,
         "too large for the module's 32-bit row addressing"},
        {"pattern matches no frame",
         nullptr,
         {"render", "shot.#.png", "out.#.png"},
         2,
         "no file matches the input pattern 'shot.#.png'"},
        {"listed frame missing",
         [](const fs::path& d) {
             // --frames 1-3 asks for 1, 2 and 3 whatever the folder holds, so the gap at 2 is an
             // error in the request and gives status 2, not 1.
             Sequence(d, {1, 3});
         },
         {"render", "f.#.png", "o.#.png", "--frames", "1-3"},
         2,
         "'f.0002.png' does not exist"},
        {"corrupt frame amid a sequence leaves no frame behind",
         [](const fs::path& d) {
             // Good frames lie on both sides of the broken one. With one thread, a run that takes
             // them in order has finished 1 and 2 by the time it fails on 3, and those two must
             // not appear as outputs either.
             Sequence(d, {1, 2, 4, 5});
             // The file has to exist under its frame name. Without --frames the list comes from
             // the files that match, so a frame that was simply absent would not be asked for.
             WriteText(d / "f.0003.png", "broken");
         },
         {"render", "f.#.png", "o.#.png", "--amount", "5", "--threads", "1"},
         1,
         "cannot read 'f.0003.png'"},
        {"missing output folder",
         nullptr,
         {"render", "in.png", "nowhere/out.png"},
         2,
         "output folder 'nowhere' does not exist"},
        {"missing contact sheet folder",
         [](const fs::path& d) { Sequence(d, {1}); },
         {"render", "f.#.png", "o.#.png", "--contact-sheet", "gone/sheet.png"},
         2,
         "folder 'gone' does not exist"},
        {"output is the input",
         nullptr,
         {"render", "in.png", "in.png"},
         2,
         "'in.png' is an input file"},
        {"output is the input, spelled otherwise",
         [](const fs::path& d) { fs::create_directory(d / "sub"); },
         {"render", "in.png", "sub/../in.png"},
         2,
         "is an input file"},
        {"output is a hard link to the input",
         [](const fs::path& d) { fs::create_hard_link(d / "in.png", d / "link.png"); },
         {"render", "in.png", "link.png"},
         2,
         "'link.png' is an input file"},
        {"output sequence over the input sequence",
         [](const fs::path& d) {
             // The two patterns are spelled differently but name the same files: %04d turns 1 into
             // 0001, giving f.0001.png, just as # does. The clash shows only once the names are
             // filled in, not by comparing the patterns.
             Sequence(d, {1, 2});
         },
         {"render", "f.#.png", "f.%04d.png"},
         2,
         "is an input file"},
        {"contact sheet over an output frame",
         [](const fs::path& d) {
             // Frame 2 is what makes the clash, since it is rendered to o.0002.png, the name given
             // for the sheet. With frame 1 alone the two outputs would differ.
             Sequence(d, {1, 2});
         },
         {"render", "f.#.png", "o.#.png", "--contact-sheet", "o.0002.png"},
         2,
         "written twice"},
        {"output is a folder",
         [](const fs::path& d) { fs::create_directory(d / "taken.png"); },
         {"render", "in.png", "taken.png"},
         2,
         "'taken.png' is a folder"},
        {"output format without alpha",
         nullptr,
         {"render", "in.png", "out.jpg"},
         2,
         "no alpha channel"},
        {"output format unknown",
         nullptr,
         {"render", "in.png", "out.nope"},
         2,
         "no image format for the extension"},
        {"output format that writes no file",
         nullptr,
         {"render", "in.png", "out.null"},
         2,
         "the null format writes no image file"},
        {"output format that draws on the terminal",
         nullptr,
         {"render", "in.png", "o.#.png", "--frames", "1-2", "--contact-sheet", "sheet.term"},
         2,
         "the term format writes no image file"},
        {"still input to a sequence needs frames",
         nullptr,
         {"render", "in.png", "out.#.png"},
         2,
         "add --frames"},
        {"many frames to one file",
         nullptr,
         {"render", "in.png", "out.png", "--frames", "1-3"},
         2,
         "put # in its name"},
        {"bad frame list",
         nullptr,
         {"render", "in.png", "o.#.png", "--frames", "9-2"},
         2,
         "--frames '9-2'"},
        {"huge frame list",
         nullptr,
         {"render", "in.png", "o.#.png", "--frames", "1-999999999"},
         2,
         "more than 100000 frames"},
        {"two frame fields",
         nullptr,
         {"render", "in.png", "o.#.#.png", "--frames", "1"},
         2,
         "more than one frame number"},
        {"missing module",
         nullptr,
         {"render", "in.png", "out.png", "--module", "nope.kdx"},
         3,
         "module 'nope.kdx' does not exist"},
        {"module that is an image",
         nullptr,
         {"render", "in.png", "out.png", "--module", "in.png"},
         3,
         "in.png"},
        {"module that is text",
         [](const fs::path& d) { WriteText(d / "fake.kdx", "not a library"); },
         {"info", "--module", "fake.kdx"},
         3,
         "fake.kdx"},
        {"module that is another program",
         nullptr,
         {"render", "in.png", "out.png", "--module", "/usr/bin/true"},
         3,
         "/usr/bin/true"},
        {"unknown control",
         nullptr,
         {"render", "in.png", "out.png", "--sparkle", "9"},
         2,
         "--sparkle"},
        {"unknown choice",
         nullptr,
         {"render", "in.png", "out.png", "--noise", "sparkly"},
         2,
         "--noise 'sparkly': unknown choice; choose uniform-random, squared-random, "
         "uniform-animation or "
         "squared-animation"},
        {"the divider is no choice",
         nullptr,
         {"render", "in.png", "out.png", "--noise", "(-"},
         2,
         "unknown choice"},
        {"unknown overflow",
         nullptr,
         {"render", "in.png", "out.png", "--overflow", "bounce"},
         2,
         "choose clip, wrap-back or wrap"},
        {"amount above the limit",
         nullptr,
         {"render", "in.png", "out.png", "--amount", "10001"},
         2,
         "the module allows 0 to 10000 percent"},
        {"legacy amount above the limit",
         nullptr,
         {"render", "in.png", "out.png", "--legacy", "--amount", "10001"},
         2,
         "the module allows 0 to 10000 percent"},
        {"negative amount",
         nullptr,
         {"render", "in.png", "out.png", "--amount=-1"},
         2,
         "0 to 10000"},
        {"amount not a number",
         nullptr,
         {"render", "in.png", "out.png", "--amount", "lots"},
         2,
         "not a number"},
        {"amount not finite",
         nullptr,
         {"render", "in.png", "out.png", "--amount", "nan"},
         2,
         "not a number"},
        {"revolutions above the limit",
         nullptr,
         {"render", "in.png", "out.png", "--cycle", "89"},
         2,
         "the module allows 1 to 88 revolutions"},
        {"angle beyond 32 bits",
         nullptr,
         {"render", "in.png", "out.png", "--angle", "40000"},
         2,
         "out of range"},
        {"angle range end not a number",
         nullptr,
         {"render", "in.png", "out.png", "--angle", "0:x"},
         2,
         "not a number of degrees"},
        {"no threads", nullptr, {"render", "in.png", "out.png", "--threads", "0"}, 2, "--threads"},
        {"chunk beyond its count",
         nullptr,
         {"render", "in.png", "o.#.png", "--frames", "1-4", "--chunk", "5/4"},
         2,
         "--chunk '5/4': the part must be a whole number from 1 to 4"},
        {"chunk without a count",
         nullptr,
         {"render", "in.png", "o.#.png", "--frames", "1-4", "--chunk", "2"},
         2,
         "--chunk '2': expected K/N"},
        {"chunk of a GIF",
         nullptr,
         {"render", "in.png", "o.gif", "--frames", "1-4", "--chunk", "1/2"},
         2,
         "animated GIF 'o.gif' needs every frame"},
        {"chunk with a contact sheet",
         nullptr,
         {"render", "in.png", "o.#.png", "--frames", "1-4", "--chunk", "1/2", "--contact-sheet",
          "s.png"},
         2,
         "contact sheet 's.png' needs every frame"},
        {"chunk of the frames each part would find",
         [](const fs::path& d) {
             // The frames are there, so the pattern does match and the refusal can only come from
             // --chunk being used without --frames.
             Sequence(d, {1, 2});
         },
         {"render", "f.#.png", "o.#.png", "--chunk", "1/2"},
         2,
         "--chunk needs --frames with an input pattern, so that every part splits the same list"},
        {"unknown commit mode",
         nullptr,
         {"render", "in.png", "out.png", "--commit", "each"},
         2,
         "--commit"},
        // --check refuses what the render would, with the same status and line.
        {"check finds a corrupt frame",
         [](const fs::path& d) {
             // Frame 3 is left out for the broken file below, with a good frame after it.
             Sequence(d, {1, 2, 4});
             // The name exists and matches the pattern, so looking at the folder is not enough to
             // find the fault: --check has to try to read the image.
             WriteText(d / "f.0003.png", "not a picture");
         },
         {"render", "f.#.png", "o.#.png", "--check", "--amount", "5"},
         1,
         "cannot read 'f.0003.png'"},
        {"check finds a frame too large",
         [](const fs::path& d) { WriteClaimedSizePng(d / "huge.png", 40000, 40000); },
         {"render", "huge.png", "out.png", "--check", "--amount", "5"},
         1,
         "too large for the module's 32-bit row addressing"},
        {"check finds a missing output folder",
         nullptr,
         {"render", "in.png", "nowhere/out.png", "--check"},
         2,
         "output folder 'nowhere' does not exist"},
        {"check finds a bad control",
         nullptr,
         {"render", "in.png", "out.png", "--check", "--noise", "sparkly"},
         2,
         "--noise 'sparkly': unknown choice"},
        {"check finds a missing module",
         nullptr,
         {"render", "in.png", "out.png", "--check", "--module", "nope.kdx"},
         3,
         "module 'nope.kdx' does not exist"},
        {"compression the format does not know",
         nullptr,
         {"render", "in.png", "o.png", "--compression", "piz"},
         2,
         "--compression 'piz': the png format takes zip[:0-9]"},
        {"compression level beyond its range",
         nullptr,
         {"render", "in.png", "o.tif", "--compression", "zip:10"},
         2,
         "the level of zip in tiff is a whole number from 1 to 9"},
        {"compression level that is no number",
         nullptr,
         {"render", "in.png", "o.exr", "--compression", "dwaa:x"},
         2,
         "the level of dwaa in openexr is a whole number"},
        {"compression that takes no level",
         nullptr,
         {"render", "in.png", "o.exr", "--compression", "piz:3"},
         2,
         "piz takes no level"},
        {"compression of a format without choices",
         nullptr,
         {"render", "in.png", "o.gif", "--frames", "1-2", "--compression", "zip"},
         2,
         "offers no choice of compression"},
        {"skipping frames of a GIF",
         nullptr,
         {"render", "in.png", "o.gif", "--frames", "1-4", "--skip-existing"},
         2,
         "--skip-existing renders only some frames"},
        {"no subcommand", nullptr, {}, 2, "subcommand"},
    };
}

// One test a row, so that ctest runs the rows side by side.
class BadInput : public testing::TestWithParam<BadCase> {};

// The steps depend on their order: an empty folder, the common input, the row's own files, then
// the refused run. Whatever is in the folder when ExpectRefused starts counts as the state to be
// kept.
TEST_P(BadInput, RefusedWithStatusAndOneLineAndNothingLeftBehind) {
    const BadCase& c = GetParam();
    // The process id keeps rows apart when ctest runs them side by side in separate processes.
    // Rows run within one process share this path, one after the other.
    const fs::path root = fs::temp_directory_path() / ("speklor-bad-" + std::to_string(getpid()));
    // Clears what an earlier row of this process, or a dead process with the same id, may have
    // left. A folder that does not exist is no error here.
    fs::remove_all(root);
    fs::create_directories(root);
    // Written for every row and before its set-up, because the hard link row links to in.png and
    // many rows with no set-up render it.
    WriteFixture(root / "in.png", RandomPixels(9, 7, 4, 9));
    // Rows with nullptr need nothing beyond in.png, and an empty set-up must not be called.
    if (c.setUp)
        c.setUp(root);
    ExpectRefused(root, c);
    // A failed expectation inside ExpectRefused returns only from that function, so the folder is
    // removed after a failure too. Only an exception skips this, and then the clearing at the
    // start of the next row makes up for it.
    fs::remove_all(root);
}

// GoogleTest needs parameter names that are unique and made of letters, digits and underscores,
// while the row names hold spaces, commas and hyphens. RowNamed supplies the test name for a row,
// so two rows should not carry the same name.
INSTANTIATE_TEST_SUITE_P(Table, BadInput, testing::ValuesIn(BadCases()), RowNamed());

} // namespace
} // namespace speklor::test
