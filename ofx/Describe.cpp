/*
 * Tells the host what the effect is before any instance exists. Describe fills in the descriptor's
 * own properties; DescribeInContext then defines the clips and passes the parameter set on to
 * DescribeParameters. The status of a single property write is not looked at here, so an action
 * fails only over a missing property set, clip or parameter set, or a failed definition. Nothing
 * is kept between the two calls.
 */
#include "ofx/Actions.h"
#include "ofx/Parameters.h"
#include "ofx/PluginIdentity.h"
#include "ofx/PropertyAccess.h"

namespace speklor::ofx {

OfxStatus Describe(const Suites& s, OfxImageEffectHandle descriptor) noexcept {
    OfxPropertySetHandle props = nullptr;
    if (s.effect->getPropertySet(descriptor, &props) != kOfxStatOK || props == nullptr)
        return kOfxStatErrBadHandle;
    const PropertyAccess p(*s.property, props);
    p.setString(kOfxPropLabel, kPluginLabel);
    p.setString(kOfxPropPluginDescription, kPluginDescription);
    p.setString(kOfxImageEffectPluginPropGrouping, kPluginGrouping);
    p.setString(kOfxPropIcon, kPluginIconSvg, 0);
    p.setString(kOfxPropIcon, kPluginIconPng, 1);
    // DescribeInContext is not told which context it describes, so both get the same clips and
    // parameters.
    p.setString(kOfxImageEffectPropSupportedContexts, kOfxImageEffectContextFilter, 0);
    p.setString(kOfxImageEffectPropSupportedContexts, kOfxImageEffectContextGeneral, 1);
    p.setString(kOfxImageEffectPropSupportedPixelDepths, kOfxBitDepthByte, 0);
    p.setString(kOfxImageEffectPropSupportedPixelDepths, kOfxBitDepthShort, 1);
    p.setString(kOfxImageEffectPropSupportedPixelDepths, kOfxBitDepthFloat, 2);
    // Any window of a frame, on any number of threads at once, at any scale: a
    // render reads nothing but its own arguments, images and parameter values.
    p.setInt(kOfxImageEffectPropSupportsTiles, 1);
    p.setInt(kOfxImageEffectPropSupportsMultiResolution, 1);
    p.setString(kOfxImageEffectPluginRenderThreadSafety, kOfxImageEffectRenderFullySafe);
    p.setInt(kOfxImageEffectPluginPropHostFrameThreading, 1);
    // Source and output share one bit depth, and no frame but the one at the render time is asked
    // for.
    p.setInt(kOfxImageEffectPropTemporalClipAccess, 0);
    p.setInt(kOfxImageEffectPropSupportsMultipleClipDepths, 0);
    return kOfxStatOK;
}

OfxStatus DescribeInContext(const Suites& s, OfxImageEffectHandle descriptor) noexcept {
    for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
        OfxPropertySetHandle clip = nullptr;
        if (const OfxStatus status = s.effect->clipDefine(descriptor, name, &clip);
            status != kOfxStatOK)
            return status;
        if (clip == nullptr)
            return kOfxStatErrBadHandle;
        const PropertyAccess p(*s.property, clip);
        // With RGBA alone, a pixel is 4, 8 or 16 bytes at the three depths, which is what
        // ImagePixels::pixelBytes allows.
        p.setString(kOfxImageEffectPropSupportedComponents, kOfxImageComponentRGBA);
        p.setInt(kOfxImageEffectPropSupportsTiles, 1);
    }
    OfxParamSetHandle params = nullptr;
    if (s.effect->getParamSet(descriptor, &params) != kOfxStatOK)
        return kOfxStatErrBadHandle;
    return DescribeParameters(s, params);
}

} // namespace speklor::ofx
