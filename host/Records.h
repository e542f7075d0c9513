// The records the host hands the module on every call, in the host's binary layout
// (64-bit, little-endian). Spans the module never touches are kept as opaque bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/Codes.h"
#include "host/LayerImage.h"
#include "host/ParamDef.h"
#include "host/Services.h"

namespace speklor {

// Reached through InData::utils. The hostSlots spans are gaps that put each used pointer at its
// offset: fillImage at 72, plus its 8 bytes, plus 80 of gap gives newHandle at 160. Changing one
// span moves every member after it.
struct UtilityTable {
    std::uint8_t hostSlots0[64];
    CopyImageFn copyImage; // 64
    FillImageFn fillImage; // 72
    std::uint8_t hostSlots1[80];
    NewHandleFn newHandle; // 160
    std::uint8_t hostSlots2[16];
    DisposeHandleFn disposeHandle; // 184
    std::uint8_t hostSlots3[136];
    FormatMessageFn formatMessage; // 328
    CopyStringFn copyString;       // 336
    std::uint8_t hostSlots4[8];
};

// With 4-byte pointers fillImage would land at 68, so a 32-bit build stops here instead of calling
// through the wrong slots.
static_assert(offsetof(UtilityTable, copyImage) == 64);
static_assert(offsetof(UtilityTable, fillImage) == 72);
static_assert(offsetof(UtilityTable, newHandle) == 160);
static_assert(offsetof(UtilityTable, disposeHandle) == 184);
static_assert(offsetof(UtilityTable, formatMessage) == 328);
static_assert(offsetof(UtilityTable, copyString) == 336);
static_assert(sizeof(UtilityTable) == 352);

// A suite is released by the name and version it was acquired with, not by its pointer, so both
// must still be known at release.
struct SuiteAccess {
    AcquireByNameFn acquireByName; // 0
    ReleaseByNameFn releaseByName; // 8
};

static_assert(offsetof(SuiteAccess, acquireByName) == 0);
static_assert(offsetof(SuiteAccess, releaseByName) == 8);
static_assert(sizeof(SuiteAccess) == 16);

// The "PF Param Utils Suite" as far as the module uses it.
inline constexpr const char* kParamUtilsSuiteName = "PF Param Utils Suite";
inline constexpr std::int32_t kParamUtilsSuiteVersion = 3;

// Declares no more than the first slot, so its size says nothing about the suite's real extent.
// Use it through the pointer acquireByName gives, not as a copy.
struct ParamUtilsSuite {
    UpdateParamUiFn updateParamUi; // slot 0
};

static_assert(offsetof(ParamUtilsSuite, updateParamUi) == 0);

// The module's handle is read here at 312 but handed back through OutData at 40; the two records
// are equally large yet laid out differently.
struct InData {
    std::uint8_t host0[16];
    AddParamFn addParam; // 16
    std::uint8_t host1[72];
    RegisterStringsFn registerStrings; // 96
    GetStringFn getString;             // 104
    ReleaseStringsFn releaseStrings;   // 112
    std::uint8_t host2[56];
    const UtilityTable* utils; // 176
    EffectRef effectRef;       // 184
    std::uint8_t host3[120];
    Handle globalData; // 312
    std::uint8_t host4[64];
    const SuiteAccess* suites; // 384, may be null
    std::uint8_t host5[16];
};

static_assert(offsetof(InData, addParam) == 16);
static_assert(offsetof(InData, registerStrings) == 96);
static_assert(offsetof(InData, getString) == 104);
static_assert(offsetof(InData, releaseStrings) == 112);
static_assert(offsetof(InData, utils) == 176);
static_assert(offsetof(InData, effectRef) == 184);
static_assert(offsetof(InData, globalData) == 312);
static_assert(offsetof(InData, suites) == 384);
static_assert(sizeof(InData) == 408);

// Neither formatMessage nor copyString is given a buffer size, so the caller must keep the text
// within 299 characters and a NUL. One byte more would overwrite outFlags2.
inline constexpr std::size_t kMessageCapacity = 300; // from offset 100 up to 400

// The gaps work as in InData: paramCount ends at 52, and 44 more bytes bring outFlags to 96. The
// last 4 bytes fill the record up to 408, a multiple of the 8-byte handle alignment.
struct OutData {
    std::uint32_t version; // 0
    std::uint8_t host0[36];
    Handle globalData;       // 40
    std::int32_t paramCount; // 48
    std::uint8_t host1[44];
    std::uint32_t outFlags;         // 96
    char message[kMessageCapacity]; // 100
    std::uint32_t outFlags2;        // 400
    std::uint8_t host2[4];
};

static_assert(offsetof(OutData, version) == 0);
static_assert(offsetof(OutData, globalData) == 40);
static_assert(offsetof(OutData, paramCount) == 48);
static_assert(offsetof(OutData, outFlags) == 96);
static_assert(offsetof(OutData, message) == 100);
static_assert(offsetof(OutData, outFlags2) == 400);
static_assert(sizeof(OutData) == 408);

// Both exported entry points have this signature. The sixth argument is the host's
// and is never read.
extern "C" {
using EntryPointFn = ErrorCode (*)(std::uint32_t command, InData* in, OutData* out,
                                   ParamDef** params, LayerImage* output, void* extra);
}

} // namespace speklor
