#include "effect/ContextualControls.h"

#include <cstring>

#include "effect/BoundedCopy.h"
#include "effect/ParamIndex.h"
#include "effect/StringLookup.h"
#include "effect/SuiteAccess.h"
#include "render/NoiseSettings.h"

namespace speklor {

// Without a global block there are no texts to name the control with: nothing is
// done, no suite is acquired. (The dispatcher has checked the list's entries.)
void UpdateContextualControls(InData* in, OutData* out, ParamDef** params) noexcept {
    if (GlobalBlock(in->globalData) == nullptr)
        return;

    const std::int32_t noise = params[kParamNoise]->u.popup.value;
    const std::uint8_t cycle =
        static_cast<std::uint8_t>(params[kParamCycleNoise]->u.checkbox.value & 0xFF);

    const char* acquireFailed = LookUpString(in, StrAcquireSuiteFailed);
    const void* suite = nullptr;
    const ErrorCode acquired =
        AcquireSuite(in, out, kParamUtilsSuiteName, kParamUtilsSuiteVersion, acquireFailed, &suite);
    if (suite != nullptr && acquired == kNoError) {
        const auto* paramUtils = static_cast<const ParamUtilsSuite*>(suite);
        ParamDef copy;

        std::memcpy(&copy, params[kParamSeedOrPhase], sizeof copy);
        const StringId name = IsStaticNoiseType(noise) ? StrRandomSeedName : StrNoisePhaseName;
        CopyBounded(in, copy.name, kParamNameSize, LookUpString(in, name));
        paramUtils->updateParamUi(in->effectRef, kParamSeedOrPhase, &copy); // result not examined

        std::memcpy(&copy, params[kParamCycleRevolutions], sizeof copy);
        copy.uiFlags = cycle == 0 ? kUiDisabled : 0;
        paramUtils->updateParamUi(in->effectRef, kParamCycleRevolutions, &copy);

        out->outFlags |= kOutFlagControlsUpdated;
    }
    // Released even after a failed acquire: every attempt is paired with a release, and
    // a host without suites hears of it through the release's own message.
    const char* releaseFailed = LookUpString(in, StrReleaseSuiteFailed);
    ReleaseSuite(in, out, kParamUtilsSuiteName, kParamUtilsSuiteVersion, releaseFailed);
}

} // namespace speklor
