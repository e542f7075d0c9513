// What the render front makes of the control values: the amount by registration and
// the NoiseSettings record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "render/Keyframes.h"
#include "render/RenderFront.h"

namespace speklor {
namespace {

// Follows control values into the NoiseSettings record: the amount is scaled or refused, and the
// angle's magnitude becomes four keyframe seeds, a phase between the middle two, and a separate
// seed for the static types. Cycling then reduces each keyframe seed through CycleSeed, which is
// also tested alone, as is KeyframesAt. Angles count 65536 to the degree, so a quarter turn, the
// distance between keyframes, is 5898240.
constexpr std::int32_t kDegree = 65536;

// The legacy value is divided by 65536 and the current one by 100. Neither clamps: negative values
// keep their sign, and 1e300 becomes infinity when narrowed to float.
TEST(Amount, ByRegistration) {
    EXPECT_EQ(LegacyAmount(1), 1.52587890625e-05f);
    EXPECT_EQ(LegacyAmount(65536), 1.0f);
    EXPECT_EQ(LegacyAmount(0), 0.0f);
    EXPECT_EQ(LegacyAmount(-65536), -1.0f);
    EXPECT_EQ(LegacyAmount(INT32_MIN), -32768.0f);
    EXPECT_EQ(CurrentAmount(100.0), 1.0f);
    EXPECT_EQ(CurrentAmount(33.3), 0.333000004f);
    EXPECT_EQ(CurrentAmount(0.0), 0.0f);
    EXPECT_TRUE(std::isinf(CurrentAmount(1e300)));
}

// kAlphaClamp is chosen so that the amount reaches the record unscaled: the 0.5 set here is the
// 0.5 that KeyframeRecords expects. With kAlphaAdd it would come out as 127.5.
NoiseControls Controls(std::int32_t angle, bool cycle = false, std::int32_t revolutions = 0) {
    NoiseControls c{};
    c.noiseType = kUniformAnimation;
    c.amount = 0.5f;
    c.alphaMode = kAlphaClamp;
    c.overflowMode = kOverflowWrap;
    c.angle = angle;
    c.cycle = cycle;
    c.revolutions = revolutions;
    return c;
}

// The position is the angle's magnitude plus a half turn, 11796480, in 32 bits. At 2135687168 the
// sum is 2^31 and wraps to INT32_MIN, which is -364.09 quarter turns: the keyframe at or below is
// -365, the phase 0.911, and seeds[1] is -365 * 5898240 modulo 2^32 = 2142109696. One unit less
// stays positive, at keyframe 364 with phase 0.0889.
TEST(MakeNoiseSettings, KeyframeRecords) {
    struct Case {
        const char* name;
        NoiseControls controls;
        std::uint32_t seeds[4];
        float phaseFraction;
        std::uint32_t staticSeed;
    };
    // With one revolution, 0 and 360 degrees give the same four seeds, so the animation closes,
    // though the static seed still differs. In the wrapped row, 2136211456 is positive as a signed
    // word and leaves 12845056, plus a quarter turn 18743296; 2148007936 reads as -364 quarter
    // turns, a whole number of turns, and gives 5898240.
    const Case cases[] = {
        {"0", Controls(0), {5898240, 11796480, 17694720, 23592960}, 0.0f, 24153467},
        {"45", Controls(45 * kDegree), {5898240, 11796480, 17694720, 23592960}, 0.5f, 27102587},
        {"-45", Controls(-45 * kDegree), {5898240, 11796480, 17694720, 23592960}, 0.5f, 27102587},
        {"90", Controls(90 * kDegree), {11796480, 17694720, 23592960, 29491200}, 0.0f, 30051707},
        {"5898239",
         Controls(5898239),
         {5898240, 11796480, 17694720, 23592960},
         0.99999982f,
         30051706},
        {"wrap magnitude",
         Controls(2135687168),
         {2136211456, 2142109696, 2148007936, 2153906176},
         0.911111116f,
         2159840635},
        {"-wrap magnitude",
         Controls(-2135687168),
         {2136211456, 2142109696, 2148007936, 2153906176},
         0.911111116f,
         2159840635},
        {"INT32_MIN",
         Controls(INT32_MIN),
         {2148007936, 2153906176, 2159804416, 2165702656},
         0.911111116f,
         2171637115},
        {"one below the wrap",
         Controls(2135687167),
         {2141061120, 2146959360, 2152857600, 2158755840},
         0.0888887197f,
         2159840634},
        {"cycle 1, 0",
         Controls(0, true, 1),
         {11796480, 17694720, 23592960, 5898240},
         0.0f,
         24153467},
        {"cycle 1, 360",
         Controls(360 * kDegree, true, 1),
         {11796480, 17694720, 23592960, 5898240},
         0.0f,
         47746427},
        {"cycle 2, 45",
         Controls(45 * kDegree, true, 2),
         {11796480, 17694720, 23592960, 29491200},
         0.5f,
         27102587},
        {"cycle 1, wrap",
         Controls(2135687168, true, 1),
         {18743296, 24641536, 5898240, 11796480},
         0.911111116f,
         2159840635},
        {"cycle 88, below the wrap",
         Controls(2135687167, true, 88),
         {70778880, 76677120, 2016149504, 2022047744},
         0.0888887197f,
         2159840634},
        {"cycle on, 0 revolutions",
         Controls(0, true, 0),
         {5898240, 11796480, 17694720, 23592960},
         0.0f,
         24153467},
        {"cycle on, -3 revolutions",
         Controls(0, true, -3),
         {5898240, 11796480, 17694720, 23592960},
         0.0f,
         24153467},
        {"cycle off, 2 revolutions",
         Controls(0, false, 2),
         {5898240, 11796480, 17694720, 23592960},
         0.0f,
         24153467},
        // Above the control's 88: 89 to 91 still have a 32-bit period; from 92 on the
        // period is formed in 64 bits and the same reduction continues.
        {"cycle 91, below the wrap",
         Controls(2135687167, true, 91),
         {2146959360, 5898240, 10747904, 16646144},
         0.0888887197f,
         2159840634},
        {"cycle 92, below the wrap",
         Controls(2135687167, true, 92),
         {2146959360, 2152857600, 34340864, 40239104},
         0.0888887197f,
         2159840634},
        {"cycle 92, wrap",
         Controls(2135687168, true, 92),
         {2142109696, 2148007936, 29491200, 35389440},
         0.911111116f,
         2159840635},
        {"cycle 100, wrap",
         Controls(2135687168, true, 100),
         {2142109696, 2148007936, 218234880, 224133120},
         0.911111116f,
         2159840635},
        {"cycle INT32_MAX",
         Controls(INT32_MIN, true, INT32_MAX),
         {2130313216, 2136211456, 2142109696, 2148007936},
         0.911111116f,
         2171637115},
    };
    for (const Case& c : cases) {
        // Types 0, 3 and 6 have no kernel but still get a full record; the type only decides what
        // goes into keySeed1.
        for (std::int32_t type : {1, 2, 4, 5, 0, 3, 6}) {
            NoiseControls controls = c.controls;
            controls.noiseType = type;
            const std::string name = std::string(c.name) + ", noise type " + std::to_string(type);
            const std::optional<NoiseSettings> s = MakeNoiseSettings(controls);
            ASSERT_TRUE(s.has_value()) << name;
            EXPECT_EQ(s->keySeed0, c.seeds[0]) << name;
            // keySeed1 has two uses. Types below kNoiseDivider get the angle's magnitude plus
            // 24153467 there, for 45 degrees 2949120 + 24153467 = 27102587; the others keep the
            // second keyframe seed. Cycling does not touch the static value.
            EXPECT_EQ(s->keySeed1, type < kNoiseDivider ? c.staticSeed : c.seeds[1]) << name;
            EXPECT_EQ(s->keySeed2, c.seeds[2]) << name;
            EXPECT_EQ(s->keySeed3, c.seeds[3]) << name;
            EXPECT_EQ(s->phaseFraction, c.phaseFraction) << name;
            EXPECT_EQ(s->offsetSeed, 12356987u) << name;
            EXPECT_EQ(s->amount, 0.5f) << name;
            EXPECT_EQ(s->alphaMode, kAlphaClamp) << name;
            EXPECT_EQ(s->overflowMode, kOverflowWrap) << name;
        }
    }
}

TEST(MakeNoiseSettings, AmountAndModes) {
    struct Case {
        float fraction;
        std::int32_t alphaMode;
        bool renders;
        float amount;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only kAlphaAdd scales by 255, to alpha steps; the other modes, the unknown mode 7 included,
    // keep the fraction. Zero of either sign and negative amounts give no record in any of the
    // modes listed.
    const Case cases[] = {
        {1.0f, kAlphaAdd, true, 255.0f},
        {1.0f, kAlphaClamp, true, 1.0f},
        {1.0f, kAlphaScale, true, 1.0f},
        {1.0f, kAlphaEdges, true, 1.0f},
        {0.5f, kAlphaAdd, true, 127.5f},
        {0.333000004f, kAlphaAdd, true, 84.9150009f}, // product in double, then one rounding
        {1.52587890625e-05f, kAlphaAdd, true, 0.00389099121f},
        {1.52587890625e-05f, 7, true, 1.52587890625e-05f},
        {1e-39f, kAlphaScale, true, 1e-39f}, // a denormal is still more than 0
        {0.0f, kAlphaAdd, false, 0},
        {-0.0f, kAlphaClamp, false, 0},
        {-1.0f, kAlphaScale, false, 0},
        {-std::numeric_limits<float>::infinity(), kAlphaEdges, false, 0},
    };
    for (const Case& c : cases) {
        NoiseControls controls = Controls(0);
        controls.amount = c.fraction;
        controls.alphaMode = c.alphaMode;
        // No overflow mode has this number. The front has to pass it on unchanged rather than
        // reject or replace it.
        controls.overflowMode = 9;
        const std::optional<NoiseSettings> s = MakeNoiseSettings(controls);
        // This has to be an ASSERT, as the lines below read through the optional.
        ASSERT_EQ(s.has_value(), c.renders) << "amount " << c.fraction << " mode " << c.alphaMode;
        if (!s)
            continue;
        EXPECT_EQ(s->amount, c.amount) << "amount " << c.fraction << " mode " << c.alphaMode;
        EXPECT_EQ(s->alphaMode, c.alphaMode);
        EXPECT_EQ(s->overflowMode, 9);
    }
    // NaN is not "0 or less": it renders, and the alpha rules take it from there.
    NoiseControls controls = Controls(0);
    controls.amount = nan;
    const std::optional<NoiseSettings> s = MakeNoiseSettings(controls);
    ASSERT_TRUE(s.has_value());
    // NaN is unequal even to itself, so EXPECT_EQ could not check it. The same property lets it
    // past a test for 0 or less, whereas a test for "not above 0" would stop it.
    EXPECT_TRUE(std::isnan(s->amount));
}

// Worked by hand: the seed read as signed, reduced by n whole turns with the quotient
// truncated toward zero, moved into 0 .. period - 1, plus a quarter turn. Up to 91
// revolutions the period still fits a signed 32-bit word.
TEST(CycleSeed, WorkedReductions) {
    struct Case {
        std::uint32_t seed;
        std::int32_t revolutions;
        std::uint32_t expected;
    };
    // 0x80000000 with one revolution: -2147483648 leaves -524288 after 91 whole turns; adding the
    // period 23592960 gives 23068672, and the quarter turn makes it 28966912. Read as unsigned,
    // the seed would leave 524288 instead. With 91 revolutions the result passes 2^31, so it must
    // stay unsigned.
    const Case cases[] = {
        {0x0u, 1, 5898240u},
        {0x1u, 1, 5898241u},
        {0x5A0000u, 1, 11796480u},
        {0x167FFFFu, 1, 29491199u},
        {0x1680000u, 1, 5898240u},
        {0x7FFFFFFFu, 1, 6422527u},
        {0x80000000u, 1, 28966912u},
        {0xFFFFFFFFu, 1, 29491199u},
        {0x7FF80000u, 2, 29491200u},
        {0x80520000u, 88, 2016149504u},
        {0xFFA60000u, 88, 2076180480u},
        {0x7FFFFFFFu, 91, 6422527u},
        {0x80000000u, 91, 2152333312u},
        {0xFFFFFFFFu, 91, 2152857599u},
        {0x75BCD15u, 7, 129355029u},
        {0x80000001u, 45, 1043464193u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CycleSeed(c.seed, c.revolutions), c.expected)
            << "seed " << c.seed << " revolutions " << c.revolutions;
    }
}

TEST(Keyframes, FloorOfTheQuotientForEveryPositionKind) {
    // Positions just around keyframes, and the negative ones a wrapped magnitude gives.
    for (std::int64_t j = -365; j <= 364; ++j) {
        for (std::int64_t delta : {-1, 0, 1}) {
            // Worked in 64 bits because the outermost multiples lie beyond the 32-bit range; the
            // check below drops those before the narrowing cast.
            const std::int64_t position = j * 5898240 + delta;
            if (position < INT32_MIN || position > INT32_MAX)
                continue;
            const Keyframes k = KeyframesAt(static_cast<std::int32_t>(position));
            // One step before keyframe j still belongs to the interval that starts at j - 1.
            // Position -1 therefore has keyframe -1 and a phase just under 1; division that
            // truncates toward zero would give keyframe 0.
            const std::int64_t expectedK = delta < 0 ? j - 1 : j;
            // seeds[1] is the keyframe at or below the position. A negative one is stored modulo
            // 2^32: keyframe -1 is 4289069056.
            EXPECT_EQ(k.seeds[1], static_cast<std::uint32_t>(expectedK * 5898240))
                << "position " << position;
            // At a keyframe, one step past it, one step short of the next.
            const float expectedFraction = delta == 0  ? 0.0f
                                           : delta > 0 ? 1.69542105e-07f
                                                       : 0.999999821f;
            EXPECT_EQ(k.phaseFraction, expectedFraction) << "position " << position;
        }
    }
}

} // namespace
} // namespace speklor
