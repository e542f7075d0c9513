// The speklor program end to end: files in, files out, compared byte for byte with
// the module's own render of the same pixels through the stand-in host.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/status/ExitStatus.h"
#include "standin/RegistrationRecord.h"
#include "tests/cli/ImageFixtures.h"
#include "tests/cli/ProgramRun.h"
#include "tests/support/RegisteredVersion.h"
#include "version/ProjectVersion.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

// Several tests lean on these sizes. With four bytes a pixel a row takes 148 bytes, and the height
// is below the 32 pixels JPEG 2000 needs, which the refusal test relies on and whose message
// quotes 37 x 23. Change them together with that text.
constexpr int kWidth = 37; // odd sizes: no row is a multiple of a vector width
constexpr int kHeight = 23;

// Turns degrees into the signed 16.16 fixed-point form ModuleControls takes: 45 becomes 2949120
// and -12.5 becomes -819200. The cast drops what is left below 1/65536 of a degree, towards zero.
// The angle must stay from -32768 to just under 32768, or the result does not fit in 32 bits.
std::int32_t Degrees(double d) {
    return static_cast<std::int32_t>(d * 65536.0);
}

// Gives each test an empty folder, runs the program in it and removes it afterwards. Tests place
// files through at() and hand the program the bare names, which it finds because run() starts it
// in that same folder.
class ProgramTest : public ::testing::Test {
  protected:
    // The process id and the test's name together keep the folders apart when the tests run in
    // parallel. Removing the folder first matters for tests that count files: leftovers under a
    // reused process id would spoil the count.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("speklor-cli-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The full path, for the test's own reading and writing, since the test process does not work
    // in the folder itself.
    fs::path at(const std::string& name) const { return folder_ / name; }
    // Returns once the program has ended, with its status and both streams. Tests that must act on
    // a program still running use StartProgram and WaitForProgram instead.
    ProgramResult run(const std::vector<std::string>& args) const {
        return RunProgram(folder_, args);
    }

    fs::path folder_;
};

// Compares two ARGB buffers and reports one line instead of thousands: how many bytes differ and
// where the first one is. A size mismatch ends this helper but not the test that called it, as
// ASSERT returns from the current function.
void ExpectSameBytes(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want,
                     const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // The count goes up just for bytes that differ, as && stops before the increment
        // otherwise, and the index is kept the first time.
        if (got[i] != want[i] && differing++ == 0)
            first = i;
    }
    // Four bytes make a pixel, so byte 10 is pixel 2, channel 2, which is green with alpha as
    // channel 0. The text after << is evaluated when the check fails, so got[first] is not read
    // for equal or empty buffers.
    EXPECT_EQ(differing, 0u) << what << ": first difference at pixel " << first / 4 << " channel "
                             << first % 4 << " (got " << int(got[first]) << ", module "
                             << int(want[first]) << ")";
}

void ExpectColourUntouched(const std::vector<std::uint8_t>& got,
                           const std::vector<std::uint8_t>& input, const std::string& what) {
    ASSERT_EQ(got.size(), input.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Byte 0 of each pixel is alpha and is skipped; the other three must match.
        if (i % 4 != 0 && got[i] != input[i])
            ++differing;
    }
    EXPECT_EQ(differing, 0u) << what << ": colour bytes changed";
}

