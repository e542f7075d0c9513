#include "effect/MessageFormatCheck.h"

namespace speklor {

bool ConversionsSupplied(const char* format, int integers) noexcept {
    int used = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        if (*p == 'l')
            ++p;
        // Stops at a NUL right after "%" or "%l" too, before reading past it.
        if (*p != 'd' || ++used > integers)
            return false;
    }
    return true;
}

} // namespace speklor
