// Fuzzes the registration reader on arbitrary bytes: a clean error or a result,
// never a crash, a read out of bounds or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "standin/RegistrationError.h"
#include "standin/RegistrationReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)speklor::standin::ReadRegistrations(std::span<const std::uint8_t>(data, size),
                                                  "fuzz input");
    } catch (const speklor::standin::RegistrationError&) {
        // Malformed files are expected; anything else escaping is a fault.
    }
    return 0;
}
