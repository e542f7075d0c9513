/*
 * Takes each call from the host, finds the action by its name and passes it to the function that
 * answers it. The suites are fetched anew on each call and handed down by reference, so they live
 * just as long as the action. Whatever Dispatch returns goes back to the host unchanged, and an
 * exception leaving it becomes a status.
 */
#include <cstring>
#include <new>

#include "ofx/Actions.h"
#include "ofx/Instance.h"

namespace speklor::ofx {

namespace {

// Compares contents, since the host's string need not share an address with the API's constant.
bool Is(const char* action, const char* name) noexcept {
    return std::strcmp(action, name) == 0;
}

OfxStatus Dispatch(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                   OfxPropertySetHandle outArgs) {
    if (action == nullptr)
        return kOfxStatErrBadHandle;
    const std::optional<Suites> suites = FetchSuites();
    // Load is where a host learns that it lacks what the plug-in needs; any later
    // action without the suites gets the same answer instead of a crash.
    if (!suites)
        return kOfxStatErrMissingHostFeature;
    const Suites& s = *suites;
    // The API passes the handle as const void*, while the suites want the mutable type. It means
    // an effect only for the actions below that use it; Load and Unload ignore it.
    auto* effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));

    if (Is(action, kOfxActionLoad) || Is(action, kOfxActionUnload))
        return kOfxStatOK;
    if (Is(action, kOfxImageEffectActionRender))
        return Render(s, effect, inArgs);
    if (Is(action, kOfxImageEffectActionGetRegionsOfInterest))
        return GetRegionsOfInterest(s, effect, inArgs, outArgs);
    if (Is(action, kOfxImageEffectActionGetRegionOfDefinition))
        return GetRegionOfDefinition(s, effect, inArgs, outArgs);
    if (Is(action, kOfxImageEffectActionGetClipPreferences))
        return GetClipPreferences(s, effect, outArgs);
    if (Is(action, kOfxImageEffectActionBeginSequenceRender) ||
        Is(action, kOfxImageEffectActionEndSequenceRender))
        return kOfxStatOK;
    if (Is(action, kOfxActionCreateInstance))
        return CreateInstance(s, effect);
    if (Is(action, kOfxActionDestroyInstance))
        return DestroyInstance(s, effect);
    if (Is(action, kOfxActionDescribe))
        return Describe(s, effect);
    if (Is(action, kOfxImageEffectActionDescribeInContext))
        return DescribeInContext(s, effect);
    return kOfxStatReplyDefault;
}

} // namespace

OfxStatus MainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                    OfxPropertySetHandle outArgs) noexcept {
    // The action functions are noexcept themselves and must turn their own failures into a status;
    // these handlers cover what is thrown in Dispatch outside them.
    try {
        return Dispatch(action, handle, inArgs, outArgs);
    } catch (const std::bad_alloc&) {
        return kOfxStatErrMemory;
    } catch (...) {
        return kOfxStatErrFatal;
    }
}

} // namespace speklor::ofx
