// The generator step for every kind of seed, and the mapping of states to noise values.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "render/Random.h"

namespace speklor {
namespace {

// Pins NextRandom to listed states, then checks it against 64-bit arithmetic modulo 2147483647,
// separately for seeds above and below 0x80000000 because high seeds can lose 65536 to a wrapped
// partial product. Draw steps a state in place and returns its noise value; RandomSigned is the
// mapping alone, checked where rounding decides the result.
TEST(NextRandom, ListedSeeds) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t states[3];
        float draws[3];
    };
    const Case cases[] = {
        {1, {742938285, 1710921057, 1796558312}, {-0.308084816f, 0.593419433f, 0.673175335f}},
        {12356987,
         {1171007824, 931031902, 1713566750},
         {0.0905860215f, -0.13290897f, 0.595883369f}},
        {24153467,
         {934178570, 1078055872, 769231380},
         {-0.129978403f, 0.00401777029f, -0.28359744f}},
        {0x80000000u,
         {742938285, 1710921057, 1796558312},
         {-0.308084816f, 0.593419433f, 0.673175335f}},
        {0, {0, 0, 0}, {-1.0f, -1.0f, -1.0f}},
        {0x7FFFFFFF, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, {1.0f, 1.0f, 1.0f}},
    };
    // NextRandom and Draw each advance the state they are given, so each gets its own copy of the
    // seed; sharing one would step twice per round.
    for (const Case& c : cases) {
        std::uint32_t state = c.seed;
        std::uint32_t drawState = c.seed;
        for (int step = 0; step < 3; ++step) {
            NextRandom(state);
            EXPECT_EQ(state, c.states[step]) << "seed " << c.seed << " step " << step + 1;
            EXPECT_EQ(Draw(drawState), c.draws[step]) << "seed " << c.seed << " draw " << step + 1;
        }
    }
}

TEST(NextRandom, SingleSteps) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t next;
    };
    // 0xFFFFFFFE is twice the modulus, so its true remainder is 0; the lost 65536 turns that into
    // 2147483647 - 65536 = 0x7FFEFFFF.
    const Case cases[] = {
        {0xFFFFFFFFu, 742872749},  // 742938285 - 65536: the partial product wrapped
        {0xFFFFFFFEu, 0x7FFEFFFF}, // not 0
        {0x7FFFFFFE, 1404545362},
        {0xF745FFFFu, 1200650276}, // the lowest seed whose partial product wraps
    };
    for (const Case& c : cases) {
        std::uint32_t state = c.seed;
        NextRandom(state);
        EXPECT_EQ(state, c.next) << "seed " << c.seed;
    }
}

TEST(NextRandom, SeedsAboveTheModulus) {
    // Congruent to 742938285 * s, less 65536 where 22672 * lo + 44378 * hi reaches 2^32,
    // and never above 0x7FFFFFFF.
    std::mt19937 engine(7);
    std::uniform_int_distribution<std::uint32_t> seeds(0x80000000u, 0xFFFFFFFFu);
    for (int n = 0; n < 1000000; ++n) {
        // The first 65536 rounds cover 0xFFFFFFFF down to 0xFFFF0000 without gaps, where the
        // partial product wraps; random seeds follow.
        const std::uint32_t seed =
            n < 65536 ? 0xFFFFFFFFu - static_cast<std::uint32_t>(n) : seeds(engine);
        std::uint32_t state = seed;
        NextRandom(state);
        const std::uint64_t p =
            std::uint64_t{22672} * (seed & 0xFFFF) + std::uint64_t{44378} * (seed >> 16);
        const std::uint64_t product =
            std::uint64_t{742938285} * seed + 2147483647u - (p >> 32 ? 65536 : 0);
        ASSERT_LE(state, 0x7FFFFFFFu) << "seed " << seed;
        // Remainders are compared on both sides because 0 and 0x7FFFFFFF are congruent, yet
        // distinct as states.
        ASSERT_EQ(state % 2147483647u, product % 2147483647u) << "seed " << seed;
    }
}

TEST(NextRandom, EqualsTheModularProductOnTheFullPeriod) {
    std::mt19937 engine(20261222);
    std::uniform_int_distribution<std::uint32_t> seeds(1, 2147483646);
    for (int n = 0; n < 2000000; ++n) {
        const std::uint32_t seed = seeds(engine);
        std::uint32_t state = seed;
        NextRandom(state);
        // The product stays below 2^61, so 64 bits hold it exactly.
        const auto expected =
            static_cast<std::uint32_t>((std::uint64_t{742938285} * seed) % 2147483647u);
        ASSERT_EQ(state, expected) << "seed " << seed;
    }
}

TEST(RandomSigned, EndsAndMiddle) {
    struct Case {
        std::uint32_t state;
        float value;
    };
    // State / 2^30 - 1, rounded once. State 32 lies halfway between two floats and goes to -1.0,
    // while 33 does not. Converting 0x7FFFFFDF to float first would round it to 2^31 and give 1.0.
    const Case cases[] = {
        {0, -1.0f},         {32, -1.0f},        {0x40000000, 0.0f},
        {0x7FFFFFE0, 1.0f}, {0x7FFFFFFF, 1.0f}, {0x7FFFFFDF, 0.99999994f},
        {33, -0.99999994f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomSigned(c.state), c.value) << "state " << c.state;
}

} // namespace
} // namespace speklor