// Each case states the same settings twice, as options for the program and as controls for the
// module, and the two must be kept in step by hand. Controls run noise, amount, original alpha,
// overflow, angle; the two further values in the animation case go with --cycle. An option left
// out has to show up as its default: the case without --noise expects 1 there.
TEST_F(ProgramTest, OutputIsTheModulesRenderInEveryFormat) {
    const struct {
        const char* name;
        const char* extension;
        OIIO::TypeDesc fileFormat;
        std::vector<std::string> options;
        ModuleControls controls;
        bool legacy;
    } cases[] = {
        {"png, uniform random",
         ".png",
         OIIO::TypeDesc::UINT8,
         {"--noise", "uniform-random", "--amount", "50", "--angle", "45"},
         {1, 50.0, 2, 2, Degrees(45)},
         false},
        {"tiff, module's texts with spaces, add and wrap",
         ".tif",
         OIIO::TypeDesc::UINT8,
         {"--noise", "Squared Random", "--amount", "30", "--original-alpha", "ADD", "--overflow",
          "wrap", "--angle=-12.5"},
         {2, 30.0, 1, 3, Degrees(-12.5)},
         false},
        {"exr half, uniform animation, edges, two revolutions",
         ".exr",
         OIIO::TypeDesc::HALF,
         {"--noise", "uniform_animation", "--amount", "75", "--original-alpha", "edges",
          "--overflow", "clip", "--angle", "123.5", "--cycle", "2", "--premultiplied-colour",
          "keep"},
         {4, 75.0, 4, 1, Degrees(123.5), true, 2},
         false},
        {"legacy registration, squared animation",
         ".png",
         OIIO::TypeDesc::UINT8,
         {"--legacy", "--noise", "squared-animation", "--amount", "50%", "--angle", "90"},
         {5, 50.0, 2, 2, Degrees(90)},
         true},
        {"fractional amount, wrap back",
         ".png",
         OIIO::TypeDesc::UINT8,
         {"--amount", "33.3", "--overflow", "wrap-back", "--original-alpha", "scale"},
         {1, 33.3, 3, 2, 0},
         false},
        {"zero amount in scale: the module fills",
         ".png",
         OIIO::TypeDesc::UINT8,
         {"--original-alpha", "scale", "--quiet"},
         {1, 0.0, 3, 2, 0},
         false},
    };
    // One set of pixels serves the whole table, so a difference between cases comes from format or
    // options.
    const FilePixels input = RandomPixels(kWidth, kHeight, 4, 7);
    const std::vector<std::uint8_t> argb = ToArgb(input);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Input and output share the extension, so a case exercises both the reader and the writer
        // of its format.
        const std::string in = std::string("in") + c.extension;
        const std::string out = std::string("out") + c.extension;
        WriteFixture(at(in), input, c.fileFormat);
        // The fixture as the file holds it (EXR stores half floats).
        const std::vector<std::uint8_t> stored = ToArgb(ReadFixture(at(in)));
        // Half floats carry 11 significant bits, enough to bring back 8-bit values after rounding.
        // If a format lost something here, the comparison further down would blame the program for
        // it, so the case stops first.
        ASSERT_EQ(stored, argb) << "fixture does not survive its own format";
        std::vector<std::string> args{"render", in, out};
        // The options follow the two file names; another test covers an option placed before them.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const FilePixels written = ReadFixture(at(out));
        // The alpha channel carries the result, so a file written without one must fail here,
        // before ToArgb gets to fill in an opaque alpha.
        ASSERT_EQ(written.channels, 4);
        ASSERT_EQ(written.width, kWidth);
        ASSERT_EQ(written.height, kHeight);
        const std::vector<std::uint8_t> got = ToArgb(written);
        // The reference has to go through the same registration the options chose: --legacy in the
        // command line and Registration::Legacy here belong together.
        ExpectSameBytes(got,
                        ModuleRenderArgb(argb, kWidth, kHeight, c.controls,
                                         c.legacy ? standin::Registration::Legacy
                                                  : standin::Registration::Current),
                        c.name);
        // At amount 0 with scale the module fills the picture, so its colours may change. That
        // case is still held to the module's render just above.
        if (c.controls.amountPercent > 0)
            ExpectColourUntouched(got, argb, c.name);
    }
}

