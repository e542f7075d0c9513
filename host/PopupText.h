// How a popup's choices reach the host: one text, the entries separated by '|', in
// the order of their values (from 1). An entry "(-" draws a divider: it takes a value
// but is no choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace speklor {

inline constexpr char kPopupSeparator = '|';
inline constexpr std::string_view kPopupDivider = "(-";

// Entries in `text`, dividers included: what a popup declares as its count.
constexpr std::int32_t PopupEntryCount(std::string_view text) noexcept {
    std::int32_t count = 1;
    for (char c : text)
        if (c == kPopupSeparator)
            ++count;
    return count;
}

// Entry `value` (from 1) of `text`, or empty past the end. (An index walk rather than
// string_view::find, which GCC cannot run at compile time under AddressSanitizer.)
constexpr std::string_view PopupEntry(std::string_view text, std::int32_t value) noexcept {
    std::size_t begin = 0;
    for (std::int32_t v = 1; begin <= text.size(); ++v) {
        std::size_t end = begin;
        while (end < text.size() && text[end] != kPopupSeparator)
            ++end;
        if (v == value)
            return text.substr(begin, end - begin);
        begin = end + 1;
    }
    return {};
}

} // namespace speklor
