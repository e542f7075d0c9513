// The actions the plug-in answers, each with the suites fetched for it. Unknown
// actions get kOfxStatReplyDefault from the dispatch in MainEntry.cpp.
#pragma once

#include "ofx/Suites.h"

namespace speklor::ofx {

// The effect descriptor: contexts, depths, tiles and threads.
OfxStatus Describe(const Suites& suites, OfxImageEffectHandle descriptor) noexcept;
// Clips Source and Output, and the parameters.
OfxStatus DescribeInContext(const Suites& suites, OfxImageEffectHandle descriptor) noexcept;

// RGBA in and out, and the output premultiplied as the source is.
OfxStatus GetClipPreferences(const Suites& suites, OfxImageEffectHandle effect,
                             OfxPropertySetHandle outArgs) noexcept;
// The source's region of definition: the noise neither grows nor shrinks the frame.
OfxStatus GetRegionOfDefinition(const Suites& suites, OfxImageEffectHandle effect,
                                OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs) noexcept;
// Of the source, exactly the region being rendered: each pixel needs only itself.
OfxStatus GetRegionsOfInterest(const Suites& suites, OfxImageEffectHandle effect,
                               OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs) noexcept;

OfxStatus Render(const Suites& suites, OfxImageEffectHandle effect,
                 OfxPropertySetHandle inArgs) noexcept;

// The plug-in's main entry, with every exception stopped at the C boundary.
OfxStatus MainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                    OfxPropertySetHandle outArgs) noexcept;

} // namespace speklor::ofx
