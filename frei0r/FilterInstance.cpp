#include "frei0r/FilterInstance.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ChoiceNames.h"
#include "controls/PrintableText.h"
#include "controltable/NothingToAdd.h"
#include "render/FloatEnvironment.h"
#include "render/ImageView.h"
#include "render/RenderNoiseImage.h"

namespace speklor::frei0r {

namespace {

// The spelling of the choice that `value` stands for; `value` is always one of them.
const char* Spelling(const FilterParam& param, std::int32_t value) noexcept {
    for (std::size_t i = 0; i < param.choices.size(); ++i)
        if (param.choices[i].value == value)
            return param.spellings[i].text;
    return nullptr;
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
    if (index < 0 || index >= kFilterParamCount)
        return;
    const FilterParam& row = Param(index);
    if (row.choice != nullptr) {
        setChoice(index, *static_cast<const char* const*>(param), values_.*row.choice);
    } else {
        values_.*row.number = *static_cast<const double*>(param);
    }
}

void FilterInstance::setChoice(int index, const char* typed, std::int32_t& value) {
    const FilterParam& row = Param(index);
    const std::string_view text = typed != nullptr ? typed : "";
    const std::int32_t chosen = ChoiceValue(row.choices, text);
    if (chosen != 0) {
        value = chosen;
        return;
    }
    if (!rejected_.firstReport(index, text))
        return;
    const std::string shown = PrintablePrefix(text, kShownCharacters);
    std::vector<std::string> texts;
    for (const Choice& choice : row.choices)
        texts.emplace_back(choice.text);
    const std::string choices = ChoiceAlternatives(texts);
    std::fprintf(
        stderr,
        "speklor: %s \"%s\" is not a choice (%s, in any case, dashes or spaces); keeping %s\n",
        row.name, shown.c_str(), choices.c_str(), Spelling(row, value));
}

void FilterInstance::get(int index, void* param) const noexcept {
    if (index < 0 || index >= kFilterParamCount)
        return;
    const FilterParam& row = Param(index);
    if (row.choice != nullptr) {
        *static_cast<const char**>(param) = Spelling(row, values_.*row.choice);
    } else {
        *static_cast<double*>(param) = values_.*row.number;
    }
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
    // No noise to add: copied or filled as the module's host does it; with no input,
    // filled.
    if (OutputWithoutNoise(controls.alphaMode) == WithoutNoise::FillWithZero || in == nullptr) {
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
