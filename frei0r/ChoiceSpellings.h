// A choice as f0r_get_param_value hands it out: the control's text in lower case
// ("wrap back"), NUL-terminated, in storage that outlives the call.
#pragma once

#include <array>
#include <cstddef>

#include "controls/ChoiceNames.h"

namespace speklor::frei0r {

struct ChoiceSpelling {
    char text[24] = {};
};

template <std::size_t N>
constexpr std::array<ChoiceSpelling, N> LowerCase(const Choice (&choices)[N]) {
    std::array<ChoiceSpelling, N> spellings{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::string_view text = choices[i].text;
        if (text.size() >= sizeof spellings[i].text)
            throw "a choice text too long for its spelling"; // stops the compilation
        for (std::size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            spellings[i].text[k] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return spellings;
}

} // namespace speklor::frei0r
