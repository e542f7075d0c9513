// Whether a text may go to the host's formatMessage as its format. The host reads one
// argument per conversion, whatever was passed, so a translated text asking for more
// (or for a pointer, "%s") would have it read what is not there.
#pragma once

namespace speklor {

// True when every conversion in `format` is "%%", or "%d" / "%ld" (a 32-bit integer
// on the host's side) and there are at most `integers` of those. Anything else, a
// lone "%" at the end included, is false.
bool ConversionsSupplied(const char* format, int integers) noexcept;

} // namespace speklor
