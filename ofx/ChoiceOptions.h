// A choice parameter's options from the module's "|"-separated choice texts. OpenFX
// choices count from 0 and know no dividers, so the Noise list's divider is left out
// and the option index maps to the module's value around it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/ControlValues.h"

namespace speklor::ofx {

struct ChoiceOption {
    std::string text;
    std::int32_t value; // the module's value, from 1
};

inline std::vector<ChoiceOption> ChoiceOptions(std::string_view texts) {
    std::vector<ChoiceOption> options;
    std::int32_t value = 1;
    for (std::size_t begin = 0;; ++value) {
        const std::size_t end = texts.find('|', begin);
        const std::string_view entry =
            texts.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (entry != kChoiceDivider)
            options.push_back({std::string(entry), value});
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
    }
    return options;
}

// The module's value of option `index`, or 0 for an index past the options.
inline std::int32_t ValueOfOption(std::string_view texts, int index) {
    const std::vector<ChoiceOption> options = ChoiceOptions(texts);
    return index >= 0 && static_cast<std::size_t>(index) < options.size() ? options[index].value
                                                                          : 0;
}

// The option index of the module's `value`, or -1.
inline int OptionOfValue(std::string_view texts, std::int32_t value) {
    const std::vector<ChoiceOption> options = ChoiceOptions(texts);
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].value == value)
            return static_cast<int>(i);
    return -1;
}

} // namespace speklor::ofx
