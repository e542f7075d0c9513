/*
 * Turns the control options as typed into the positions and values of the module's controls, and
 * writes those into a control set. ResolveControls() leads: for each option it finds the control
 * by its declared id, checks its kind, then takes the typed text or the module's default and
 * throws a CliError for text it can't accept. The positions travel with the values, so
 * ApplyControls() needs a control set laid out like the one they were resolved against. The amount
 * stays a percentage until it is applied, while angles become 16.16 words as they are parsed. The
 * premultiplied colour option stands apart, with choices that don't come from the module.
 */
#include "cli/session/Controls.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "cli/session/NumberText.h"
#include "cli/status/ExitStatus.h"
#include "controls/AngleDegrees.h"
#include "controls/ChoiceNames.h"
#include "controls/FrameAngle.h"
#include "controls/PremultipliedColour.h"
#include "host/PopupText.h"

namespace speklor::cli {
namespace {

// The position of the control declared with `id`, of one of `kinds`.
std::int32_t Expect(const standin::ControlSet& declared, std::int32_t id, std::string_view option,
                    std::initializer_list<ParamKind> kinds) {
    // A missing id ends the run as a module error rather than a usage error, since no change to
    // the option's text could cure it.
    const std::optional<std::int32_t> position = declared.positionOf(id);
    if (!position) {
        throw CliError(kExitModule, "the module declared no control " + std::to_string(id) +
                                        " for " + std::string(option) +
                                        "; is it the right module file?");
    }
    const ParamKind kind = declared.at(*position).kind();
    // The kind tells which part of `def.u` holds the defaults and limits and which setter fits
    // later, so the callers may read their part only after this check.
    for (ParamKind k : kinds) {
        if (kind == k)
            return *position;
    }
    throw CliError(kExitModule, "the module declared control " + std::to_string(id) + " (for " +
                                    std::string(option) + ") with kind " +
                                    std::to_string(static_cast<int>(kind)) +
                                    ", which this program cannot drive");
}

// TooLarge and TooSmall are well-formed numbers a double can't hold; `value` is then only what
// strtod put in their place. For NotANumber `value` is left untouched.
enum class Number { Parsed, NotANumber, TooLarge, TooSmall };

// A number as a person types it: decimal digits with an optional sign, point and
// exponent ("50", "-2.5", ".5", "1e3"), and an optional "%" after it. strtod alone
// also takes "0x10", "inf", "nan" and leading spaces, which nobody means as a
// percentage or an angle. Too large a magnitude, or one too near 0 to be held, is
// told apart from text that is no number.
Number ParseNumber(const std::string& text, double& value) {
    std::string t = text;
    // Only one "%" is taken off: "50%%" keeps the other and fails the end-of-text check below.
    if (!t.empty() && t.back() == '%')
        t.pop_back();
    const auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // Digits on both sides of the point count together, so "5." and ".5" pass while "", "+" and
    // "." are refused.
    std::size_t digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.') {
        for (++i; digit(i); ++i)
            ++digits;
    }
    if (digits == 0)
        return Number::NotANumber;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        // An exponent needs a digit of its own. Without this check strtod would read "1e" as 1 and
        // leave the "e" behind unnoticed, as no end pointer is asked for.
        if (!digit(i))
            return Number::NotANumber;
        while (digit(i))
            ++i;
    }
    if (i != t.size())
        return Number::NotANumber;
    // strtod sets errno on a range error but doesn't clear it on success, so an old ERANGE would
    // spoil a good number.
    errno = 0;
    value = std::strtod(t.c_str(), nullptr);
    // Overflow gives plus or minus infinity and underflow something close to 0, so 1.0 tells them
    // apart, whatever the sign: "-1e999" is TooLarge, "1e-400" TooSmall.
    if (errno == ERANGE)
        return std::fabs(value) > 1.0 ? Number::TooLarge : Number::TooSmall;
    return Number::Parsed;
}

