// The plugin through its frei0r entry points, as a host calls them: what it declares,
// what it keeps, and how it answers odd values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/frei0r/FilterLibrary.h"
#include "version/ProjectVersion.h"

namespace speklor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The values are the parameter indices passed to the plugin, from kNoise at 0 to kAngleDegrees at
// 8. The order must match the names ParamInfo expects, and 9 and -1 are the nearest indices
// outside the range.
enum Param {
    kNoise,
    kAmount,
    kOriginalAlpha,
    kOverflow,
    kAngle,
    kSpeed,
    kCycleNoise,
    kCycleRevolutions,
    kAngleDegrees
};

TEST(PluginInfo, AFilterOnRgbaNamedSpeklor) {
    // The record starts zeroed, so a name, author or explanation the plugin did not fill in would
    // still be null and fail below.
    f0r_plugin_info_t info{};
    BuiltFilter().getPluginInfo(&info);
    EXPECT_STREQ(info.name, "Speklor");
    EXPECT_EQ(info.plugin_type, F0R_PLUGIN_TYPE_FILTER);
    EXPECT_EQ(info.color_model, F0R_COLOR_MODEL_RGBA8888);
    EXPECT_EQ(info.frei0r_version, 1);
    EXPECT_EQ(info.major_version, kProjectVersionMajor);
    EXPECT_EQ(info.minor_version, kProjectVersionMinor);
    EXPECT_EQ(info.num_params, 9);
    ASSERT_NE(info.author, nullptr);
    ASSERT_NE(info.explanation, nullptr);
}

TEST(ParamInfo, NineParametersInOrder) {
    struct Expected {
        const char* name;
        int type;
    };
    const Expected expected[] = {
        {"Noise", F0R_PARAM_STRING},          {"Amount", F0R_PARAM_DOUBLE},
        {"Original Alpha", F0R_PARAM_STRING}, {"Overflow", F0R_PARAM_STRING},
        {"Angle", F0R_PARAM_DOUBLE},          {"Speed", F0R_PARAM_DOUBLE},
        {"Cycle Noise", F0R_PARAM_BOOL},      {"Cycle Revolutions", F0R_PARAM_DOUBLE},
        {"Angle Degrees", F0R_PARAM_DOUBLE},
    };
    for (int i = 0; i < 9; ++i) {
        f0r_param_info_t info{};
        BuiltFilter().getParamInfo(&info, i);
        EXPECT_STREQ(info.name, expected[i].name) << i;
        EXPECT_EQ(info.type, expected[i].type) << i;
        ASSERT_NE(info.explanation, nullptr) << i;
        EXPECT_GT(std::string(info.explanation).size(), 10u) << i;
    }
    // Out of range: the record is left alone.
    f0r_param_info_t info{"untouched", 77, "untouched"};
    // Both ends are tried on the same record, so a write by either call would replace the name or
    // the 77.
    BuiltFilter().getParamInfo(&info, 9);
    BuiltFilter().getParamInfo(&info, -1);
    EXPECT_STREQ(info.name, "untouched");
    EXPECT_EQ(info.type, 77);
}

// Read from a fresh instance before any set. Cycle Noise is a frei0r bool, which travels as a
// double, so number() reads it as well. 1.0 / 88.0 is compared exactly, so the default has to be
// kept in double precision.
TEST(Parameters, Defaults) {
    PluginInstance plugin(16, 16);
    EXPECT_EQ(plugin.text(kNoise), "uniform random");
    EXPECT_EQ(plugin.number(kAmount), 0.5);
    EXPECT_EQ(plugin.text(kOriginalAlpha), "clamp");
    EXPECT_EQ(plugin.text(kOverflow), "wrap back");
    EXPECT_EQ(plugin.number(kAngle), 0.0);
    EXPECT_EQ(plugin.number(kSpeed), 0.0);
    EXPECT_EQ(plugin.number(kCycleNoise), 0.0);
    EXPECT_EQ(plugin.number(kCycleRevolutions), 1.0 / 88.0);
    EXPECT_EQ(plugin.number(kAngleDegrees), 0.0);
}

