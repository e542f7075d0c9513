// What the module declares about itself. The registration lists are generated from
// these same constants, so the files and the code cannot disagree.
#pragma once

#include <cstdint>

#include "host/Codes.h"

namespace speklor {

inline constexpr const char* kLegacyEntryName = "FilterMain";
inline constexpr const char* kCurrentEntryName = "main_new";

// The host's packed version word: major, minor, bug fix, stage (3: release), build.
constexpr std::uint32_t PackedVersion(int major, int minor, int bugFix) {
    return static_cast<std::uint32_t>(major) << 19 | static_cast<std::uint32_t>(minor) << 15 |
           static_cast<std::uint32_t>(bugFix) << 11 | 3u << 9;
}

// The module's own version. It is what hosts have registered the effect under, so it
// changes only with what the module does, never with a release of the project: a fix
// to the command-line program or the frei0r filter leaves it alone.
inline constexpr int kModuleVersionMajor = 1;
inline constexpr int kModuleVersionMinor = 1;
inline constexpr int kModuleVersionBugFix = 0;

// OutData::version written by GlobalSetup and the version property of both lists.
inline constexpr std::uint32_t kModuleVersion =
    PackedVersion(kModuleVersionMajor, kModuleVersionMinor, kModuleVersionBugFix);

// Bits GlobalSetup ORs into outFlags / outFlags2, per registration.
inline constexpr std::uint32_t kCurrentGlobalFlags = kOutFlagCommonCapability;
inline constexpr std::uint32_t kLegacyGlobalFlags =
    kOutFlagCommonCapability | kOutFlagLegacyCapability;
inline constexpr std::uint32_t kGlobalFlags2 = kOutFlag2Capability2;

// The version shown by About: "v%ld.%ld" with these two numbers.
inline constexpr std::int32_t kAboutMajorVersion = kModuleVersionMajor;
inline constexpr std::int32_t kAboutMinorVersion = kModuleVersionMinor;

// Shown when set-up fails: not a table text, since the table may be what failed.
inline constexpr const char* kNotInitializedText = "Speklor could not be initialized.";

} // namespace speklor