// "--amount '1e-400': out of range, ..." for a number nearer 0 than a double holds.
CliError TooSmall(const std::string& option, const std::string& text) {
    return CliError(kExitUsage,
                    option + " '" + text +
                        "': out of range, too near 0 to be held; give 0 or a larger value");
}

std::int32_t ChoosePopup(std::string_view option, const std::string* typed,
                         const standin::DeclaredControl& popup) {
    // The default is returned as the module declared it, without a look at the choice list.
    if (!typed)
        return popup.def.u.popup.defaultChoice;
    const std::vector<PopupChoice> choices = PopupChoices(popup);
    // Filled during the search, so that when nothing matches it already holds the full list for
    // the message.
    std::vector<std::string> spellings;
    for (const PopupChoice& choice : choices) {
        if (SameChoiceName(*typed, choice.text))
            return choice.value;
        spellings.push_back(OptionSpelling(choice.text));
    }
    throw CliError(kExitUsage, std::string(option) + " '" + *typed + "': unknown choice; choose " +
                                   ChoiceAlternatives(spellings));
}

// A whole number, as a person types it: digits with an optional sign. One beyond 64
// bits is kept as the nearest that fits, for the range check to refuse.
bool ParseWhole(const std::string& text, long long& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: "2.5" stops at the point and "3x" at the x, and both are
    // refused. ERANGE passes because strtoll has then returned the nearest limit.
    return end == text.c_str() + text.size() && (errno == 0 || errno == ERANGE);
}

} // namespace

std::string OptionSpelling(const std::string& text) {
    return TypedSpelling(text);
}

std::vector<PopupChoice> PopupChoices(const standin::DeclaredControl& popup) {
    std::vector<PopupChoice> choices;
    std::int32_t value = 1;
    for (const std::string& entry : popup.choices()) {
        // A divider is left out but still uses up a number, because values are positions in the
        // declared list: with "A", a divider and "B", the values are 1 and 3.
        if (entry != kPopupDivider)
            choices.push_back({entry, value});
        ++value;
    }
    return choices;
}

// Angle words and the fixed-point slider words must share one scale, one whole unit being the same
// word in both.
static_assert(kAngleWordsPerDegree == kParamFixedOne);

std::int32_t ParseDegrees(const std::string& option, const std::string& text) {
    double degrees = 0;
    // ParseNumber() would drop a "%" and take "90%" as 90, so a percent sign is refused here
    // first.
    const Number parsed =
        text.empty() || text.back() == '%' ? Number::NotANumber : ParseNumber(text, degrees);
    if (parsed == Number::NotANumber) {
        throw CliError(kExitUsage, option + " '" + text + "': not a number of degrees");
    }
    if (parsed == Number::TooSmall)
        throw TooSmall(option, text);
    // Two cases share the message below: a number too large for a double, and one a double holds
    // but an angle word doesn't, such as 40000.
    const std::optional<std::int32_t> word = AngleWordFromDegrees(degrees);
    if (parsed == Number::TooLarge || !word) {
        throw CliError(kExitUsage,
                       option + " '" + text +
                           "': out of range; angles run from -32768 to 32767.99 degrees");
    }
    return *word;
}

std::int32_t AngleAnimation::at(std::size_t index, std::size_t count) const {
    // A constant angle ignores `index` and `count`. An animated one depends on both: 0:360 over
    // four frames gives 0, 90, 180 and 270 degrees.
    if (!animated)
        return from;
    return FrameAngleWord(from, to, index, count);
}

std::int32_t FixedFromPercent(double percent) {
    // Rounded before the cast, which alone would cut the fraction off: 66.6 percent is 43646.976
    // in 16.16 and becomes 43647, not 43646. 50 percent is exactly 32768.
    return static_cast<std::int32_t>(std::nearbyint(percent / 100.0 * kParamFixedOne));
}