// The writers are handed names that are not the output's (a temporary, a descriptor
// under /proc), and the HEIF and JPEG 2000 writers choose what they write by the name:
// the file must be of the kind its extension names, in either case, and the lossless
// ones hold the module's render (JPEG 2000 is unassociated and exact, as PNG).
TEST_F(ProgramTest, EachOutputIsOfTheKindItsExtensionNames) {
    // The length is given because the signature begins with zero bytes: built from the literal
    // alone, the string would end before its first character.
    const std::string jp2Signature("\0\0\0\x0cjP  \r\n\x87\n", 12);
    // offset is where the mark starts: in AVIF and HEIC the first eight bytes are the box's size
    // and the word ftyp. Where exact is false the format loses detail, so the picture is checked
    // by its size alone. The output names must all differ, since the files are counted at the end;
    // OUT.AVIF and out.avif are two files on Linux.
    const struct {
        const char* output;
        std::size_t offset;
        std::string mark;
        bool exact;
    } cases[] = {
        {"out.avif", 8, "avif", false}, // the ftyp box's major brand
        {"OUT.AVIF", 8, "avif", false},           {"out.heic", 8, "heic", false},
        {"out.jp2", 0, jp2Signature, true},       {"OUT.JP2", 0, jp2Signature, true},
        {"out.j2k", 0, "\xff\x4f\xff\x51", true}, // a bare codestream: SOC, then SIZ
        {"out.png", 0, "\x89PNG", true},
    };
    // JPEG 2000 needs 32 pixels on each side.
    constexpr int kSide = 33, kOther = 41;
    // The picture is 41 wide and 33 high, unequal so that swapped sides would show.
    const FilePixels input = RandomPixels(kOther, kSide, 4, 3);
    WriteFixture(at("in.png"), input);
    // Rendered once for the whole table, as the settings do not change between outputs. The two
    // middle 2s are the defaults for original alpha and overflow, which the command line leaves
    // out.
    const std::vector<std::uint8_t> want =
        ModuleRenderArgb(ToArgb(input), kOther, kSide, {2, 40.0, 2, 2, Degrees(10)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const ProgramResult r = run({"render", "in.png", c.output, "--noise", "squared-random",
                                     "--amount", "40", "--angle", "10", "--quiet"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The kind is read from the raw bytes: opening the file again would show that some reader
        // accepts it, not that it is what its extension says.
        const std::string bytes = ReadWholeFile(at(c.output));
        // substr throws if the offset lies past the end, so a file cut short has to be caught
        // before it.
        ASSERT_GE(bytes.size(), c.offset + c.mark.size());
        EXPECT_EQ(bytes.substr(c.offset, c.mark.size()), c.mark);
        const FilePixels back = ReadFixture(at(c.output));
        ASSERT_EQ(back.width, kOther);
        ASSERT_EQ(back.height, kSide);
        if (c.exact)
            ExpectSameBytes(ToArgb(back), want, c.output);
    }
    // Only the outputs and the input: no temporary was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(std::size(cases) + 1));
}

// Under 32 pixels the library's JPEG 2000 writer writes a header alone and says it
// succeeded; the program says why it cannot, and writes nothing.
TEST_F(ProgramTest, JpegTwoThousandTooSmallForTheWriterIsRefused) {
    // At 37 x 23 just the height is too small, so one short side must be enough for the refusal.
    WriteFixture(at("in.png"), RandomPixels(kWidth, kHeight, 4, 3));
    const ProgramResult r = run({"render", "in.png", "out.jp2", "--amount", "40", "--quiet"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "speklor render: cannot write 'out.jp2': the image is 37 x 23 pixels, and "
                     "the library's JPEG 2000 writer needs at least 32 on each side; no output "
                     "was changed\n");
    // The single entry is in.png: neither an output nor a temporary file may stay after the
    // refusal.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A file without alpha must render as if its alpha were 255 throughout, and a grey one as if its
// value stood in all three colours. The output has four channels either way, because the noise
// needs an alpha channel to go into.
TEST_F(ProgramTest, InputWithoutAlphaIsOpaque) {
    const struct {
        const char* file;
        int channels;
    } cases[] = {{"rgb.tif", 3}, {"grey.png", 1}};
    // Has to match the options passed below: squared-random is 2, add is 1 and clip is 1.
    const ModuleControls controls{2, 60.0, 1, 1, Degrees(10)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const FilePixels input = RandomPixels(kWidth, kHeight, c.channels, 3);
        WriteFixture(at(c.file), input);
        // Both cases write out.png, so the second run also has to replace an existing output.
        const ProgramResult r =
            run({"render", c.file, "out.png", "--noise", "squared-random", "--amount", "60",
                 "--original-alpha", "add", "--overflow", "clip", "--angle", "10"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::uint8_t> argb = ToArgb(input); // alpha 255, grey replicated
        // The second case reads the same name again, so a run that left the old file in place
        // would fail the comparison below.
        const std::vector<std::uint8_t> got = ToArgb(ReadFixture(at("out.png")));
        ExpectSameBytes(got, ModuleRenderArgb(argb, kWidth, kHeight, controls), c.file);
        ExpectColourUntouched(got, argb, c.file);
    }
}

// One still picture is rendered over four frames while the angle runs from 0 to 360. The range is
// divided by the number of frames, 360 / 4 = 90, giving 0, 90, 180 and 270. 360 itself is left
// out, because it would repeat the first frame when the sequence loops.
TEST_F(ProgramTest, AnimatedAngleRunsOverTheFramesWithTheEndExcluded) {
    const FilePixels input = RandomPixels(kWidth, kHeight, 4, 11);
    const std::vector<std::uint8_t> argb = ToArgb(input);
    WriteFixture(at("still.png"), input);
    const ProgramResult r =
        run({"render", "still.png", "out.#.png", "--frames", "1-4", "--noise", "uniform-animation",
             "--amount", "60", "--angle", "0:360", "--cycle", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (int frame = 1; frame <= 4; ++frame) {
        // A single # stands for four digits, so frame 1 goes to out.0001.png.
        const std::string name = "out.000" + std::to_string(frame) + ".png";
        const ModuleControls controls{4, 60.0, 2, 2, Degrees(90.0 * (frame - 1)), true, 1};
        ExpectSameBytes(ToArgb(ReadFixture(at(name))),
                        ModuleRenderArgb(argb, kWidth, kHeight, controls), name);
    }
    // The excluded end must not turn up as an extra fifth frame.
    EXPECT_FALSE(fs::exists(at("out.0005.png")));
}

// No --frames is given, so the frame numbers have to come from the files on disk. They start at 3
// to show that the output keeps the input's numbers instead of counting from 1.
TEST_F(ProgramTest, InputSequenceIsFoundAndEachFrameRenderedFromItsOwnFile) {
    std::vector<std::vector<std::uint8_t>> inputs;
    for (int frame = 3; frame <= 5; ++frame) {
        // The frame number goes into the pixels, so each file differs and a frame rendered from
        // its neighbour's input fails the comparison.
        const FilePixels p = RandomPixels(kWidth, kHeight, 4, static_cast<unsigned>(frame));
        WriteFixture(at("plate." + std::to_string(frame) + ".png"), p);
        inputs.push_back(ToArgb(p));
    }
    WriteFixture(at("plate.07.png"), RandomPixels(kWidth, kHeight, 4, 1)); // not how %d spells 7
    // The two patterns use different spellings: %d has no leading zeros and @@ pads to two digits,
    // so plate.3.png becomes out_03.tif.
    const ProgramResult r = run({"render", "plate.%d.png", "out_@@.tif", "--noise",
                                 "squared-animation", "--amount", "45", "--angle", "10:40"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "out_0" + std::to_string(i + 3) + ".tif";
        // The range 10:40 over three frames gives steps of 10 degrees: 10, 20 and 30, with 40 left
        // out. Had plate.07.png been counted as a fourth frame, the step would be 7.5 and these
        // comparisons would fail too.
        const ModuleControls controls{5, 45.0, 2, 2, Degrees(10.0 + 10.0 * i)};
        ExpectSameBytes(
            ToArgb(ReadFixture(at(name))),
            ModuleRenderArgb(inputs[static_cast<std::size_t>(i)], kWidth, kHeight, controls), name);
    }
    EXPECT_FALSE(fs::exists(at("out_07.tif")));
}

// The order in which threads finish must not reach the files. The same work is done with one
// thread and with eight, and the results are compared as whole files, so metadata and frame order
// in the GIF count as well as pixels.
TEST_F(ProgramTest, ParallelAndSerialRunsWriteIdenticalFiles) {
    WriteFixture(at("still.png"), RandomPixels(kWidth, kHeight, 4, 5));
    fs::create_directories(at("serial"));
    fs::create_directories(at("parallel"));
    // Shared by both modes, so the thread count and the folder are the sole differences. Over 16
    // frames 0:720 moves 45 degrees a frame.
    const std::vector<std::string> controls{"--frames", "1-16", "--noise", "uniform-animation",
                                            "--amount", "80",   "--angle", "0:720",
                                            "--cycle",  "2"};
    for (const char* mode : {"serial", "parallel"}) {
        const std::string folder = mode;
        const std::string threads = folder == "serial" ? "1" : "8";
        std::vector<std::string> frames{
            "render",    "still.png", folder + "/f.#.png", "--contact-sheet", folder + "/sheet.png",
            "--threads", threads};
        frames.insert(frames.end(), controls.begin(), controls.end());
        ASSERT_EQ(run(frames).status, 0) << mode;
        // The GIF takes a run of its own: here one file collects the 16 frames, which must go in
        // by number however the threads finish.
        std::vector<std::string> gif{"render", "still.png", folder + "/loop.gif", "--threads",
                                     threads};
        gif.insert(gif.end(), controls.begin(), controls.end());
        ASSERT_EQ(run(gif).status, 0) << mode;
    }
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(at("serial"))) {
        const fs::path twin = at("parallel") / entry.path().filename();
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(ReadWholeFile(entry.path()), ReadWholeFile(twin)) << entry.path().filename();
        ++files;
    }
    // 16 frames, the contact sheet and the GIF. Without this count an empty serial folder would
    // pass, since the loop above would compare nothing.
    EXPECT_EQ(files, 16u + 2u);

    auto gif = OIIO::ImageInput::open(at("parallel/loop.gif").string());
    ASSERT_TRUE(gif);
    int subimages = 0;
    // seek_subimage returns false one past the last picture, so the counter ends at the number of
    // frames.
    while (gif->seek_subimage(subimages, 0))
        ++subimages;
    EXPECT_EQ(subimages, 16);
}

// An interrupted sequence must not look like a short but finished one: the output folder has to be
// as empty as before the start.
TEST_F(ProgramTest, InterruptedRenderLeavesNothingBehind) {
    WriteFixture(at("still.png"), RandomPixels(512, 512, 4, 5));
    fs::create_directories(at("out"));
    // 2000 frames on a single thread leave plenty of work to interrupt. StartProgram returns while
    // the program runs, which run() does not.
    const RunningProgram p =
        StartProgram(folder_, {"render", "still.png", "out/f.#.png", "--frames", "1-2000",
                               "--threads", "1", "--amount", "50", "--quiet"});
    // Once a staged frame shows, the program is past set-up and catching signals.
    ASSERT_FALSE(WaitForStagedFile(at("out"), "").empty()) << "no frame was started within 20 s";
    kill(p.pid, SIGINT);
    const ProgramResult r = WaitForProgram(p);
    // 130 is the shell's convention for a program ended by Ctrl-C: 128 plus 2, the number of
    // SIGINT.
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("interrupted"), std::string::npos) << r.err;
    // Covers the frame being written as well as those already complete when the signal came.
    EXPECT_TRUE(fs::is_empty(at("out"))) << "files left behind";
}

// stderr stays the user's while frames are read and written on many threads:
// sanitizer reports, crash messages and errors of other threads must all arrive.
// Lines go in through the program's own file descriptor 2 at short intervals, as
// another of its threads would write them, and every one must reach the file.
TEST_F(ProgramTest, NothingPrintedOnStderrDuringAParallelRenderIsLost) {
    WriteFixture(at("still.png"), RandomPixels(192, 192, 4, 3));
    fs::create_directories(at("out"));
    const RunningProgram p =
        StartProgram(folder_, {"render", "still.png", "out/f.#.png", "--frames", "1-200",
                               "--threads", "8", "--amount", "50", "--quiet"});
    // On Linux, opening this path opens the file behind the program's descriptor 2 anew. If the
    // program pointed its stderr elsewhere during a render, even briefly, lines written then would
    // miss the file the test reads at the end.
    const std::string programStderr = "/proc/" + std::to_string(p.pid) + "/fd/2";
    // Until the child has its own stderr, the descriptor is still this test's.
    bool started = false;
    // Up to 2000 tries with a millisecond between them, so the child gets at least two seconds to
    // start.
    for (int wait = 0; wait < 2000 && !started; ++wait) {
        std::error_code ec;
        // The error code overload keeps a failed lookup from throwing; it returns an empty path,
        // which does not match, and the loop tries again.
        started = fs::read_symlink(programStderr, ec) == p.errFile;
        if (!started)
            usleep(1000);
    }
    ASSERT_TRUE(started);
    int written = 0;
    // Runs until the program ends, as its entries under /proc/PID/fd are gone then and open fails.
    // WaitForProgram comes after the loop on purpose: a child not yet waited for keeps its process
    // id, so the path cannot come to mean another process.
    for (;;) {
        // The descriptor is opened afresh for each line, to follow whatever descriptor 2 is at
        // that moment. O_APPEND is needed because a new open starts at offset 0 and would
        // otherwise write over earlier lines.
        const int fd = open(programStderr.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0)
            break; // the program has ended
        const std::string line = "marker " + std::to_string(written) + "\n";
        // Counts a line once it is written whole. After a failed write the number is used again,
        // so the markers run from 0 to written - 1 without gaps, which the search below assumes.
        if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
            ++written;
        close(fd);
        usleep(1000);
    }
    const ProgramResult r = WaitForProgram(p);
    ASSERT_EQ(r.status, 0) << r.err;
    // A render that ended at once would lose no lines and prove nothing, so a minimum number of
    // markers is required.
    EXPECT_GE(written, 20) << "the render ended too soon to show anything";
    int lost = 0;
    // Adds 1 for each marker not found. The newline belongs to the search text: without it "marker
    // 1" would also be found inside "marker 12".
    for (int i = 0; i < written; ++i)
        lost += r.err.find("marker " + std::to_string(i) + "\n") == std::string::npos;
    EXPECT_EQ(lost, 0) << "of " << written << " lines";
}

// Checks that texts from both registrations and from the declared controls appear somewhere in the
// output. Their order and layout are left free, so the listing can be rearranged without touching
// this test.
TEST_F(ProgramTest, InfoPrintsRegistrationsAndDeclaredControls) {
    const ProgramResult r = run({"info", "--module", SPEKLOR_MODULE_PATH});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* text :
         {"registration 16000", "registration 16001", "FilterMain", "main_new", "QTRX Speklor\n",
          "QTRX Speklor2", "Noise & Grain", "0x00200400", "Uniform Animation", "Wrap Back",
          "limits 0 to 10000", "limits 1 to 88", "slider 1 to 30", "Random Seed", "Noise Phase",
          "label Cycle Noise", "Noise Options (Animation)"}) {
        EXPECT_NE(r.out.find(text), std::string::npos) << "info lacks '" << text << "':\n" << r.out;
    }
    EXPECT_NE(r.out.find(standin::HexWord(kRegisteredVersion)), std::string::npos)
        << "info lacks the version:\n"
        << r.out;
}

TEST_F(ProgramTest, HelpShowsExamplesAndExitStatuses) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"render", "--help"}}) {
        const ProgramResult r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("Examples:"), std::string::npos) << r.out;
        // Goes through the program's own table of statuses, so a status added there must also
        // appear in both help texts.
        for (const cli::ExitStatus* status : cli::kExitStatuses) {
            const std::string code = std::to_string(status->code);
            // Two spaces, then the code filled up to five columns, then the meaning: "2" is
            // followed by four spaces, "130" by two. A code must have at most five digits, as the
            // unsigned subtraction would wrap beyond that.
            const std::string line =
                "  " + code + std::string(5 - code.size(), ' ') + std::string(status->meaning);
            // The line breaks on both sides make this a match of the whole line, so extra words
            // after the meaning would fail.
            EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << r.out;
        }
    }
    // The render help lists the choices the module next to the program declares.
    const ProgramResult render = run({"render", "--help"});
    EXPECT_NE(render.out.find("clip, wrap-back (default), wrap"), std::string::npos) << render.out;
}

// Without a module there are no choices to list, and one line says why; the rest of
// the help is all there.
TEST_F(ProgramTest, HelpWithoutTheModule) {
    // Asking for help still succeeds when the module is missing: status 0, nothing on stderr, and
    // the reason given within the help text.
    const ProgramResult r = run({"render", "--help", "--module", "missing.kdx"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    for (const char* text :
         {"--noise CHOICE", "--amount PERCENT", "--cycle N", "--compression",
          "Examples:", "Exit status:",
          "\nChoices: not listed, the module cannot be loaded: module 'missing.kdx' does not "
          "exist; check --module\n"})
        EXPECT_NE(r.out.find(text), std::string::npos) << "help lacks '" << text << "':\n" << r.out;
    // Defaults are part of the choices the module declares, so without it none may be shown; a
    // mark here would mean the program had made them up.
    EXPECT_EQ(r.out.find("(default)"), std::string::npos) << r.out;
}

// Without --module the program loads Speklor.kdx beside itself (a build folder), or
// else from ../lib/speklor/ (installed under any prefix); with neither, it names both.
TEST_F(ProgramTest, ModuleIsFoundBesideTheProgramOrInLibSpeklor) {
    struct Layout {
        const char* name;
        std::vector<const char*> modules; // where copies of the module go
        const char* loaded;               // the one `info` loads, or null: none found
    };
    // "both" settles the order: the copy beside the program wins over the installed one. In "none"
    // the folder has just the program, and the null in loaded selects the failure checks below.
    const Layout layouts[] = {
        {"beside", {"bin/Speklor.kdx"}, "bin/Speklor.kdx"},
        {"installed", {"lib/speklor/Speklor.kdx"}, "lib/speklor/Speklor.kdx"},
        {"both", {"bin/Speklor.kdx", "lib/speklor/Speklor.kdx"}, "bin/Speklor.kdx"},
        {"none", {}, nullptr},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The messages are compared as text with full paths, so links in the temporary folder's
        // path are resolved first; otherwise the same file could be spelt in two ways.
        const fs::path prefix = fs::canonical(folder_) / layout.name;
        fs::create_directories(prefix / "bin");
        // The search starts from where the program itself lies, so the program is copied into each
        // layout instead of being run from the build folder.
        fs::copy_file(SPEKLOR_PROGRAM_PATH, prefix / "bin/speklor");
        for (const char* module : layout.modules) {
            fs::create_directories((prefix / module).parent_path());
            fs::copy_file(SPEKLOR_MODULE_PATH, prefix / module);
        }
        // run() starts the usual program; here the last argument names the copy to start. No
        // --module is given, as that would bypass the search.
        const ProgramResult r =
            WaitForProgram(StartProgram(folder_, {"info"}, std::nullopt, prefix / "bin/speklor"));
        if (layout.loaded) {
            EXPECT_EQ(r.status, 0) << r.err;
            // The first line of info names the module file it loaded, which tells the two copies
            // in "both" apart although their contents are the same.
            EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
                      "module " + (prefix / layout.loaded).string());
        } else {
            EXPECT_EQ(r.status, int(cli::kExitModule));
            // Both places are named in the order they are tried, the second without any ".." in
            // it, so the user can see where a module would be found.
            EXPECT_EQ(r.err, "speklor info: no module: neither '" +
                                 (prefix / "bin/Speklor.kdx").string() + "' nor '" +
                                 (prefix / "lib/speklor/Speklor.kdx").string() +
                                 "' exists; give --module PATH\n");
        }
    }
}

TEST_F(ProgramTest, VersionIsTheProjects) {
    const ProgramResult r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    // The version macro is joined to the text as a neighbouring literal, so it must stay a string
    // literal and not become a variable.
    EXPECT_EQ(r.out, "speklor " SPEKLOR_PROJECT_VERSION_TEXT "\n");
}

// Each error line starts with who says it: the subcommand that fails, or the program
// when the command line names none.
TEST_F(ProgramTest, ErrorsNameTheCommandThatSpeaks) {
    WriteFixture(at("in.png"), RandomPixels(4, 4, 4, 1));
    // The last case calls its missing input speklor.png: the name at the start of the line must
    // come from the command, whatever the file names contain.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"render", "in.png", "out.png", "--sparkle"},
         "speklor render: unknown option '--sparkle'; see speklor render --help\n"},
        {{"render", "in.png", "out.png", "extra"},
         "speklor render: The following argument was not expected: extra; see speklor render "
         "--help\n"},
        {{"--sparkle"}, "speklor: unknown option '--sparkle'; see speklor --help\n"},
        {{"info", "--module", "nope.kdx"},
         "speklor info: module 'nope.kdx' does not exist; check --module\n"},
        {{"render", "in.png", "out.png", "--module", "nope.kdx"},
         "speklor render: module 'nope.kdx' does not exist; check --module\n"},
        {{"render", "speklor.png", "out.png"},
         "speklor render: input 'speklor.png' does not exist; check the path\n"},
    };
    for (const auto& c : cases) {
        const ProgramResult r = run(c.args);
        // The causes here end with different statuses, so the table asks just for a failure; the
        // exact numbers for such cases are checked among the message tests.
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(ProgramTest, DemoWritesFramesSheetAndLoopingGif) {
    // The demo needs no input file: it writes its own sample.png, which the last part of this test
    // renders again.
    const ProgramResult r = run({"demo", "show", "--quiet"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("show/contact-sheet.png"), std::string::npos) << r.out;
    int frames = 0;
    for (const auto& entry : fs::directory_iterator(at("show/frames"))) {
        EXPECT_EQ(entry.path().extension(), ".png");
        ++frames;
    }
    // With 48 frames to a full turn the step is 360 / 48 = 7.5 degrees, so the last frame stands
    // at 352.5.
    EXPECT_EQ(frames, 48);
    EXPECT_TRUE(fs::exists(at("show/sample.png")));
    EXPECT_TRUE(fs::exists(at("show/contact-sheet.png")));
    EXPECT_TRUE(fs::exists(at("show/speklor.gif")));
    // A seamless loop: the frame after the last, one whole revolution on, is frame 1.
    const ProgramResult next = run(
        {"render", "show/sample.png", "next.png", "--noise", "uniform-animation", "--amount", "100",
         "--original-alpha", "edges", "--overflow", "clip", "--angle", "360", "--cycle", "1"});
    ASSERT_EQ(next.status, 0) << next.err;
    // Compares decoded pixels, not files. The options must repeat the demo's own settings: if
    // those change, this command line has to change with them.
    EXPECT_EQ(ReadFixture(at("next.png")).bytes,
              ReadFixture(at("show/frames/speklor.0001.png")).bytes);
    // The last frame must differ from the first. It would not if the end of the turn were
    // included, and the loop would then show that picture twice. It also rules out that the check
    // above passes because the animation stands still.
    EXPECT_NE(ReadFixture(at("show/frames/speklor.0048.png")).bytes,
              ReadFixture(at("show/frames/speklor.0001.png")).bytes);
}

} // namespace
} // namespace speklor::test
