// What the module declares about itself. The registration lists are generated from
// these same constants, so the files and the code cannot disagree.
#pragma once

#include <cstdint>

#include "host/Codes.h"
#include "version/ProjectVersion.h"

namespace speklor {

inline constexpr const char* kLegacyEntryName = "FilterMain";
inline constexpr const char* kCurrentEntryName = "main_new";

// The host's packed version word: major, minor, bug fix, stage (3: release), build.
constexpr std::uint32_t PackedVersion(int major, int minor, int bugFix) {
    return static_cast<std::uint32_t>(major) << 19 | static_cast<std::uint32_t>(minor) << 15 |
           static_cast<std::uint32_t>(bugFix) << 11 | 3u << 9;
}

// OutData::version written by GlobalSetup and the version property of both lists.
inline constexpr std::uint32_t kModuleVersion =
    PackedVersion(kProjectVersionMajor, kProjectVersionMinor, kProjectVersionPatch);

// Bits GlobalSetup ORs into outFlags / outFlags2, per registration.
inline constexpr std::uint32_t kCurrentGlobalFlags = kOutFlagCommonCapability;
inline constexpr std::uint32_t kLegacyGlobalFlags =
    kOutFlagCommonCapability | kOutFlagLegacyCapability;
inline constexpr std::uint32_t kGlobalFlags2 = kOutFlag2Capability2;

// The version shown by About: "v%ld.%ld" with these two numbers.
inline constexpr std::int32_t kAboutMajorVersion = kProjectVersionMajor;
inline constexpr std::int32_t kAboutMinorVersion = kProjectVersionMinor;

// Shown when set-up fails: not a table text, since the table may be what failed.
inline constexpr const char* kNotInitializedText = "Speklor could not be initialized.";

} // namespace speklor