namespace {

// The Amount in percent: typed, or the module's default; refused outside the limits
// the module declares (as fractions in the legacy registration).
double ResolveAmount(const ControlRequest& request, const standin::ControlSet& declared,
                     std::int32_t& position) {
    position = Expect(declared, kAmountOption.controlId, kAmountOption.name,
                      {ParamKind::FloatSlider, ParamKind::FixedSlider});
    const ParamDef& amount = declared.at(position).def;
    double percent = 0;
    double low = 0, high = 0;
    if (amount.kind == ParamKind::FloatSlider) {
        low = amount.u.floatSlider.validMin;
        high = amount.u.floatSlider.validMax;
        percent = amount.u.floatSlider.defaultValue;
    } else {
        // The legacy slider's words are brought to percent here, so that one range check and one
        // message serve both kinds: a limit of 65536 becomes 100.
        low = amount.u.slider.validMin * 100.0 / kParamFixedOne;
        high = amount.u.slider.validMax * 100.0 / kParamFixedOne;
        percent = amount.u.slider.defaultValue * 100.0 / kParamFixedOne;
    }
    // Until here `percent` holds the default, which isn't checked against the limits; a typed
    // number overwrites it and is.
    if (const std::string* typed = request.find(kAmountOption)) {
        const std::string option(kAmountOption.name);
        const Number parsed = ParseNumber(*typed, percent);
        if (parsed == Number::NotANumber) {
            throw CliError(kExitUsage,
                           option + " '" + *typed + "': not a number; give a percentage like 50");
        }
        if (parsed == Number::TooSmall)
            throw TooSmall(option, *typed);
        // Both limits are themselves allowed. The comparisons can't be slipped past by a NaN, as
        // ParseNumber() refuses that spelling.
        if (parsed == Number::TooLarge || percent < low || percent > high) {
            throw CliError(kExitUsage, option + " '" + *typed +
                                           "': out of range; the module allows " + NumberText(low) +
                                           " to " + NumberText(high) + " percent");
        }
    }
    return percent;
}

// The angle, or FROM:TO across the frames; the module's default when not typed.
AngleAnimation ResolveAngle(const ControlRequest& request, const standin::ControlSet& declared,
                            std::int32_t& position) {
    position = Expect(declared, kAngleOption.controlId, kAngleOption.name, {ParamKind::Angle});
    AngleAnimation angle;
    angle.from = angle.to = declared.at(position).def.u.angle.defaultValue;
    if (const std::string* typed = request.find(kAngleOption)) {
        const std::string option(kAngleOption.name);
        // Split at the first colon. A second one stays in the TO part and fails as a number, as
        // does an empty side: "0:90:180" and ":90" are both refused.
        const std::size_t colon = typed->find(':');
        if (colon == std::string::npos) {
            angle.from = angle.to = ParseDegrees(option, *typed);
        } else {
            angle.from = ParseDegrees(option, typed->substr(0, colon));
            angle.to = ParseDegrees(option, typed->substr(colon + 1));
            angle.animated = true;
        }
    }
    return angle;
}

// --cycle N switches Cycle Noise on with N revolutions; without it both keep the
// module's defaults.
void ResolveCycle(const ControlRequest& request, const standin::ControlSet& declared,
                  ControlValues& v) {
    ControlPositions& at = v.positions;
    // Both controls are looked up even when --cycle isn't typed, since ApplyControls() sets them
    // in any case.
    at.cycleNoise =
        Expect(declared, kCycleOption.switchId, kCycleOption.name, {ParamKind::Checkbox});
    at.revolutions =
        Expect(declared, kCycleOption.controlId, kCycleOption.name, {ParamKind::IntSlider});
    const ParamDef& revolutions = declared.at(at.revolutions).def;
    // Only the low byte of the declared default decides whether the box is ticked; higher bits are
    // ignored.
    v.cycleNoise = (declared.at(at.cycleNoise).def.u.checkbox.defaultValue & 0xFF) != 0;
    v.revolutions = revolutions.u.slider.defaultValue;
    if (const std::string* typed = request.find(kCycleOption)) {
        const std::string option(kCycleOption.name);
        long long n = 0;
        if (!ParseWhole(*typed, n)) {
            throw CliError(kExitUsage,
                           option + " '" + *typed + "': not a whole number of revolutions");
        }
        // Compared as a long long, before the cast below: narrowed first, 4294967297 would turn
        // into 1 and could pass. Text beyond 64 bits arrives as the nearest limit and is refused
        // here too.
        if (n < revolutions.u.slider.validMin || n > revolutions.u.slider.validMax) {
            throw CliError(kExitUsage,
                           option + " " + *typed + ": out of range; the module allows " +
                               std::to_string(revolutions.u.slider.validMin) + " to " +
                               std::to_string(revolutions.u.slider.validMax) + " revolutions");
        }
        v.cycleNoise = true;
        v.revolutions = static_cast<std::int32_t>(n);
    }
}

} // namespace

