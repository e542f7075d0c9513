// The table every adapter presents: each control's default and limits within what it
// accepts, and choices that name distinct values the render core knows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "controltable/ControlTable.h"

namespace speklor {
namespace {

TEST(ControlTable, DefaultsAndSlidersLieWithinTheValidRange) {
    for (const ControlSpec* control : kControls) {
        const std::string name(control->name);
        EXPECT_LE(control->valid.low, control->defaultValue) << name;
        EXPECT_LE(control->defaultValue, control->valid.high) << name;
        EXPECT_LE(control->valid.low, control->slider.low) << name;
        EXPECT_LE(control->slider.high, control->valid.high) << name;
        EXPECT_LT(control->slider.low, control->slider.high) << name;
        EXPECT_EQ(control->kind == ControlKind::Choice, !control->choices.empty()) << name;
    }
}

TEST(ControlTable, ChoicesRiseAndTheDefaultIsOneOfThem) {
    for (const ControlSpec* control : kControls) {
        if (control->kind != ControlKind::Choice)
            continue;
        const std::string name(control->name);
        std::set<std::string> spellings;
        std::int32_t previous = 0;
        for (const Choice& choice : control->choices) {
            EXPECT_GT(choice.value, previous) << name << ": " << choice.text;
            previous = choice.value;
            // No two choices are one spelling apart.
            EXPECT_EQ(ChoiceValue(control->choices, choice.text), choice.value) << name;
            EXPECT_TRUE(spellings.insert(std::string(choice.text)).second) << name;
        }
        EXPECT_NE(ChoiceOfValue(control->choices, WholeValue(control->defaultValue)), nullptr)
            << name;
    }
}

TEST(ControlTable, TheDividerIsNoChoice) {
    EXPECT_EQ(ChoiceOfValue(kNoiseChoices, kNoiseDivider), nullptr);
}

} // namespace
} // namespace speklor
