/*
 * Finds a text through the global handle; set-down and parameter set-up share its null test, so a
 * missing block counts as a missing handle.
 */
#include "effect/StringLookup.h"

namespace speklor {

GlobalData* GlobalBlock(Handle handle) noexcept {
    if (handle == nullptr || *handle == nullptr)
        return nullptr;
    return static_cast<GlobalData*>(*handle);
}

const char* LookUpString(const InData* in, StringId id) noexcept {
    const GlobalData* block = GlobalBlock(in->globalData);
    if (block == nullptr)
        return nullptr;
    return in->getString(block->stringTableRef, id, 0, 0);
}

} // namespace speklor
