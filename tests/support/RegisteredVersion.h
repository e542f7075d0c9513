// The version word a host finds in both registration lists and in OutData::version:
// module 1.1.0 in the host's packing. Hosts have registered the effect under it, so
// it must not follow the project's releases. Written out here, once, rather than
// taken from the module's headers, so that a change there fails the tests.
#pragma once

#include <cstdint>

namespace speklor::test {

inline constexpr std::uint32_t kRegisteredVersion = 0x00088600;

} // namespace speklor::test
