// What a host's bad choice strings cost and how they are reported: one short line of
// text whatever the string holds, and a record that stays the same size whatever
// the number of strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frei0r/FilterInstance.h"
#include "frei0r/FilterParameters.h"
#include "tests/frei0r/FilterLibrary.h"

namespace speklor::test {
namespace {

using namespace std::string_literals;
using frei0r::FilterInstance;
using frei0r::RejectedChoices;

// Gives FilterInstance strings that name no choice, then checks the text written to stderr and the
// size of the record kept of them. Reported captures the line for a single Noise value, which the
// first test compares word for word. The second test sets values directly to count lines over many
// calls, and the last goes through PluginInstance instead.
constexpr int kNoise = frei0r::kParamNoise;

std::string Reported(FilterInstance& instance, const std::string& typed) {
    // As in frei0r, a string parameter is passed as the address of a char pointer, so the pointer
    // needs a variable of its own.
    const char* text = typed.c_str();
    testing::internal::CaptureStderr();
    instance.set(kNoise, &text);
    return testing::internal::GetCapturedStderr();
}

TEST(RejectedChoices, TheLineShowsAShortEscapedPrefix) {
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
    };
    const std::string ellipsis = "\xE2\x80\xA6";
    const Case cases[] = {
        {"a line break", "uniform\nrandom", R"(uniform\nrandom)"},
        {"terminal escapes", "\x1B]0;owned\x07\x1B[2J", R"(\x1B]0;owned\x07\x1B[2J)"},
        {"bytes that are no UTF-8", "\xFF\xFEnoise", R"(\xFF\xFEnoise)"},
        {"a C1 control",
         "a\xC2\x9B"
         "31m",
         R"(a\u009B31m)"},
        {"text in other scripts", "\xE5\x99\xAA\xE5\xA3\xB0", "\xE5\x99\xAA\xE5\xA3\xB0"},
        {"10 KB", std::string(10240, 'x'),
         std::string(FilterInstance::kShownCharacters, 'x') + ellipsis},
        {"10 KB of line breaks", std::string(10240, '\n'),
         [] {
             // A line break counts as one shown character although its escape prints two, so the
             // limit applies to the input's characters.
             std::string s;
             for (std::size_t i = 0; i < FilterInstance::kShownCharacters; ++i)
                 s += "\\n";
             return s;
         }() +
             ellipsis},
    };
    for (const Case& c : cases) {
        // A new instance has reported nothing yet and still holds its default, hence "keeping
        // uniform random" in each expected line.
        FilterInstance instance(8, 8);
        const std::string said = Reported(instance, c.typed);
        EXPECT_EQ(said,
                  "speklor: Noise \"" + c.shown +
                      "\" is not a choice (Uniform Random, Squared Random, Uniform Animation or "
                      "Squared Animation, in any case, dashes or spaces); keeping uniform random\n")
            << c.name;
    }
}

TEST(RejectedChoices, TheRecordStaysBoundedAndRepeatsStayQuiet) {
    FilterInstance instance(8, 8);
    // A bad value in every string parameter, set before every frame as MLT does: one
    // line each.
    const char* noise = "sparkly";
    const char* alpha = "multiply";
    const char* overflow = "bounce";
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 100; ++frame) {
        instance.set(frei0r::kParamNoise, &noise);
        instance.set(frei0r::kParamOriginalAlpha, &alpha);
        instance.set(frei0r::kParamOverflow, &overflow);
    }
    const std::string repeated = testing::internal::GetCapturedStderr();
    // 300 calls but only three distinct bad values.
    EXPECT_EQ(std::count(repeated.begin(), repeated.end(), '\n'), 3) << repeated;
    EXPECT_EQ(instance.rejected().size(), 3u);

    // 40,000 distinct strings of 10 KB: each reported once, and the record holds no
    // more than its fixed few.
    std::string typed(10240, 'q');
    testing::internal::CaptureStderr();
    for (int i = 0; i < 40000; ++i) {
        const std::string number = std::to_string(i);
        // Only the last one to five characters change, far behind the prefix that gets printed, so
        // telling these strings apart takes more than the shown text.
        typed.replace(typed.size() - number.size(), number.size(), number);
        const char* text = typed.c_str();
        instance.set(kNoise, &text);
        // Checked after each call, so the record may not outgrow its limit even for a moment.
        ASSERT_LE(instance.rejected().size(), RejectedChoices::kKept);
    }
    const std::string distinct = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(distinct.begin(), distinct.end(), '\n'), 40000);
    EXPECT_EQ(instance.rejected().size(), RejectedChoices::kKept);
    EXPECT_LE(sizeof(FilterInstance), 512u);
}

TEST(RejectedChoices, ThroughTheEntryPointsTheLineIsOneShortLine) {
    PluginInstance plugin(8, 8);
    testing::internal::CaptureStderr();
    plugin.set(frei0r::kParamOverflow, ("bounce\n\x1B[1A" + std::string(100000, 'z')).c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_LT(said.size(), 300u) << said;
    EXPECT_EQ(said.find('\x1B'), std::string::npos) << said;
    // The shown prefix has to reach past the control sequence into the z characters.
    EXPECT_NE(said.find(R"("bounce\n\x1B[1Azzz)"), std::string::npos) << said;
}

} // namespace
} // namespace speklor::test
