/*
 * Builds the texts that offer choices to users: lists and typed spellings.
 */
#include "controls/ChoiceNames.h"

#include <cctype>

namespace speklor {

std::string ChoiceAlternatives(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Index 0 is tested first, so a lone name gets no "or".
        list += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return list;
}

std::string TypedSpelling(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '_' || c == '-') {
            // Drops leading separators and merges runs: " Wrap _Back" gives "wrap-back".
            if (!out.empty() && out.back() != '-')
                out.push_back('-');
        } else {
            // tolower is undefined for a negative char, hence the unsigned cast.
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

} // namespace speklor
