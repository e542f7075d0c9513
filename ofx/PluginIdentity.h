// Who the plug-in is to a host: the identifier saved projects refer to, its version
// (the project's) and its labels.
#pragma once

#include "version/ProjectVersion.h"

namespace speklor::ofx {

inline constexpr char kPluginIdentifier[] = "org.speklor.Speklor";
inline constexpr unsigned kPluginVersionMajor = kProjectVersionMajor;
inline constexpr unsigned kPluginVersionMinor = kProjectVersionMinor;
inline constexpr char kPluginLabel[] = "Speklor";
inline constexpr char kPluginGrouping[] = "Speklor";
inline constexpr char kPluginDescription[] =
    "Pseudo-random noise in the alpha channel; colour passes through.";

} // namespace speklor::ofx
