/*
 * Turns typed option texts into control values, measured against what the module declared.
 * ResolveControls fetches each declaration through Expect, takes the typed value or else the
 * declared default, and ends with a full ControlValues plus an AngleAnimation. ApplyControls
 * writes such values into a ControlSet, taking the angle separately so that it can differ from
 * frame to frame. Bad typed text raises CliError with kExitUsage, an unexpected declaration raises
 * it with kExitModule.
 */
#include "cli/Controls.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "cli/ExitStatus.h"
#include "effect/ParamIndex.h"

namespace speklor::cli {
namespace {

std::string Format(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The kind is checked here because callers go on to read the member of def.u that belongs to it; a
// declaration of another kind must not reach them.
const standin::DeclaredControl& Expect(const standin::ControlSet& declared, std::int32_t index, const char* what,
                                       std::initializer_list<ParamKind> kinds) {
    if (declared.controls().size() < static_cast<std::size_t>(index)) {
        throw CliError(kExitModule, "the module declared no control at position " + std::to_string(index) +
                                        " (" + what + "); is it the right module file?");
    }
    const standin::DeclaredControl& control = declared.at(index);
    const ParamDef& def = control.def;
    for (ParamKind k : kinds) {
        if (def.kind == k) return control;
    }
    throw CliError(kExitModule, "the module declared control " + std::to_string(index) + " (" + what +
                                    ") with kind " + std::to_string(static_cast<int>(def.kind)) +
                                    ", which this program cannot drive");
}

// One trailing % is dropped, so "50%" and "50" both give 50; a caller that wants no percent sign
// has to test for it. On false, value may already be overwritten.
bool ParseNumber(const std::string& text, double& value) {
    std::string t = text;
    if (!t.empty() && t.back() == '%') t.pop_back();
    // strtod would skip leading white space, so it is refused here. An empty text or a lone "%"
    // fails too.
    if (t.empty() || std::isspace(static_cast<unsigned char>(t.front()))) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    // The whole text must be consumed, so "12abc" fails. errno catches overflow, and isfinite
    // refuses the "inf" and "nan" that strtod accepts.
    return end == t.c_str() + t.size() && errno == 0 && std::isfinite(value);
}

std::int32_t ChoosePopup(const char* option, const std::optional<std::string>& typed,
                         const standin::DeclaredControl& popup) {
    // The default is returned as declared, without a look at the choice list.
    if (!typed) return popup.def.u.popup.defaultChoice;
    const std::string wanted = OptionSpelling(*typed);
    const std::vector<Choice> choices = PopupChoices(popup);
    std::string list;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Both sides go through OptionSpelling, so case and the kind of separator don't matter. If
        // two choices share a spelling, the first wins.
        if (OptionSpelling(choices[i].text) == wanted) return choices[i].value;
        // The list is complete only when nothing matched, which is when the message needs it.
        // Three choices read "a, b or c".
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + OptionSpelling(choices[i].text);
    }
    throw CliError(kExitUsage, std::string(option) + " '" + *typed + "': unknown choice; choose " + list);
}

} // namespace

std::string OptionSpelling(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '_' || c == '-') {
            // A run of separators becomes one dash, and leading ones vanish because out is still
            // empty: " Wrap__Back " gives "wrap-back" once the loop below has cut the trailing
            // dash.
            if (!out.empty() && out.back() != '-') out.push_back('-');
        } else {
            // tolower is undefined for negative values, which a plain char can hold for non-ASCII
            // bytes.
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

std::vector<Choice> PopupChoices(const standin::DeclaredControl& popup) {
    std::vector<Choice> choices;
    std::int32_t value = 1;
    for (const std::string& entry : popup.choices()) {
        if (entry != "(-") choices.push_back({entry, value});
        // Dividers use up a number as well: "A", "(-", "B" gives A = 1 and B = 3. Counting only
        // the kept entries would select the wrong choice.
        ++value;
    }
    return choices;
}

std::int32_t ParseDegrees(const std::string& option, const std::string& text) {
    double degrees = 0;
    // ParseNumber fails on empty text, so back() is reached only when there is a last character.
    // It lets a % through, which makes no sense for an angle.
    if (!ParseNumber(text, degrees) || text.back() == '%') {
        throw CliError(kExitUsage, option + " '" + text + "': not a number of degrees");
    }
    // 1.5 degrees becomes 98304. The range is tested on the rounded double, before the cast,
    // because casting a double that doesn't fit is undefined; 32768 degrees gives 2147483648, one
    // too many.
    const double fixed = std::nearbyint(degrees * 65536.0);
    if (fixed < std::numeric_limits<std::int32_t>::min() || fixed > std::numeric_limits<std::int32_t>::max()) {
        throw CliError(kExitUsage, option + " '" + text +
                                       "': out of range; angles run from -32768 to 32767.99 degrees");
    }
    return static_cast<std::int32_t>(fixed);
}

// For 0:360 over 4 frames the angles are 0, 90, 180 and 270 degrees. When `to` is below `from` the
// span is negative and the angle runs backwards.
std::int32_t AngleAnimation::at(std::size_t index, std::size_t count) const {
    if (!animated || count == 0) return from;
    // Exact in 64 bits: the same frame always gets the same angle, whatever the threads.
    const std::int64_t span = static_cast<std::int64_t>(to) - from;
    const std::int64_t num = span * static_cast<std::int64_t>(index);
    // Signed, so that the division below keeps the sign of num. With 4 frames and a span of 10
    // units, index 1 gives (10 + 2) / 4 = 3; a span of -10 gives -3.
    const std::int64_t den = static_cast<std::int64_t>(count);
    // Rounded to nearest, halves away from zero.
    const std::int64_t step = (num >= 0 ? num + den / 2 : num - den / 2) / den;
    return static_cast<std::int32_t>(from + step);
}

ResolvedControls ResolveControls(const ControlRequest& request, const standin::ControlSet& declared) {
    ResolvedControls r;
    ControlValues& v = r.values;
    v.noise = ChoosePopup("--noise", request.noise, Expect(declared, kParamNoise, "Noise", {ParamKind::Popup}));
    v.originalAlpha = ChoosePopup("--original-alpha", request.originalAlpha,
                                  Expect(declared, kParamOriginalAlpha, "Original Alpha", {ParamKind::Popup}));
    v.overflow =
        ChoosePopup("--overflow", request.overflow, Expect(declared, kParamOverflow, "Overflow", {ParamKind::Popup}));

    const ParamDef& amount =
        Expect(declared, kParamAmount, "Amount", {ParamKind::FloatSlider, ParamKind::FixedSlider}).def;
    double percent = 0;
    double low = 0, high = 0;
    if (amount.kind == ParamKind::FloatSlider) {
        low = amount.u.floatSlider.validMin;
        high = amount.u.floatSlider.validMax;
        percent = amount.u.floatSlider.defaultValue;
    } else {
        // 16.16 fraction of the full amount: 65536 is 100 %.
        low = amount.u.slider.validMin * 100.0 / 65536.0;
        // A slider value of 32768 reads as 50 percent, so both slider kinds share the range check
        // and message below.
        high = amount.u.slider.validMax * 100.0 / 65536.0;
        percent = amount.u.slider.defaultValue * 100.0 / 65536.0;
    }
    if (request.amount) {
        // percent already holds the default and is replaced only by typed text. ParseNumber lets
        // no NaN through, which would slip past both comparisons below.
        if (!ParseNumber(*request.amount, percent)) {
            throw CliError(kExitUsage, "--amount '" + *request.amount + "': not a number; give a percentage like 50");
        }
        if (percent < low || percent > high) {
            throw CliError(kExitUsage, "--amount '" + *request.amount + "': out of range; the module allows " +
                                           Format(low) + " to " + Format(high) + " percent");
        }
    }
    v.amountPercent = percent;

    const ParamDef& angle = Expect(declared, kParamSeedOrPhase, "angle", {ParamKind::Angle}).def;
    // The declared default goes in unconverted, in the same 16.16 units ParseDegrees returns.
    r.angle.from = r.angle.to = angle.u.angle.defaultValue;
    if (request.angle) {
        const std::string& text = *request.angle;
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) {
            r.angle.from = r.angle.to = ParseDegrees("--angle", text);
        } else {
            r.angle.from = ParseDegrees("--angle", text.substr(0, colon));
            // Only the first colon splits, so "1:2:3" leaves "2:3", which ParseDegrees rejects, as
            // it does the empty half of "0:" or ":360".
            r.angle.to = ParseDegrees("--angle", text.substr(colon + 1));
            r.angle.animated = true;
        }
    }
    // This is the starting angle only; the angles of an animation come from r.angle.at().
    v.angle = r.angle.from;

    const ParamDef& cycle = Expect(declared, kParamCycleNoise, "Cycle Noise", {ParamKind::Checkbox}).def;
    const ParamDef& revolutions =
        Expect(declared, kParamCycleRevolutions, "Cycle (in Revolutions)", {ParamKind::IntSlider}).def;
    // Only the low byte of the declared default decides.
    v.cycleNoise = (cycle.u.checkbox.defaultValue & 0xFF) != 0;
    v.revolutions = revolutions.u.slider.defaultValue;
    if (request.cycle) {
        const int n = *request.cycle;
        if (n < revolutions.u.slider.validMin || n > revolutions.u.slider.validMax) {
            throw CliError(kExitUsage, "--cycle " + std::to_string(n) + ": out of range; the module allows " +
                                           std::to_string(revolutions.u.slider.validMin) + " to " +
                                           std::to_string(revolutions.u.slider.validMax) + " revolutions");
        }
        // Any accepted count switches cycling on, even 0 if the module's range includes it. The
        // request has no way to switch it off.
        v.cycleNoise = true;
        v.revolutions = n;
    }
    return r;
}

void ApplyControls(standin::ControlSet& declared, const ControlValues& values, std::int32_t angle) {
    declared.setNoise(values.noise);
    declared.setAmountPercent(values.amountPercent);
    declared.setOriginalAlpha(values.originalAlpha);
    declared.setOverflow(values.overflow);
    // values.angle is ignored in favour of the parameter, so one ControlValues can serve a whole
    // sequence.
    declared.setAngle(angle);
    declared.setCycle(values.cycleNoise ? 1 : 0);
    declared.setRevolutions(values.revolutions);
}

} // namespace speklor::cli
