// A choice handed over as text, as every host without popups of its own does (frei0r,
// the command line): the control's own text for it, in any case, with spaces, dashes
// or underscores between the words ("Wrap Back", "wrap-back", "WRAP_BACK").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace speklor {

// One entry of a choice control: its text, and the value it stands for.
struct Choice {
    std::string_view text;
    std::int32_t value;
};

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

// The value of the choice that `typed` names, or 0 when it names none.
constexpr std::int32_t ChoiceValue(std::span<const Choice> choices,
                                   std::string_view typed) noexcept {
    for (const Choice& choice : choices)
        if (SameChoiceName(typed, choice.text))
            return choice.value;
    return 0;
}

// The choice whose value is `value`, or null.
constexpr const Choice* ChoiceOfValue(std::span<const Choice> choices,
                                      std::int32_t value) noexcept {
    for (const Choice& choice : choices)
        if (choice.value == value)
            return &choice;
    return nullptr;
}

// A choice's text as it is typed: lower case, one dash between words ("wrap-back").
std::string TypedSpelling(std::string_view text);

// "Clip, Wrap Back or Wrap": the names as a message offers them; one name alone.
std::string ChoiceAlternatives(const std::vector<std::string>& names);

} // namespace speklor
