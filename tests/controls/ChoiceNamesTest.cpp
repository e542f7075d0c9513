// Choices typed as text: every spelling a host or a person may hand over for a
// choice, and the list a message offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ChoiceNames.h"

namespace speklor {
namespace {

// Pins down how typed text is matched to a choice, how a choice is found by name or value, and how
// a list of names reads in a message. Case is ignored, a run of spaces, hyphens and underscores
// counts as one separator, and separators at the ends drop out, so "  wrap -_ back--" names "Wrap
// Back". A separator between words cannot be left out, and a partial or blank name matches
// nothing.
TEST(ChoiceNames, SpellingsThatNameAChoice) {
    struct Case {
        const char* typed;
        const char* text;
        bool same;
    };
    const Case cases[] = {
        {"Wrap Back", "Wrap Back", true},
        {"wrap-back", "Wrap Back", true},
        {"WRAP_BACK", "Wrap Back", true},
        {"  wrap -_ back--", "Wrap Back", true},
        {"wrapback", "Wrap Back", false},
        {"wrap", "Wrap Back", false},
        {"wrap back", "Wrap", false},
        {"wra back", "Wrap Back", false},
        {"", "Wrap", false},
        {"--", "Wrap", false},
        {"Clip\xC3\xA9", "Clip", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameChoiceName(c.typed, c.text), c.same) << '"' << c.typed << "\" for " << c.text;
}

// 0 means no match, so no choice can usefully have that value. "Uniform" begins both names and
// still finds neither.
TEST(ChoiceNames, ValueOfTheNamedChoiceOrZero) {
    constexpr Choice choices[] = {{"Uniform Random", 1}, {"Uniform Animation", 4}};
    EXPECT_EQ(ChoiceValue(choices, "uniform-animation"), 4);
    EXPECT_EQ(ChoiceValue(choices, "Uniform"), 0);
    EXPECT_EQ(ChoiceOfValue(choices, 1), &choices[0]);
    EXPECT_EQ(ChoiceOfValue(choices, 3), nullptr);
}

TEST(ChoiceNames, AlternativesJoinedWithCommasAndOr) {
    EXPECT_EQ(ChoiceAlternatives({}), "");
    EXPECT_EQ(ChoiceAlternatives({"Clip"}), "Clip");
    EXPECT_EQ(ChoiceAlternatives({"Clip", "Wrap"}), "Clip or Wrap");
    EXPECT_EQ(ChoiceAlternatives({"Clip", "Wrap Back", "Wrap"}), "Clip, Wrap Back or Wrap");
}

} // namespace
} // namespace speklor
