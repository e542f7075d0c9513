/*
 * Ties the looked-up clip and parameter handles to the life of a host effect instance.
 * CreateInstance allocates the record and stores its address in the effect's property set,
 * InstanceOf reads it back, and DestroyInstance frees it. The host holds the only lasting pointer,
 * so creation must come first and no lookup may outlive destruction.
 */
#include "ofx/Instance.h"

#include <new>

#include "ofx/PropertyAccess.h"

namespace speklor::ofx {

namespace {

OfxPropertySetHandle EffectProperties(const Suites& s, OfxImageEffectHandle effect) noexcept {
    OfxPropertySetHandle props = nullptr;
    if (s.effect->getPropertySet(effect, &props) != kOfxStatOK)
        return nullptr;
    return props;
}

} // namespace

OfxStatus CreateInstance(const Suites& s, OfxImageEffectHandle effect) noexcept {
    const OfxPropertySetHandle props = EffectProperties(s, effect);
    if (props == nullptr)
        return kOfxStatErrBadHandle;
    // All handles are gathered in a local first, so the early returns up to the allocation have
    // nothing to free.
    Instance found{};
    if (s.effect->clipGetHandle(effect, kOfxImageEffectSimpleSourceClipName, &found.source,
                                nullptr) != kOfxStatOK ||
        s.effect->clipGetHandle(effect, kOfxImageEffectOutputClipName, &found.output, nullptr) !=
            kOfxStatOK)
        return kOfxStatFailed;
    OfxParamSetHandle params = nullptr;
    if (s.effect->getParamSet(effect, &params) != kOfxStatOK)
        return kOfxStatFailed;
    if (const OfxStatus status = FetchParamHandles(s, params, found.params); status != kOfxStatOK)
        return status;

    // A throwing new would end the process here, because the function is noexcept; nothrow turns a
    // shortage into a status.
    Instance* instance = new (std::nothrow) Instance(found);
    if (instance == nullptr)
        return kOfxStatErrMemory;
    if (const OfxStatus status =
            PropertyAccess(*s.property, props).setPointer(kOfxPropInstanceData, instance);
        status != kOfxStatOK) {
        // The host did not take the pointer, so nobody else could free the record.
        delete instance;
        return status;
    }
    return kOfxStatOK;
}

OfxStatus DestroyInstance(const Suites& s, OfxImageEffectHandle effect) noexcept {
    const OfxPropertySetHandle props = EffectProperties(s, effect);
    if (props == nullptr)
        return kOfxStatErrBadHandle;
    const PropertyAccess p(*s.property, props);
    delete static_cast<Instance*>(p.getPointer(kOfxPropInstanceData));
    // Cleared after the delete, so that a later InstanceOf gets null and not a dangling address.
    p.setPointer(kOfxPropInstanceData, nullptr);
    return kOfxStatOK;
}

const Instance* InstanceOf(const Suites& s, OfxImageEffectHandle effect) noexcept {
    const OfxPropertySetHandle props = EffectProperties(s, effect);
    if (props == nullptr)
        return nullptr;
    return static_cast<const Instance*>(
        PropertyAccess(*s.property, props).getPointer(kOfxPropInstanceData));
}

} // namespace speklor::ofx
