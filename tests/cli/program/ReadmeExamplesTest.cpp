// The example command lines of the docs, as a reader copies them: the command line's
// page lists the program's own (--help shows the same list), the front page shows some
// of them, each runs on small inputs made here, every image it writes carries visible
// noise, and every example that writes several frames animates it.
#include <gtest/gtest.h>

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli/program/Examples.h"
#include "tests/cli/ImageFixtures.h"
#include "tests/cli/TestFolder.h"

namespace speklor::test {
namespace {

namespace fs = std::filesystem;

// The indented lines that start with "speklor" in the section `heading` of `page`.
std::vector<std::string> ExampleLines(const char* page, const std::string& heading) {
    std::ifstream text(page);
    std::vector<std::string> lines;
    std::string line;
    bool inSection = false;
    while (std::getline(text, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (inSection)
                break;
            inSection = line == heading;
            continue;
        }
        if (inSection && line.rfind("    speklor", 0) == 0)
            lines.push_back(line.substr(4));
    }
    return lines;
}

// The words of a command line as a shell splits them: spaces part them, double quotes
// hold spaces. The README's lines use nothing more.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

std::vector<std::uint8_t> Alpha(const FilePixels& p) {
    std::vector<std::uint8_t> alpha;
    for (std::size_t i = 3; p.channels == 4 && i < p.bytes.size(); i += 4)
        alpha.push_back(p.bytes[i]);
    return alpha;
}

std::size_t Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n + std::max(a.size(), b.size()) - std::min(a.size(), b.size());
}

// Every subimage of a GIF, as RGB.
std::vector<std::vector<std::uint8_t>> GifFrames(const fs::path& path) {
    std::vector<std::vector<std::uint8_t>> frames;
    auto in = OIIO::ImageInput::open(path.string());
    if (!in)
        return frames;
    for (int s = 0; in->seek_subimage(s, 0); ++s) {
        const OIIO::ImageSpec& spec = in->spec();
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(spec.width * spec.height * 3));
        if (!in->read_image(s, 0, 0, 3, OIIO::TypeDesc::UINT8, rgb.data()))
            break;
        frames.push_back(std::move(rgb));
    }
    return frames;
}

// A soft disc on a gradient: alpha of every value, opaque in the middle, so the
// alpha rules that keep opaque or clear pixels (edges) still have pixels to change.
FilePixels Plate(int frame) {
    constexpr int kW = 48, kH = 32;
    FilePixels p{kW, kH, 4, std::vector<std::uint8_t>(kW * kH * 4)};
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* q = &p.bytes[static_cast<std::size_t>((y * kW + x) * 4)];
            const double dx = (x - kW / 2.0) / (kW / 2.0), dy = (y - kH / 2.0) / (kH / 2.0);
            q[0] = static_cast<std::uint8_t>(x * 5 + frame);
            q[1] = static_cast<std::uint8_t>(y * 7);
            q[2] = static_cast<std::uint8_t>(128 + frame * 9);
            q[3] = static_cast<std::uint8_t>(
                std::clamp(255.0 * (1.2 - (dx * dx + dy * dy)), 0.0, 255.0));
        }
    }
    return p;
}

std::set<fs::path> Files(const fs::path& folder) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder));
    }
    return files;
}

// The frame number in a file name: its last run of digits, or "" for none.
std::string FrameDigits(const std::string& name) {
    const std::size_t end = name.find_last_of("0123456789");
    if (end == std::string::npos)
        return "";
    std::size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])))
        --start;
    return name.substr(start, end - start + 1);
}

// The share of an image's pixels whose alpha the noise must change at the least: the
// examples' amounts change most of them, so a render that adds nothing fails far off.
constexpr double kVisible = 0.2;

class ReadmeExamples : public TestFolder {};

std::vector<std::string> ReadmeExampleLines() {
    return ExampleLines(SPEKLOR_COMMAND_LINE_DOC, "## Examples");
}

