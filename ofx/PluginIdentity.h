// Who the plug-in is to a host: the identifier saved projects refer to, its version
// (the project's) and its labels.
#pragma once

#include <string_view>

#include "controltable/EffectSummary.h"
#include "version/ProjectVersion.h"

namespace speklor::ofx {

inline constexpr char kPluginIdentifier[] = "org.speklor.Speklor";
inline constexpr unsigned kPluginVersionMajor = kProjectVersionMajor;
inline constexpr unsigned kPluginVersionMinor = kProjectVersionMinor;
inline constexpr char kPluginLabel[] = "Speklor";
// Where compositors keep their noise and grain (Draw holds both in the open and the
// commercial node graphs alike): a user who wants noise in a matte looks there, not
// in a group of our name that holds nothing else.
inline constexpr char kPluginGrouping[] = "Draw";
// The icon, in the bundle's Contents/Resources, named by the identifier as hosts look
// for it (scripts/make-icon draws both from speklor's own render).
inline constexpr char kPluginIconSvg[] = "org.speklor.Speklor.svg";
inline constexpr char kPluginIconPng[] = "org.speklor.Speklor.png";
// The effect's one line (controltable/EffectSummary.h).
inline constexpr const char* kPluginDescription = kEffectSummary;

} // namespace speklor::ofx
