// What the module declares about itself. The registration lists are generated from
// these same constants, so the files and the code cannot disagree.
#pragma once

#include <cstdint>

#include "host/Codes.h"

namespace speklor {

inline constexpr const char* kLegacyEntryName = "FilterMain";
inline constexpr const char* kCurrentEntryName = "main_new";

// OutData::version written by GlobalSetup and the version property of both lists.
inline constexpr std::uint32_t kModuleVersion = 0x00088600;

// Bits GlobalSetup ORs into outFlags / outFlags2, per registration.
inline constexpr std::uint32_t kCurrentGlobalFlags = kOutFlagCommonCapability;
inline constexpr std::uint32_t kLegacyGlobalFlags =
    kOutFlagCommonCapability | kOutFlagLegacyCapability;
inline constexpr std::uint32_t kGlobalFlags2 = kOutFlag2Capability2;

// The version shown by About: "v%ld.%ld" with these two numbers.
inline constexpr std::int32_t kAboutMajorVersion = 1;
inline constexpr std::int32_t kAboutMinorVersion = 1;

} // namespace speklor
