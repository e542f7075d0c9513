// The options that set the effect's controls: one row each, read by the parser, by
// the checks against the module's declarations and by speklor info. A row names the
// control by the id the module declares it with (what a saved project refers to),
// never by its position: positions are learned at parameter set-up.
#pragma once

#include <cstdint>
#include <string_view>

namespace speklor::cli {

struct ControlOption {
    std::string_view name;     // "--noise"
    std::string_view typeName; // shown in the help: "CHOICE"
    std::string_view help;
    std::int32_t controlId;    // the control the value goes to
    std::int32_t switchId = 0; // a checkbox the option also turns on, or 0
};

inline constexpr ControlOption kNoiseOption{"--noise", "CHOICE", "noise type", 1};
inline constexpr ControlOption kAmountOption{
    "--amount", "PERCENT", "strength in percent: 50 and 50% alike, 100 full (module default 0)", 2};
inline constexpr ControlOption kOriginalAlphaOption{"--original-alpha", "CHOICE",
                                                    "how the noise meets the alpha", 3};
inline constexpr ControlOption kOverflowOption{"--overflow", "CHOICE",
                                               "what becomes of alpha beyond 0 to 255", 4};
inline constexpr ControlOption kAngleOption{
    "--angle", "DEG|FROM:TO",
    "degrees: the Random Seed, or the Noise Phase of the animated types; "
    "FROM:TO animates over the frames, TO excluded so 0:360 loops",
    5};
// Cycle Noise (7) has no value of its own to give: --cycle N turns it on with N
// revolutions (8).
inline constexpr ControlOption kCycleOption{
    "--cycle", "N", "turn Cycle Noise on: the noise repeats every N revolutions", 8, 7};

inline constexpr const ControlOption* kControlOptions[] = {
    &kNoiseOption,    &kAmountOption, &kOriginalAlphaOption,
    &kOverflowOption, &kAngleOption,  &kCycleOption,
};

// The row whose option sets (or switches on) the control declared with `id`, or null.
inline const ControlOption* OptionForControl(std::int32_t id) noexcept {
    for (const ControlOption* option : kControlOptions)
        if (option->controlId == id || option->switchId == id)
            return option;
    return nullptr;
}

} // namespace speklor::cli
