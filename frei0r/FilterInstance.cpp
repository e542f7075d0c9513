#include "frei0r/FilterInstance.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "controls/PrintableText.h"
#include "frei0r/ChoiceNames.h"
#include "render/FloatEnvironment.h"
#include "render/ImageView.h"
#include "render/RenderNoiseImage.h"

namespace speklor::frei0r {

namespace {

const char* ChoiceTexts(int index) noexcept {
    switch (index) {
    case kParamNoise:
        return kNoiseChoiceTexts;
    case kParamOriginalAlpha:
        return kOriginalAlphaChoiceTexts;
    default:
        return kOverflowChoiceTexts;
    }
}

const char* Spelling(int index, std::int32_t value) noexcept {
    switch (index) {
    case kParamNoise:
        return kNoiseSpellings[value];
    case kParamOriginalAlpha:
        return kOriginalAlphaSpellings[value];
    default:
        return kOverflowSpellings[value];
    }
}

// "Clip, Wrap Back or Wrap".
std::string ChoiceList(std::string_view texts) {
    std::vector<std::string_view> entries;
    for (std::int32_t v = 1;; ++v) {
        const std::string_view entry = ChoiceEntry(texts, v);
        if (entry.empty())
            break;
        if (entry != kChoiceDivider)
            entries.push_back(entry);
    }
    std::string list;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        list += i == 0 ? "" : i + 1 == entries.size() ? " or " : ", ";
        list += entries[i];
    }
    return list;
}

} // namespace

FilterInstance::FilterInstance(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height), renders_(FitsImageView(width, height)) {
    if (!renders_) {
        std::fprintf(
            stderr,
            "speklor: a %ux%u frame is too large to render; frames pass through unchanged\n", width,
            height);
    }
}

void FilterInstance::set(int index, const void* param) {
    if (index == kParamNoise || index == kParamOriginalAlpha || index == kParamOverflow) {
        const char* typed = *static_cast<const char* const*>(param);
        std::int32_t& value = index == kParamNoise           ? values_.noise
                              : index == kParamOriginalAlpha ? values_.originalAlpha
                                                             : values_.overflow;
        setChoice(index, typed, value);
        return;
    }
    const double number = *static_cast<const double*>(param);
    switch (index) {
    case kParamAmount:
        values_.amount = number;
        break;
    case kParamAngle:
        values_.angle = number;
        break;
    case kParamSpeed:
        values_.speed = number;
        break;
    case kParamCycleNoise:
        values_.cycleNoise = number;
        break;
    case kParamCycleRevolutions:
        values_.cycleRevolutions = number;
        break;
    default:
        break;
    }
}

void FilterInstance::setChoice(int index, const char* typed, std::int32_t& value) {
    const std::string_view text = typed != nullptr ? typed : "";
    const std::int32_t chosen = ChoiceValue(ChoiceTexts(index), text);
    if (chosen != 0) {
        value = chosen;
        return;
    }
    if (!rejected_.firstReport(index, text))
        return;
    const std::string shown = PrintablePrefix(text, kShownCharacters);
    const std::string choices = ChoiceList(ChoiceTexts(index));
    std::fprintf(
        stderr,
        "speklor: %s \"%s\" is not a choice (%s, in any case, dashes or spaces); keeping %s\n",
        ParamInfo(index).name, shown.c_str(), choices.c_str(), Spelling(index, value));
}

void FilterInstance::get(int index, void* param) const noexcept {
    double number = 0.0;
    switch (index) {
    case kParamNoise:
        *static_cast<const char**>(param) = Spelling(index, values_.noise);
        return;
    case kParamOriginalAlpha:
        *static_cast<const char**>(param) = Spelling(index, values_.originalAlpha);
        return;
    case kParamOverflow:
        *static_cast<const char**>(param) = Spelling(index, values_.overflow);
        return;
    case kParamAmount:
        number = values_.amount;
        break;
    case kParamAngle:
        number = values_.angle;
        break;
    case kParamSpeed:
        number = values_.speed;
        break;
    case kParamCycleNoise:
        number = values_.cycleNoise;
        break;
    case kParamCycleRevolutions:
        number = values_.cycleRevolutions;
        break;
    default:
        return;
    }
    *static_cast<double*>(param) = number;
}

void FilterInstance::update(double time, const std::uint32_t* in,
                            std::uint32_t* out) const noexcept {
    if (out == nullptr)
        return;
    if (!renders_) {
        copyThrough(in, out);
        return;
    }
    // frei0r frames are tight: a row is width * 4 bytes (frei0r.h has no pitch).
    const std::int64_t rowBytes = std::int64_t{width_} * kPixelBytes;
    const auto width = static_cast<std::int32_t>(width_);
    const auto height = static_cast<std::int32_t>(height_);
    const SourceView source{reinterpret_cast<const std::uint8_t*>(in), rowBytes, width, height,
                            AlphaPosition::Last};
    const ImageView output{reinterpret_cast<std::uint8_t*>(out), rowBytes, width, height,
                           AlphaPosition::Last};
    // The angle and the Amount round on the way to the controls, so they are formed in
    // the render's floating-point state, not the host thread's.
    const DefaultFloatEnvironment environment;
    const NoiseControls controls = ControlsAt(values_, time);
    if (RenderNoiseImage(controls, source, output) == RenderOutcome::Rendered)
        return;
    // No noise to add: the module's host copies the layer, or fills it when Scale
    // would have made every alpha 0.
    if (controls.alphaMode == kAlphaScale || in == nullptr) {
        std::memset(out, 0, static_cast<std::size_t>(rowBytes) * height_);
    } else if (in != out) {
        std::memcpy(out, in, static_cast<std::size_t>(rowBytes) * height_);
    }
}

void FilterInstance::copyThrough(const std::uint32_t* in, std::uint32_t* out) const noexcept {
    // A frame whose size does not even fit size_t cannot be in memory: there is
    // nothing to copy.
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(std::size_t{width_}, std::size_t{height_}, &bytes) ||
        __builtin_mul_overflow(bytes, std::size_t{kPixelBytes}, &bytes)) {
        return;
    }
    if (in == nullptr) {
        std::memset(out, 0, bytes);
    } else if (in != out) {
        std::memcpy(out, in, bytes);
    }
}

} // namespace speklor::frei0r
