// Premultiplied (associated) colour is the straight colour times alpha. When the noise
// moves alpha from a to a', the same straight colour under the new alpha is the old
// colour scaled by a' / a. This is what a compositor means by "the effect changes
// alpha and keeps the colour"; passing premultiplied colour through unchanged would
// brighten it wherever alpha drops, once the image is divided by its new alpha.
//
// The rule, at every depth, for colour c under alpha a, alpha now a':
//   - a' = a: c, bit for bit (colour above alpha and NaN payloads included).
//   - 8 and 16 bits, a > 0: c * a' / a rounded to the nearest, halves up, and never
//     above a' (colour above alpha on input is brought down to a').
//   - 8 and 16 bits, a = 0: no straight colour is left to keep; c, at most a'.
//   - float, a > 0: c * (a' / a), the ratio rounded once and then the product, so that
//     the ratio is 1 exactly when the two alphas are equal. Colour at most alpha on
//     input is at most a' on output; colour above alpha (super-white, which float holds
//     and integers cannot) keeps its ratio to alpha. a' = 0 gives zero (negative zero
//     for negative colour, NaN for infinite or NaN colour).
//   - float, a not above 0 (zero, negative or NaN): c as it is.
// Integer arithmetic is exact; the float rule is two IEEE operations in the default
// floating-point environment, so every instruction set gives the same bits.
//
// It stands on the standard library alone: the command-line program, which renders
// through the module and sees nothing of the render core, applies it as the plug-ins do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "controls/ChoiceNames.h"

namespace speklor {

// What becomes of premultiplied colour: the choice every host shows, its texts and
// values (controltable/ControlTable.h makes it a control).
enum PremultipliedColourMode : std::int32_t {
    kScaleWithAlpha = 1, // the rule above
    kKeepColour = 2,     // colour passes through, as for straight colour
};
inline constexpr PremultipliedColourMode kDefaultPremultipliedColour = kScaleWithAlpha;
inline constexpr Choice kPremultipliedColourChoices[] = {
    {"Scale with Alpha", kScaleWithAlpha},
    {"Keep", kKeepColour},
};

std::uint8_t ColourUnderNewAlpha(std::uint8_t colour, std::uint8_t alpha,
                                 std::uint8_t newAlpha) noexcept;
std::uint16_t ColourUnderNewAlpha(std::uint16_t colour, std::uint16_t alpha,
                                  std::uint16_t newAlpha) noexcept;
// Call in the default floating-point environment (DefaultFloatEnvironment).
float ColourUnderNewAlpha(float colour, float alpha, float newAlpha) noexcept;

// A row of `width` 8-bit pixels of four bytes, alpha at byte `alphaByte` (0 or 3) and
// colour in the other three, that hold the source's colour and the new alpha (as a
// render leaves them): each colour byte becomes ColourUnderNewAlpha of it, with the
// pixel's alpha before the render at before[x * beforeStep].
void ScaleColourWithAlpha(std::uint8_t* pixels, int alphaByte, const std::uint8_t* before,
                          std::ptrdiff_t beforeStep, std::int32_t width) noexcept;

} // namespace speklor
