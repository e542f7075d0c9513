#include "effect/AboutHandler.h"

#include "effect/ModuleIdentity.h"
#include "effect/StringLookup.h"

namespace speklor {

// Without a global block there is no table to take the text from: nothing is written.
void AboutHandler(InData* in, OutData* out) noexcept {
    const char* text = LookUpString(in, StrAbout);
    if (text == nullptr) return;
    // "%ld" takes a 32-bit integer on the host's side.
    in->utils->formatMessage(out->message, text, kAboutMajorVersion, kAboutMinorVersion);
}

} // namespace speklor
