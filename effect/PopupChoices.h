// A choice control as the module registers it: its choices joined into one popup
// text, with a divider for each value no choice takes ("Uniform Random|Squared
// Random|(-|Uniform Animation|Squared Animation"), built at compile time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "controls/ChoiceNames.h"
#include "host/PopupText.h"

namespace speklor {

// Entries of the popup, dividers included: the last choice's value.
constexpr std::int16_t PopupChoiceCount(std::span<const Choice> choices) {
    return static_cast<std::int16_t>(choices.back().value);
}

// The popup text's length, its NUL included.
constexpr std::size_t PopupTextSize(std::span<const Choice> choices) {
    std::size_t size = 0;
    std::int32_t value = 1;
    for (const Choice& choice : choices) {
        for (; value < choice.value; ++value)
            size += kPopupDivider.size() + 1;
        size += choice.text.size() + 1;
        ++value;
    }
    return size;
}

template <std::size_t Size> struct PopupText {
    char text[Size] = {};
};

// `kChoices` in value order, from 1.
template <const auto& kChoices> constexpr auto MakePopupText() {
    PopupText<PopupTextSize(kChoices)> popup;
    std::size_t at = 0;
    const auto append = [&](std::string_view entry) {
        if (at != 0)
            popup.text[at++] = kPopupSeparator;
        for (char c : entry)
            popup.text[at++] = c;
    };
    std::int32_t value = 1;
    for (const Choice& choice : kChoices) {
        for (; value < choice.value; ++value)
            append(kPopupDivider);
        append(choice.text);
        ++value;
    }
    return popup;
}

} // namespace speklor
