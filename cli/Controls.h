// The effect's controls as the command line names them, checked against what the
// module itself declared at parameter set-up: its kinds, limits and choice texts.
// Nothing here repeats a limit or a choice text of the module's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/ParamDef.h"
#include "standin/ControlSet.h"

namespace speklor::cli {


// The control options as typed; absent ones take the module's defaults.
struct ControlRequest {
    std::optional<std::string> noise;
    std::optional<std::string> amount;  // percent
    std::optional<std::string> originalAlpha;
    std::optional<std::string> overflow;
    std::optional<std::string> angle;  // degrees, or FROM:TO
    std::optional<int> cycle;          // revolutions; turns Cycle Noise on
};

// A value for every control the module reads, in the words the records hold.
struct ControlValues {
    std::int32_t noise = 0;
    double amountPercent = 0.0;
    std::int32_t originalAlpha = 0;
    std::int32_t overflow = 0;
    std::int32_t angle = 0;  // 16.16 degrees
    bool cycleNoise = false;
    std::int32_t revolutions = 0;
};

// The angle of each frame: constant, or running linearly from `from` towards `to`
// over the frames with `to` itself excluded, so that 0:360 loops without a repeated frame.
struct AngleAnimation {
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool animated = false;

    std::int32_t at(std::size_t index, std::size_t count) const;
};

struct ResolvedControls {
    ControlValues values;
    AngleAnimation angle;
};

// Throws CliError: usage for a bad value (naming the option, the allowed range or the
// choices), module for declarations that are not what this program drives.
ResolvedControls ResolveControls(const ControlRequest& request, const standin::ControlSet& declared);

// `declared` with `values` set, the angle replaced by `angle`.
void ApplyControls(standin::ControlSet& declared, const ControlValues& values, std::int32_t angle);

// The popup's choice texts, dividers left out, with their values (counted from 1).
struct Choice {
    std::string text;
    std::int32_t value;
};
std::vector<Choice> PopupChoices(const standin::DeclaredControl& popup);

// "Wrap Back" -> "wrap-back": how a choice is typed on the command line.
std::string OptionSpelling(const std::string& text);

// Degrees to 16.16 fixed point; throws CliError (usage) naming `option` when the text
// is not a number or the angle does not fit.
std::int32_t ParseDegrees(const std::string& option, const std::string& text);

} // namespace speklor::cli
