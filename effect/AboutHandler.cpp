#include "effect/AboutHandler.h"

#include "effect/MessageFormatCheck.h"
#include "effect/ModuleIdentity.h"
#include "effect/StringLookup.h"

namespace speklor {

// Without a global block there is no table to take the text from: nothing is written.
// The same goes for a text that asks the host's formatter for more than the two
// integers passed, or for anything else: the host would read arguments never passed.
void AboutHandler(InData* in, OutData* out) noexcept {
    const char* text = LookUpString(in, StrAbout);
    if (text == nullptr || !ConversionsSupplied(text, 2))
        return;
    // "%ld" takes a 32-bit integer on the host's side.
    in->utils->formatMessage(out->message, text, kAboutMajorVersion, kAboutMinorVersion);
}

} // namespace speklor
