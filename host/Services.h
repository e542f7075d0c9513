// Signatures of the host services the module calls, as the host defines them.
#pragma once

#include <cstdint>

#include "host/Codes.h"
#include "host/LayerImage.h"
#include "host/ParamDef.h"

namespace speklor {

struct EffectInstance;             // the host's, never looked into
using EffectRef = EffectInstance*; // 64-bit opaque instance reference
using Handle = void**;             // pointer to a host-owned pointer to a block
using StringTableRef = void*;      // the host's reference to a registered table

// Index argument of addParam that appends after the controls already declared.
inline constexpr std::int32_t kAppendParam = -1;
// Version handed to registerStrings with the table.
inline constexpr std::int32_t kStringTableVersion = 0x1051;

extern "C" {
using AddParamFn = ErrorCode (*)(EffectRef effect, std::int32_t index, const ParamDef* def);
using RegisterStringsFn = ErrorCode (*)(StringTableRef* tableRef, std::int32_t version);
using GetStringFn = const char* (*)(StringTableRef table, std::int32_t id, std::int32_t reserved1,
                                    std::int32_t reserved2);
using ReleaseStringsFn = ErrorCode (*)(StringTableRef* tableRef);

using CopyImageFn = ErrorCode (*)(EffectRef effect, const LayerImage* source,
                                  LayerImage* destination, const void* sourceRect,
                                  const void* destinationRect);
using FillImageFn = ErrorCode (*)(EffectRef effect, const void* colour, const void* rect,
                                  LayerImage* destination);
using NewHandleFn = Handle (*)(std::uint64_t size);
using DisposeHandleFn = ErrorCode (*)(Handle handle);
// printf-style; "%ld" takes a 32-bit integer on every platform.
using FormatMessageFn = ErrorCode (*)(char* buffer, const char* format, ...);
using CopyStringFn = ErrorCode (*)(char* destination, const char* source);

using AcquireByNameFn = ErrorCode (*)(const char* name, std::int32_t version, const void** suite);
using ReleaseByNameFn = ErrorCode (*)(const char* name, std::int32_t version);

// Slot 0 of the "PF Param Utils Suite", version 3.
using UpdateParamUiFn = ErrorCode (*)(EffectRef effect, std::int32_t index, const ParamDef* def);
}

} // namespace speklor
