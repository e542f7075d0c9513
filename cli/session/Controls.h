// The effect's controls as the command line names them, checked against what the
// module itself declared at parameter set-up: its kinds, limits and choice texts.
// Nothing here repeats a limit or a choice text of the module's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/session/ControlOptions.h"
#include "controls/PremultipliedColour.h"
#include "host/ParamDef.h"
#include "standin/ControlSet.h"

namespace speklor::cli {

// The control options as typed, by option name; absent ones take the module's defaults.
struct ControlRequest {
    std::map<std::string, std::string, std::less<>> typed;

    void set(const ControlOption& option, std::string text) {
        typed[std::string(option.name)] = std::move(text);
    }
    const std::string* find(const ControlOption& option) const {
        const auto it = typed.find(option.name);
        return it == typed.end() ? nullptr : &it->second;
    }
};

// Where the module declared each control the options set: the positions in its
// parameter list, found by id among its declarations.
struct ControlPositions {
    std::int32_t noise = 0;
    std::int32_t amount = 0;
    std::int32_t originalAlpha = 0;
    std::int32_t overflow = 0;
    std::int32_t angle = 0;
    std::int32_t cycleNoise = 0;
    std::int32_t revolutions = 0;
};

// A value for every control the module reads, in the words the records hold.
struct ControlValues {
    ControlPositions positions;
    std::int32_t noise = 0;
    double amountPercent = 0.0;
    std::int32_t originalAlpha = 0;
    std::int32_t overflow = 0;
    std::int32_t angle = 0; // 16.16 degrees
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
ResolvedControls ResolveControls(const ControlRequest& request,
                                 const standin::ControlSet& declared);

// The Amount is a percentage on the current registration's float slider and a
// fraction in 16.16 (kParamFixedOne is 100 %) on the legacy one's fixed-point slider: the
// nearest 16.16 word to `percent`, which must fit one.
std::int32_t FixedFromPercent(double percent);

// `declared` with `values` set, the angle replaced by `angle`.
void ApplyControls(standin::ControlSet& declared, const ControlValues& values, std::int32_t angle);

// The popup's choice texts, dividers left out, with their values (counted from 1).
struct PopupChoice {
    std::string text;
    std::int32_t value;
};
std::vector<PopupChoice> PopupChoices(const standin::DeclaredControl& popup);

// "Wrap Back" -> "wrap-back": how a choice is shown on the command line. It takes any
// spelling that controls/ChoiceNames.h matches.
std::string OptionSpelling(const std::string& text);

// The --premultiplied-colour option as typed: what becomes of associated colour where
// the noise moves alpha (Scale with Alpha when not given). Throws CliError (usage)
// for a text that names none of its choices.
inline constexpr char kPremultipliedColourOption[] = "--premultiplied-colour";
PremultipliedColourMode ChoosePremultipliedColour(const std::optional<std::string>& typed);

// Degrees to 16.16 fixed point; throws CliError (usage) naming `option` when the text
// is not a number or the angle does not fit.
std::int32_t ParseDegrees(const std::string& option, const std::string& text);

} // namespace speklor::cli
