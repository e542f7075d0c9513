#include "effect/GlobalSetup.h"

#include "effect/BoundedCopy.h"
#include "effect/GlobalData.h"
#include "effect/ModuleIdentity.h"
#include "effect/StringLookup.h"
#include "effect/StringTable.h"

namespace speklor {

ErrorCode GlobalSetupHandler(InData* in, OutData* out, bool legacy) noexcept {
    StringTableRef tableRef = ModuleStringTable();
    ErrorCode result = in->registerStrings(&tableRef, kStringTableVersion);
    Handle handle = nullptr;
    if (result == kNoError) {
        handle = in->utils->newHandle(sizeof(GlobalData));
        // A handle without a block is no allocation either; give it back.
        if (handle != nullptr && *handle == nullptr) {
            in->utils->disposeHandle(handle);
            handle = nullptr;
        }
        if (handle == nullptr)
            result = kOutOfMemory;
    }
    if (result == kNoError) {
        static_cast<GlobalData*>(*handle)->stringTableRef = tableRef;
        out->globalData = handle;
        in->globalData = handle;
        out->outFlags |= legacy ? kLegacyGlobalFlags : kCurrentGlobalFlags;
        out->outFlags2 |= kGlobalFlags2;
        out->version = kModuleVersion;
        return kNoError;
    }
    // A failed registration may still have left a reference to give back, unless
    // the host nulled it.
    if (tableRef != nullptr)
        in->releaseStrings(&tableRef);
    out->outFlags |= kOutFlagShowMessage;
    CopyBounded(in, out->message, kMessageCapacity, kNotInitializedText);
    return result;
}

// With no global handle or no block behind it (set-up never succeeded, or set-down
// already ran) there is no table to release; the handle fields still end up null.
void GlobalSetdownHandler(InData* in, OutData* out) noexcept {
    if (GlobalData* block = GlobalBlock(in->globalData)) {
        StringTableRef reference = block->stringTableRef;
        in->releaseStrings(&reference);
        if (GlobalData* outBlock = GlobalBlock(out->globalData))
            outBlock->stringTableRef = nullptr;
    }
    if (in->globalData != nullptr)
        in->utils->disposeHandle(in->globalData);
    out->globalData = nullptr;
    in->globalData = nullptr;
}

} // namespace speklor
