/*
 * Expands a message format into a fixed buffer in one pass, dropping text that does not fit and
 * still ending it with a NUL.
 */
#include "standin/MessageFormat.h"

#include <cstdio>
#include <cstring>

namespace speklor::standin {

std::size_t FormatHostMessage(char* buffer, std::size_t capacity, const char* format,
                              std::va_list args) {
    if (buffer == nullptr || capacity == 0)
        return 0;
    std::size_t length = 0;
    auto put = [&](char c) {
        // One byte is kept for the NUL: capacity 4 turns "abcdef" into "abc", length 3.
        if (length + 1 < capacity)
            buffer[length++] = c;
    };
    if (format != nullptr) {
        for (const char* p = format; *p != '\0'; ++p) {
            if (*p != '%') {
                put(*p);
                continue;
            }
            if (p[1] == '%') {
                put('%');
                ++p;
            } else if (p[1] == 'd' || (p[1] == 'l' && p[2] == 'd')) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%d", va_arg(args, int));
                for (const char* d = digits; *d != '\0'; ++d)
                    put(*d);
                p += (p[1] == 'l') ? 2 : 1;
            } else {
                // Takes no argument; the next pass copies the letter, so "%s" stays "%s".
                put('%'); // unknown conversion: shown as written
            }
        }
    }
    buffer[length] = '\0';
    return length;
}

} // namespace speklor::standin
