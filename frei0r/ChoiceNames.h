// Popup choices by name. frei0r has no popups, so a choice arrives as a string: the
// module's own text for it, in any case, with spaces, dashes or underscores between
// the words ("Wrap Back", "wrap-back", "WRAP_BACK"), as the command line takes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/ControlValues.h"

namespace speklor::frei0r {

// Entry `value` (from 1) of a "|"-separated choice list, or empty past the end. (An
// index walk rather than string_view::find, which GCC cannot run at compile time
// under AddressSanitizer.)
constexpr std::string_view ChoiceEntry(std::string_view texts, std::int32_t value) noexcept {
    std::size_t begin = 0;
    for (std::int32_t v = 1; begin <= texts.size(); ++v) {
        std::size_t end = begin;
        while (end < texts.size() && texts[end] != '|')
            ++end;
        if (v == value)
            return texts.substr(begin, end - begin);
        begin = end + 1;
    }
    return {};
}

// Whether `typed` names `text`: letters compared without case, and each run of
// spaces, dashes and underscores counted as one separator; separators at either end
// do not count.
constexpr bool SameChoiceName(std::string_view typed, std::string_view text) noexcept {
    constexpr auto separator = [](char c) { return c == ' ' || c == '-' || c == '_'; };
    constexpr auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    std::size_t i = 0, j = 0;
    const auto skip = [&](std::string_view s, std::size_t& k) {
        bool any = false;
        while (k < s.size() && separator(s[k]))
            ++k, any = true;
        return any;
    };
    skip(typed, i);
    skip(text, j);
    while (i < typed.size() && j < text.size()) {
        const bool gapTyped = skip(typed, i);
        const bool gapText = skip(text, j);
        if (i == typed.size() || j == text.size())
            break;
        if (gapTyped != gapText || lower(typed[i]) != lower(text[j]))
            return false;
        ++i, ++j;
    }
    skip(typed, i);
    skip(text, j);
    return i == typed.size() && j == text.size();
}

// The value of the choice that `typed` names, or 0 when it names none. The divider
// is never a choice.
constexpr std::int32_t ChoiceValue(std::string_view texts, std::string_view typed) noexcept {
    for (std::int32_t v = 1;; ++v) {
        const std::string_view entry = ChoiceEntry(texts, v);
        if (entry.empty())
            return 0;
        if (entry != kChoiceDivider && SameChoiceName(typed, entry))
            return v;
    }
}

// The texts in lower case, each closed by a NUL instead of the "|": what
// f0r_get_param_value hands out (it must point at storage that outlives the call).
template <std::size_t N> struct ChoiceSpellings {
    std::array<char, N> text{};

    constexpr explicit ChoiceSpellings(const char (&texts)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            const char c = texts[i];
            text[i] = c == '|' ? '\0' : c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    // Entry `value` (from 1), or null past the end.
    constexpr const char* operator[](std::int32_t value) const noexcept {
        std::size_t at = 0;
        for (std::int32_t v = 1; v < value; ++v) {
            while (at < N && text[at] != '\0')
                ++at;
            if (++at >= N)
                return nullptr;
        }
        return value >= 1 ? text.data() + at : nullptr;
    }
};

inline constexpr ChoiceSpellings kNoiseSpellings{kNoiseChoiceTexts};
inline constexpr ChoiceSpellings kOriginalAlphaSpellings{kOriginalAlphaChoiceTexts};
inline constexpr ChoiceSpellings kOverflowSpellings{kOverflowChoiceTexts};

// The popup values the render core gives meaning to are the ones the texts name.
static_assert(ChoiceValue(kNoiseChoiceTexts, "Uniform Random") == kUniformRandom);
static_assert(ChoiceValue(kNoiseChoiceTexts, "Squared Random") == kSquaredRandom);
static_assert(ChoiceValue(kNoiseChoiceTexts, "Uniform Animation") == kUniformAnimation);
static_assert(ChoiceValue(kNoiseChoiceTexts, "Squared Animation") == kSquaredAnimation);
static_assert(ChoiceValue(kOriginalAlphaChoiceTexts, "Edges") == kAlphaEdges);
static_assert(ChoiceValue(kOverflowChoiceTexts, "Wrap") == kOverflowWrap);

} // namespace speklor::frei0r