// The controls are resolved in a fixed order and the first failure throws, so with several bad
// options only the first in that order is reported. Nothing is written to `declared`; that is left
// to ApplyControls().
ResolvedControls ResolveControls(const ControlRequest& request,
                                 const standin::ControlSet& declared) {
    ResolvedControls r;
    // `v` and `at` refer into `r`, so the helpers fill in the result itself.
    ControlValues& v = r.values;
    ControlPositions& at = v.positions;
    const auto popup = [&](const ControlOption& option, std::int32_t& position) {
        position = Expect(declared, option.controlId, option.name, {ParamKind::Popup});
        return ChoosePopup(option.name, request.find(option), declared.at(position));
    };
    v.noise = popup(kNoiseOption, at.noise);
    v.originalAlpha = popup(kOriginalAlphaOption, at.originalAlpha);
    v.overflow = popup(kOverflowOption, at.overflow);
    v.amountPercent = ResolveAmount(request, declared, at.amount);
    r.angle = ResolveAngle(request, declared, at.angle);
    // The values carry the starting angle; for an animation the caller takes each frame's angle
    // from `r.angle`.
    v.angle = r.angle.from;
    ResolveCycle(request, declared, v);
    return r;
}

// Sets all seven controls, defaults included, so no earlier setting of them lingers from one call
// to the next. The angle comes from the parameter and `values.angle` isn't read, which lets one
// resolved set serve every frame of an animation.
void ApplyControls(standin::ControlSet& declared, const ControlValues& values, std::int32_t angle) {
    const ControlPositions& at = values.positions;
    declared.setPopup(at.noise, values.noise);
    // The amount is converted to a 16.16 word only for the fixed-point slider; the float slider
    // takes the percentage as it is.
    if (declared.at(at.amount).kind() == ParamKind::FloatSlider) {
        declared.setFloatSlider(at.amount, values.amountPercent);
    } else {
        declared.setSlider(at.amount, FixedFromPercent(values.amountPercent));
    }
    declared.setPopup(at.originalAlpha, values.originalAlpha);
    declared.setPopup(at.overflow, values.overflow);
    declared.setAngle(at.angle, angle);
    declared.setCheckbox(at.cycleNoise, values.cycleNoise ? 1 : 0);
    declared.setSlider(at.revolutions, values.revolutions);
}

PremultipliedColourMode ChoosePremultipliedColour(const std::optional<std::string>& typed) {
    if (!typed)
        return kDefaultPremultipliedColour;
    // 0 means that no choice matched, so no entry in the table may have 0 as its value.
    if (const std::int32_t value = ChoiceValue(kPremultipliedColourChoices, *typed); value != 0)
        return static_cast<PremultipliedColourMode>(value);
    std::vector<std::string> spellings;
    for (const Choice& choice : kPremultipliedColourChoices)
        spellings.push_back(OptionSpelling(std::string(choice.text)));
    throw CliError(kExitUsage, std::string(kPremultipliedColourOption) + " '" + *typed +
                                   "': unknown choice; choose " + ChoiceAlternatives(spellings));
}

} // namespace speklor::cli
