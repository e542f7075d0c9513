#include <cstddef>

#include "ofx/Actions.h"
#include "ofx/Instance.h"
#include "ofx/PropertyAccess.h"

namespace speklor::ofx {

namespace {

// A per-clip argument's name, joined at compile time.
template <std::size_t A, std::size_t B> struct ClipArgument {
    // Both array sizes count a terminating NUL and only one is kept: "ab" (A = 3) and "cd" (B = 3)
    // need 3 + 3 - 1 = 5 chars.
    char text[A + B - 1]{};
    constexpr ClipArgument(const char (&prefix)[A], const char (&clip)[B]) {
        // Stops before the prefix's NUL; the clip's name then starts at A - 1, over that place,
        // and brings its own NUL along.
        for (std::size_t i = 0; i + 1 < A; ++i)
            text[i] = prefix[i];
        for (std::size_t i = 0; i < B; ++i)
            text[A - 1 + i] = clip[i];
    }
};

constexpr ClipArgument kSourceComponents{kClipComponentsPrefix,
                                         kOfxImageEffectSimpleSourceClipName};
constexpr ClipArgument kOutputComponents{kClipComponentsPrefix, kOfxImageEffectOutputClipName};
constexpr ClipArgument kSourceRegionOfInterest{kClipRegionOfInterestPrefix,
                                               kOfxImageEffectSimpleSourceClipName};

} // namespace

OfxStatus GetClipPreferences(const Suites& s, OfxImageEffectHandle effect,
                             OfxPropertySetHandle outArgs) noexcept {
    const Instance* instance = InstanceOf(s, effect);
    if (instance == nullptr)
        return kOfxStatErrBadHandle;
    const PropertyAccess out(*s.property, outArgs);
    out.setString(kSourceComponents.text, kOfxImageComponentRGBA);
    out.setString(kOutputComponents.text, kOfxImageComponentRGBA);
    // The output is premultiplied exactly when the source is: its colour is scaled with
    // the new alpha, or kept as the user chose. An opaque source is opaque no more once
    // the noise reaches its alpha, and its colour passes through: straight colour.
    OfxPropertySetHandle clip = nullptr;
    if (s.effect->clipGetPropertySet(instance->source, &clip) == kOfxStatOK && clip != nullptr) {
        const std::string_view state =
            PropertyAccess(*s.property, clip).getString(kOfxImageEffectPropPreMultiplication);
        // (A string from the property suite ends in a NUL.)
        if (state == kOfxImageOpaque)
            out.setString(kOfxImageEffectPropPreMultiplication, kOfxImageUnPreMultiplied);
        else if (!state.empty())
            out.setString(kOfxImageEffectPropPreMultiplication, state.data());
    }
    return kOfxStatOK;
}

OfxStatus GetRegionOfDefinition(const Suites& s, OfxImageEffectHandle effect,
                                OfxPropertySetHandle inArgs,
                                OfxPropertySetHandle outArgs) noexcept {
    const Instance* instance = InstanceOf(s, effect);
    if (instance == nullptr)
        return kOfxStatErrBadHandle;
    const double time = PropertyAccess(*s.property, inArgs).getDouble(kOfxPropTime, 0.0);
    OfxRectD rod{};
    // The region is passed on as the doubles the host gave, with no rounding or margin. A source
    // without a region fails the action, as there is nothing else to derive one from.
    if (s.effect->clipGetRegionOfDefinition(instance->source, time, &rod) != kOfxStatOK)
        return kOfxStatFailed;
    const double values[4] = {rod.x1, rod.y1, rod.x2, rod.y2};
    return PropertyAccess(*s.property, outArgs)
        .setDoubles(kOfxImageEffectPropRegionOfDefinition, 4, values);
}

OfxStatus GetRegionsOfInterest(const Suites& s, OfxImageEffectHandle, OfxPropertySetHandle inArgs,
                               OfxPropertySetHandle outArgs) noexcept {
    double region[4] = {};
    // The region is fetched as a whole or the action fails, so the zeros above never reach the
    // host as a request.
    if (!PropertyAccess(*s.property, inArgs)
             .getDoubles(kOfxImageEffectPropRegionOfInterest, 4, region))
        return kOfxStatFailed;
    return PropertyAccess(*s.property, outArgs).setDoubles(kSourceRegionOfInterest.text, 4, region);
}

} // namespace speklor::ofx
