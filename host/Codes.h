// Command codes, result codes and flag bits exchanged with the host.
#pragma once

#include <cstdint>

namespace speklor {

// First argument of both entry points.
enum class HostCommand : std::uint32_t {
    About = 0,
    GlobalSetup = 1,
    GlobalSetdown = 3,
    ParamsSetup = 4,
    Render = 11,
    ControlChanged = 13,
    ControlsRefresh = 14,
};

// Highest command code that can have a handler; anything above is answered with success.
inline constexpr std::uint32_t kLastHostCommand = 14;

// Result of every command. Codes other than these come from host services and are
// handed back unchanged.
using ErrorCode = std::int32_t;
inline constexpr ErrorCode kNoError = 0;
inline constexpr ErrorCode kOutOfMemory = 4;
inline constexpr ErrorCode kSuiteFailure = 516;

// Bits of OutData::outFlags.
inline constexpr std::uint32_t kOutFlagShowMessage = 0x00000100;
inline constexpr std::uint32_t kOutFlagCommonCapability = 0x00000400;
inline constexpr std::uint32_t kOutFlagControlsUpdated = 0x00020000;
inline constexpr std::uint32_t kOutFlagLegacyCapability = 0x00200000;

// Bit of OutData::outFlags2.
inline constexpr std::uint32_t kOutFlag2Capability2 = 0x00000080;

// ParamDef::uiFlags value that shows a control disabled.
inline constexpr std::uint32_t kUiDisabled = 32;

// ParamDef::flags values.
inline constexpr std::uint32_t kParamFlagGroupStart = 32;
inline constexpr std::uint32_t kParamFlagNotifyOnChange = 64;

} // namespace speklor
