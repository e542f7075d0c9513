// The host's printf-style message formatting: "%ld" takes a 32-bit integer on every
// platform (so it is read as int, never as long), "%d" the same, "%%" a percent sign.
// Anything else is copied as it stands.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace speklor::standin {

// Writes at most `capacity` bytes, NUL included; returns the length written.
std::size_t FormatHostMessage(char* buffer, std::size_t capacity, const char* format,
                              std::va_list args);

} // namespace speklor::standin