TEST_F(ReadmeExamples, AreTheProgramsOwnHelpExamples) {
    std::vector<std::string> program(std::begin(cli::kExamples), std::end(cli::kExamples));
    EXPECT_EQ(ReadmeExampleLines(), program);
    // The front page shows a few of them, as they are.
    const std::vector<std::string> front = ExampleLines(SPEKLOR_README, "## Try it");
    EXPECT_GE(front.size(), 3u);
    for (const std::string& line : front)
        EXPECT_NE(std::find(program.begin(), program.end(), line), program.end()) << line;
    const ProgramResult help = run({"render", "--help"});
    ASSERT_EQ(help.status, 0);
    for (const std::string& line : program)
        EXPECT_NE(help.out.find("  " + line + "\n"), std::string::npos) << line;
}

TEST_F(ReadmeExamples, EachRunsAndShowsNoiseAnimatedWhereItWritesFrames) {
    const std::vector<std::string> examples = ReadmeExampleLines();
    ASSERT_GE(examples.size(), 5u);
    for (std::size_t e = 0; e < examples.size(); ++e) {
        SCOPED_TRACE(examples[e]);
        const fs::path folder = at("example" + std::to_string(e));
        fs::create_directories(folder);
        WriteFixture(folder / "in.png", Plate(0));
        WriteFixture(folder / "still.png", Plate(0));
        for (int f = 1; f <= 3; ++f) {
            const std::string number = "000" + std::to_string(f);
            WriteFixture(folder / ("plate." + number + ".exr"), Plate(f), OIIO::TypeDesc::HALF);
            WriteFixture(folder / ("plate." + number + ".tif"), Plate(f));
        }
        const std::set<fs::path> before = Files(folder);

        std::vector<std::string> words = Words(examples[e]);
        ASSERT_EQ(words.front(), "speklor");
        words.erase(words.begin());
        const ProgramResult result = RunProgram(folder, words);
        ASSERT_EQ(result.status, 0) << result.err;
        if (words.front() != "render") {
            EXPECT_FALSE(result.out.empty());
            continue;
        }

        const std::string input = words[1];
        std::string sheet;
        for (std::size_t w = 0; w + 1 < words.size(); ++w)
            if (words[w] == "--contact-sheet")
                sheet = words[w + 1];
        std::vector<fs::path> frames;
        for (const fs::path& file : Files(folder)) {
            if (before.count(file) == 0 && file != sheet)
                frames.push_back(file);
        }
        ASSERT_FALSE(frames.empty());
        if (!sheet.empty()) {
            EXPECT_TRUE(fs::exists(folder / sheet));
        }

        if (frames.size() == 1 && frames.front().extension() == ".gif") {
            // Over a checkerboard, so a still input gives frames that differ only by the noise.
            const auto gif = GifFrames(folder / frames.front());
            ASSERT_GE(gif.size(), 2u);
            for (std::size_t i = 1; i < gif.size(); ++i) {
                EXPECT_GT(Differing(gif[i], gif[i - 1]), gif[i].size() / 3 * kVisible)
                    << "GIF frame " << i;
            }
            continue;
        }
        std::vector<std::uint8_t> previous;
        for (const fs::path& frame : frames) {
            std::string source = input;
            if (const std::size_t hash = source.find('#'); hash != std::string::npos) {
                source.replace(hash, 1, FrameDigits(frame.filename().string()));
            }
            const std::vector<std::uint8_t> alpha = Alpha(ReadFixture(folder / frame));
            const std::vector<std::uint8_t> inputAlpha = Alpha(ReadFixture(folder / source));
            ASSERT_FALSE(alpha.empty()) << frame;
            EXPECT_GT(Differing(alpha, inputAlpha), alpha.size() * kVisible)
                << frame << " against " << source;
            if (!previous.empty()) {
                EXPECT_GT(Differing(alpha, previous), alpha.size() * kVisible)
                    << frame << " against the frame before";
            }
            previous = alpha;
        }
    }
}

} // namespace
} // namespace speklor::test
