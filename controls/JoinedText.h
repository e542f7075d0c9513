// Two texts joined at compile time into one NUL-terminated array, for an adapter that
// must hand a host a C string made of a shared text and its own (a string-table key
// and a control's name, a control's help and what a host adds to it). Made in a
// constant expression, a Size too small for both and the NUL stops the compilation.
#pragma once

#include <cstddef>
#include <string_view>

namespace speklor {

template <std::size_t Size> struct JoinedText {
    char text[Size] = {};

    constexpr JoinedText(std::string_view first, std::string_view second) {
        std::size_t at = 0;
        for (char c : first)
            text[at++] = c;
        for (char c : second)
            text[at++] = c;
    }
};

} // namespace speklor
