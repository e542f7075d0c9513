// Text from outside (file names, typed values, a host's strings) as it may be shown
// on one line of a terminal: nothing in it can move the cursor, change colours or
// start a new line, and nothing that is not text reaches the terminal as bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace speklor {

// `text` with valid UTF-8 unchanged, except the control characters: \n, \r and \t
// as such, other C0 controls and DEL as \xNN, C1 controls as \uNNNN; each byte that
// is not part of valid UTF-8 as \xNN. The result is valid UTF-8 without control
// characters, so escaping it again changes nothing.
std::string PrintableText(std::string_view text);

// The first `maxCharacters` characters of `text`, escaped as PrintableText escapes
// them, with "…" after when more followed. A character is a valid UTF-8 sequence or
// a byte that is none; the result is at most 6 * maxCharacters + 3 bytes long.
std::string PrintablePrefix(std::string_view text, std::size_t maxCharacters);

} // namespace speklor
