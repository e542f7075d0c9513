// What one effect instance holds, kept by the host in the instance's
// kOfxPropInstanceData: the handles of its clips and parameters, looked up once at
// CreateInstance. Render only reads it, so a host may render one instance on many
// threads at once.
#pragma once

#include "ofx/Parameters.h"
#include "ofx/Suites.h"

namespace speklor::ofx {

struct Instance {
    OfxImageClipHandle source;
    OfxImageClipHandle output;
    ParamHandles params;
};

OfxStatus CreateInstance(const Suites& suites, OfxImageEffectHandle effect) noexcept;
OfxStatus DestroyInstance(const Suites& suites, OfxImageEffectHandle effect) noexcept;
// Null when the host holds none for `effect`.
const Instance* InstanceOf(const Suites& suites, OfxImageEffectHandle effect) noexcept;

} // namespace speklor::ofx
