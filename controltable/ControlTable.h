// The module's controls as every adapter presents them, in the module's own words and
// in the order the module declares them: names, kinds, choices, ranges, defaults, units
// and help. A choice's value is the one the render core gives meaning to. How a host
// spells a list of choices, or what else it shows, is the adapter's; the editors'
// panel files (frei0r/kdenlive, frei0r/shotcut) carry these words too, and tests hold
// them against this table.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "controls/ChoiceNames.h"
#include "controls/PremultipliedColour.h"
#include "render/NoiseControls.h"
#include "render/NoiseSettings.h"

namespace speklor {

// The static types first, then the animated ones; kNoiseDivider, between them, is no
// choice.
inline constexpr Choice kNoiseChoices[] = {
    {"Uniform Random", kUniformRandom},
    {"Squared Random", kSquaredRandom},
    {"Uniform Animation", kUniformAnimation},
    {"Squared Animation", kSquaredAnimation},
};
inline constexpr Choice kOriginalAlphaChoices[] = {
    {"Add", kAlphaAdd},
    {"Clamp", kAlphaClamp},
    {"Scale", kAlphaScale},
    {"Edges", kAlphaEdges},
};
inline constexpr Choice kOverflowChoices[] = {
    {"Clip", kOverflowClip},
    {"Wrap Back", kOverflowWrapBack},
    {"Wrap", kOverflowWrap},
};

enum class ControlKind {
    Choice,  // one of `choices`, by value
    Percent, // the Amount: 100 is the full strength
    Angle,   // degrees, held as a 16.16 word
    Switch,  // off (0) or on (1)
    Whole,   // a whole number
    Rate,    // turns of the angle per second of the host's time
};

struct ValueRange {
    double low;
    double high;
};

struct ControlSpec {
    std::string_view name; // what a panel shows; a literal, so name.data() is a C string too
    // What a script, a saved project or a command line calls it: lower-case words
    // joined by underscores, so that every host takes it as an identifier as it is
    // (hosts that key saved projects by it must never see it change).
    std::string_view identifier;
    ControlKind kind;
    double defaultValue; // a choice's value, percent, degrees, 0 or 1, or a whole number
    ValueRange valid;    // what the control accepts
    ValueRange slider;   // what a slider shows of it; the same as `valid` without one
    std::span<const Choice> choices = {};
    // What a panel writes after the value ("%", "°"); empty for a choice, a switch or a
    // count.
    std::string_view unit = {};
    // What a panel shows as the control's help: one or two sentences, each ending in a
    // full stop, that a host may follow with its own.
    std::string_view help = {};
};

constexpr ValueRange ChoiceRange(std::span<const Choice> choices) {
    return {static_cast<double>(choices.front().value), static_cast<double>(choices.back().value)};
}

// Every 16.16 word, in degrees: -32768 to just below 32768.
inline constexpr ValueRange kAngleRange{
    static_cast<double>(std::numeric_limits<std::int32_t>::min()) / kFixedOne,
    static_cast<double>(std::numeric_limits<std::int32_t>::max()) / kFixedOne};

// A choice control: its range runs over the values, dividers included.
constexpr ControlSpec ChoiceControl(std::string_view name, std::string_view identifier,
                                    std::int32_t defaultChoice, std::span<const Choice> choices,
                                    std::string_view help) {
    const ValueRange values = ChoiceRange(choices);
    return {.name = name,
            .identifier = identifier,
            .kind = ControlKind::Choice,
            .defaultValue = static_cast<double>(defaultChoice),
            .valid = values,
            .slider = values,
            .choices = choices,
            .help = help};
}

inline constexpr ControlSpec kNoiseControl =
    ChoiceControl("Noise", "noise", kUniformRandom, kNoiseChoices,
                  "Uniform Random and Squared Random are a fixed pattern for each Angle; Uniform "
                  "Animation and Squared Animation move with it.");
inline constexpr ControlSpec kAmountControl{
    .name = "Amount",
    .identifier = "amount",
    .kind = ControlKind::Percent,
    .defaultValue = 0.0,
    .valid = {0.0, 10000.0},
    .slider = {0.0, 100.0},
    .unit = "%",
    .help = "How strongly the noise moves the alpha: 100 % is full strength."};
inline constexpr ControlSpec kOriginalAlphaControl =
    ChoiceControl("Original Alpha", "original_alpha", kAlphaClamp, kOriginalAlphaChoices,
                  "How the noise meets the alpha already there.");
inline constexpr ControlSpec kOverflowControl =
    ChoiceControl("Overflow", "overflow", kOverflowWrapBack, kOverflowChoices,
                  "What becomes of alpha that the noise takes beyond 0 to 255.");
inline constexpr ControlSpec kAngleControl{
    .name = "Angle",
    .identifier = "angle",
    .kind = ControlKind::Angle,
    .defaultValue = 0.0,
    .valid = kAngleRange,
    .slider = kAngleRange,
    .unit = "°",
    .help = "The Random Seed of the static noise types, the Noise Phase of the animated ones. "
            "Keyframe it from 0° to 360° with Cycle Noise on for a seamless loop."};
inline constexpr ControlSpec kCycleNoiseControl{
    .name = "Cycle Noise",
    .identifier = "cycle_noise",
    .kind = ControlKind::Switch,
    .defaultValue = 0.0,
    .valid = {0.0, 1.0},
    .slider = {0.0, 1.0},
    .help = "Repeats the noise every Cycle Revolutions turns of the Angle."};
inline constexpr ControlSpec kCycleRevolutionsControl{
    .name = "Cycle Revolutions",
    .identifier = "cycle_revolutions",
    .kind = ControlKind::Whole,
    .defaultValue = 1.0,
    .valid = {1.0, 88.0},
    .slider = {1.0, 30.0},
    .help = "Whole turns of the Angle in one cycle of the noise."};

inline constexpr const ControlSpec* kControls[] = {
    &kNoiseControl, &kAmountControl,     &kOriginalAlphaControl,    &kOverflowControl,
    &kAngleControl, &kCycleNoiseControl, &kCycleRevolutionsControl,
};

// Not the module's: what hosts that know premultiplied images do with their colour
// where the noise moves alpha (controls/PremultipliedColour.h). Straight and opaque
// images are the module's bytes under either choice.
inline constexpr ControlSpec kPremultipliedColourControl = ChoiceControl(
    "Premultiplied Colour", "premultiplied_colour", kDefaultPremultipliedColour,
    kPremultipliedColourChoices,
    "For premultiplied sources: Scale with Alpha keeps the colour the pixels stand for under "
    "the new alpha; Keep passes the colour bytes through. Straight and opaque sources pass "
    "their colour through either way.");

// Not the module's either: the turns a host that keeps an angle and a speed (the frei0r
// filter) adds to the Angle as its time runs (controltable/AngleWord.h). The editors
// hand that time in seconds. Any speed is taken; the slider's range is the editors'.
inline constexpr ControlSpec kSpeedControl{
    .name = "Speed",
    .identifier = "speed",
    .kind = ControlKind::Rate,
    .defaultValue = 0.0,
    .valid = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
    .slider = {-10.0, 10.0},
    .unit = "turns/s",
    .help = "Turns added to the Angle every second; below 0 the angle falls, and a negative "
            "angle renders as its magnitude."};

// A default or limit of a choice or whole-number control, as the integer it is.
constexpr std::int32_t WholeValue(double value) {
    return static_cast<std::int32_t>(value);
}

// The values the render core gives meaning to are the ones the texts name.
static_assert(ChoiceValue(kNoiseChoices, "Uniform Random") == kUniformRandom);
static_assert(ChoiceValue(kNoiseChoices, "squared-animation") == kSquaredAnimation);
static_assert(ChoiceValue(kOriginalAlphaChoices, "Edges") == kAlphaEdges);
static_assert(ChoiceValue(kOverflowChoices, "Wrap") == kOverflowWrap);
static_assert(!IsStaticNoiseType(kUniformAnimation) && IsStaticNoiseType(kSquaredRandom));

} // namespace speklor