// Storing must not clamp, round or turn a value into 0 or 1: -3.0, the infinities and the smallest
// subnormal 5e-324 all have to come back exactly, even for the bool. A limit applied for rendering
// must therefore not show in what the host reads.
TEST(Parameters, NumbersComeBackAsSet) {
    const double values[] = {0.0, 0.25, 1.0, 7.5, -3.0, 1e300, -kInf, kInf, 5e-324};
    PluginInstance plugin(8, 8);
    for (int index : {kAmount, kAngle, kSpeed, kCycleNoise, kCycleRevolutions, kAngleDegrees}) {
        for (double v : values) {
            plugin.set(index, v);
            EXPECT_EQ(plugin.number(index), v) << "parameter " << index << " value " << v;
        }
        // NaN never equals itself, so it cannot go in the list above and is checked with isnan.
        plugin.set(index, kNaN);
        EXPECT_TRUE(std::isnan(plugin.number(index))) << "parameter " << index;
    }
}

// Matching ignores case and treats spaces, dashes and underscores alike, with runs of them counted
// as one and those at the ends dropped: "  Squared -- Random " is kept as "squared random". The
// kept form is in lower case with single spaces, whatever was typed.
TEST(Parameters, ChoicesByTheModulesTextsInAnySpelling) {
    struct Case {
        int index;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {kNoise, "Uniform Random", "uniform random"},
        {kNoise, "squared random", "squared random"},
        {kNoise, "UNIFORM-ANIMATION", "uniform animation"},
        {kNoise, "squared_animation", "squared animation"},
        {kNoise, "  Squared -- Random ", "squared random"},
        {kOriginalAlpha, "Add", "add"},
        {kOriginalAlpha, "clamp", "clamp"},
        {kOriginalAlpha, "SCALE", "scale"},
        {kOriginalAlpha, "Edges", "edges"},
        {kOverflow, "Clip", "clip"},
        {kOverflow, "Wrap Back", "wrap back"},
        {kOverflow, "wrap-back", "wrap back"},
        {kOverflow, "WRAP", "wrap"},
    };
    PluginInstance plugin(8, 8);
    for (const Case& c : cases) {
        plugin.set(c.index, c.typed);
        EXPECT_EQ(plugin.text(c.index), c.kept) << c.typed;
        // What comes back is itself a name the plugin takes.
        plugin.set(c.index, plugin.text(c.index).c_str());
        EXPECT_EQ(plugin.text(c.index), c.kept) << c.typed;
    }
}

