/*
 * Joins names into one phrase, empty for an empty list.
 */
#include "controls/ChoiceNames.h"

namespace speklor {

std::string ChoiceAlternatives(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Testing for index 0 first keeps a lone name from getting " or ".
        list += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return list;
}

} // namespace speklor
