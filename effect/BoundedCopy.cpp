#include "effect/BoundedCopy.h"

#include <cstring>

namespace speklor {

void CopyBounded(const InData* in, char* destination, std::size_t capacity,
                 const char* text) noexcept {
    if (text == nullptr)
        text = "";
    // The host copies the whole text; one that would not fit goes through a local
    // copy cut to the destination's size.
    if (std::strlen(text) < capacity) {
        in->utils->copyString(destination, text);
        return;
    }
    char truncated[kMessageCapacity];
    const std::size_t kept = (capacity <= sizeof truncated ? capacity : sizeof truncated) - 1;
    std::memcpy(truncated, text, kept);
    truncated[kept] = '\0';
    in->utils->copyString(destination, truncated);
}

} // namespace speklor