// Reports are remembered per parameter and per value. The first loop gives five lines for Noise,
// the five repeats of "uniform" give none, and "uniform" on Overflow gives one more, six in all.
// Because four other bad values come between the first "uniform" and its repeats, remembering only
// the latest bad value would print it again.
TEST(Parameters, AnUnknownChoiceKeepsThePreviousOneAndIsReportedOncePerValue) {
    PluginInstance plugin(8, 8);
    plugin.set(kNoise, "squared animation");
    plugin.set(kOverflow, "clip");

    testing::internal::CaptureStderr();
    // Near misses, the divider, and an empty string are no choices.
    for (const char* bad : {"uniform", "wrapback", "(-", "", "uniform random x"})
        plugin.set(kNoise, bad);
    for (int frame = 0; frame < 5; ++frame)
        plugin.set(kNoise, "uniform"); // as MLT sets it before every frame
    plugin.set(kOverflow, "uniform");
    const std::string first = testing::internal::GetCapturedStderr();

    EXPECT_EQ(plugin.text(kNoise), "squared animation");
    EXPECT_EQ(plugin.text(kOverflow), "clip");
    std::vector<std::string> lines;
    // Cuts the captured text at each newline. Text after the last newline would not be counted, so
    // each report has to end its own line.
    for (std::size_t at = 0, end; (end = first.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(first.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 6u) << first;
    EXPECT_EQ(lines[0],
              "speklor: Noise \"uniform\" is not a choice (Uniform Random, Squared Random, Uniform "
              "Animation or "
              "Squared Animation, in any case, dashes or spaces); keeping squared animation");
    // The choices are listed in the module's spelling, while the value being kept is shown in the
    // lower-case form that text() returns. The Overflow line comes last because its set call was
    // the last one.
    EXPECT_EQ(lines[5], "speklor: Overflow \"uniform\" is not a choice (Clip, Wrap Back or Wrap, "
                        "in any case, dashes or "
                        "spaces); keeping clip");

    // Another instance reports for itself; a null string is no choice either.
    PluginInstance other(8, 8);
    testing::internal::CaptureStderr();
    other.set(kNoise, "uniform");
    // set() passes the address of a null string here, not a null parameter pointer. The plugin
    // reports it as an empty value and keeps the default, whereas the null pointers in the next
    // test are ignored.
    other.set(kOriginalAlpha, static_cast<const char*>(nullptr));
    const std::string second = testing::internal::GetCapturedStderr();
    EXPECT_NE(second.find("Noise \"uniform\""), std::string::npos) << second;
    EXPECT_NE(second.find("Original Alpha \"\""), std::string::npos) << second;
    EXPECT_EQ(other.text(kOriginalAlpha), "clamp");
}

TEST(Parameters, OutOfRangeIndicesAndNullPointersAreIgnored) {
    PluginInstance plugin(8, 8);
    // 0.75 differs from the default Amount of 0.5, so a stray write would show in either
    // direction: in the instance after the set calls, or in value after the get calls.
    double value = 0.75;
    BuiltFilter().setParamValue(plugin.handle(), &value, 9);
    BuiltFilter().setParamValue(plugin.handle(), &value, -1);
    BuiltFilter().setParamValue(plugin.handle(), nullptr, kAmount);
    BuiltFilter().getParamValue(plugin.handle(), &value, 9);
    BuiltFilter().getParamValue(plugin.handle(), nullptr, kAmount);
    EXPECT_EQ(value, 0.75);
    EXPECT_EQ(plugin.number(kAmount), 0.5);
    // With no instance there is nothing to read back; these calls pass by returning without a
    // crash.
    BuiltFilter().setParamValue(nullptr, &value, kAmount);
    BuiltFilter().getParamValue(nullptr, &value, kAmount);
    BuiltFilter().update(nullptr, 0.0, nullptr, nullptr);
    BuiltFilter().destruct(nullptr);
}

// Refusal does not mean a null instance: construct still returns a handle, which the host must
// destruct as usual. 0x80000000 is 2147483648, one more than a signed 32-bit int can hold, and it
// is refused as a width and as a height even when the other side is 1.
TEST(Construct, AFrameTooLargeToAddressIsRefusedWithOneLine) {
    testing::internal::CaptureStderr();
    f0r_instance_t wide = BuiltFilter().construct(0x80000000u, 1);
    f0r_instance_t tall = BuiltFilter().construct(1, 0x80000000u);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(
        said,
        "speklor: a 2147483648x1 frame is too large to render; frames pass through unchanged\n"
        "speklor: a 1x2147483648 frame is too large to render; frames pass through unchanged\n");
    BuiltFilter().destruct(wide);
    BuiltFilter().destruct(tall);

    // Every byte offset must fit a pointer difference: 2147483647 x 1073741824 pixels
    // of 4 bytes is 2^63 - 2^32 bytes; one row more is past 2^63 - 1.
    testing::internal::CaptureStderr();
    // Each side fits an int here, so only the byte count decides. The largest frame leaves 2^32 -
    // 1 bytes below the limit, and one more row needs 2147483647 * 4 = 2^33 - 4, which is more
    // than that.
    f0r_instance_t largest = BuiltFilter().construct(0x7FFFFFFFu, 1073741824u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    f0r_instance_t past = BuiltFilter().construct(0x7FFFFFFFu, 1073741825u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "speklor: a 2147483647x1073741825 frame is too large to render; frames pass through "
              "unchanged\n");
    BuiltFilter().destruct(largest);
    BuiltFilter().destruct(past);
}

} // namespace
} // namespace speklor::test
