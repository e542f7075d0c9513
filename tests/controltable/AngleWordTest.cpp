// The angle word a frame at host time t renders with, worked by hand: 23592960 is one
// turn, so 2^-20 turns is 22.5 and 2^37 turns is 45 * 2^56; 65536 is one degree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "controltable/AngleWord.h"

namespace speklor {
namespace {

// Feeds host angles to AngleWord and compares the 32-bit word with values worked by hand. The
// expected words follow one path: turns, degrees and speed times time are summed in 1/65536 degree
// steps and rounded, a sum that is not finite or is too large becomes 0, cycling takes the
// remainder, and the low 32 bits are kept. The first table leaves degrees out, and the second adds
// them to the same path.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
    const char* what;
    double turns, speed, time;
    bool cycle;
    // Counts only when cycle is set. A value of 0 then means no reduction at all, not a division
    // by zero.
    std::int32_t revolutions;
    std::int32_t word;
};

// The order of steps shows in the results. Reducing 100 turns by 44 revolutions after wrapping to
// 32 bits would give -897581056 instead of 283115520. The size limit also comes before cycling:
// 2^38 + 0.25 turns over 3 revolutions would otherwise leave 1.25 turns, 29491200, where 0 is
// wanted. The remainder keeps the angle's sign, so -2.75 turns over 2 revolutions is -0.75 turns,
// -17694720.
constexpr Case kCases[] = {
    {"an eighth of a turn is 45 degrees", 0.125, 0, 0, false, 1, 2949120},
    {"speed times time is added", 0.125, 0.5, 0.04, false, 1, 3420979}, // 3420979.2
    {"rounds to nearest", 0.125, 0.5, 0.12, false, 1, 4364698},         // 4364697.6
    {"milliseconds at a thousandth of the speed", 0.125, 0.0005, 40, false, 1, 3420979},
    {"a half rounds away from zero", 0x1p-20, 0, 0, false, 1, 23}, // 22.5
    {"a negative half too", -0x1p-20, 0, 0, false, 1, -23},        // -22.5
    {"negative speed", 0, -0.25, 1, false, 1, -5898240},
    {"beyond 2^31 wraps to a negative word", 100, 0, 0, false, 1, -1935671296}, // 2359296000 - 2^32
    {"beyond 2^32 keeps the low word", 200, 0, 0, false, 1, 423624704},         // 4718592000 - 2^32
    {"just under 2^62 keeps the low word", 0x1p37 + 0.125, 0, 0, false, 1,
     2949120},                                                // 45*2^56 + 45*2^16
    {"2^62 and more is 0", 0x1p38 + 0.25, 0, 0, false, 1, 0}, // 45*2^57 + 45*2^17
    {"cycling reduces into one cycle", 1.25, 0, 0, true, 1, 5898240},
    {"cycling keeps a negative angle's sign", -0.25, 0, 0, true, 1, -5898240},
    {"cycling a negative angle past a cycle", -2.75, 0, 0, true, 2, -17694720},
    {"a whole cycle is 0", 1.75, 0.5, 0.5, true, 2, 0},
    {"two revolutions", 1.25, 0, 0, true, 2, 29491200},
    {"44 revolutions", 100, 0, 0, true, 44, 283115520}, // 2359296000 - 2 * 1038090240
    {"88 revolutions", 100, 0, 0, true, 88, 283115520}, // 2359296000 - 2076180480
    {"cycling no turns leaves the word", 1.25, 0, 0, true, 0, 29491200},
    {"cycling a huge angle", 0x1p38 + 0.25, 0, 0, true, 3, 0},
    {"NaN angle", kNaN, 0, 0, false, 1, 0},
    {"infinite angle", kInf, 0, 0, true, 1, 0},
    {"NaN time", 0.3, 1, kNaN, false, 1, 0},
    {"infinite time", 0.3, 1, kInf, false, 1, 0},
    {"infinite speed at time 0 is NaN", 0.3, kInf, 0, false, 1, 0},
    {"huge speed", 0, 1e300, 1, false, 1, 0},
};

TEST(AngleWord, HandWorkedWords) {
    for (const Case& c : kCases) {
        // Degrees is not named here and keeps its default, so these words depend on turns, speed
        // and time alone.
        const HostAngle angle{.turns = c.turns, .speed = c.speed, .time = c.time};
        EXPECT_EQ(AngleWord(angle, c.cycle, c.revolutions), c.word) << c.what;
    }
}

// Degrees count 65536 to the degree, added to the turns.
TEST(AngleWord, DegreesAddToTheTurns) {
    struct DegreesCase {
        const char* what;
        double turns, degrees, speed, time;
        bool cycle;
        std::int32_t revolutions;
        std::int32_t word;
    };
    // Rounding acts on the sum in steps: 2^-17 degrees x 65536 = 0.5 becomes 1. For -390 degrees,
    // -25559040 + 23592960 = -1966080, which is -30 degrees.
    const DegreesCase cases[] = {
        {"30 degrees", 0, 30, 0, 0, false, 1, 1966080},
        {"a hundredth of a degree", 0, 0.01, 0, 0, false, 1, 655}, // 655.36
        {"a negative hundredth", 0, -0.01, 0, 0, false, 1, -655},
        {"half a 16.16 step rounds away from zero", 0, 0x1p-17, 0, 0, false, 1, 1},
        {"an eighth of a turn and 45 degrees", 0.125, 45, 0, 0, false, 1, 5898240},
        {"speed adds turns to the degrees", 0, 90, 0.25, 1, false, 1, 11796480},
        {"390 degrees cycled into one turn", 0, 390, 0, 0, true, 1, 1966080},
        {"-30 degrees cycled is the command line's -30", 0, -30, 0, 0, true, 1, -1966080},
        {"-390 degrees cycled into one turn", 0, -390, 0, 0, true, 1, -1966080},
        {"NaN degrees", 0.125, kNaN, 0, 0, false, 1, 0},
    };
    for (const DegreesCase& c : cases) {
        // Filled by position: turns, degrees, speed, time. All are doubles, so a changed member
        // order would still compile and mix them up.
        const HostAngle angle{c.turns, c.degrees, c.speed, c.time};
        EXPECT_EQ(AngleWord(angle, c.cycle, c.revolutions), c.word) << c.what;
    }
}

} // namespace
} // namespace speklor
