// The host's suites the plug-in calls, fetched from the kept host record for each
// action (a host answers the same pointers every time, so nothing is cached).
#pragma once

#include <optional>

#include "ofx/api/ImageEffect.h"
#include "ofx/api/Memory.h"
#include "ofx/api/Message.h"
#include "ofx/api/Parameters.h"
#include "ofx/api/Properties.h"

namespace speklor::ofx {

struct Suites {
    const OfxPropertySuiteV1* property;
    const OfxImageEffectSuiteV1* effect;
    const OfxParameterSuiteV1* parameter;
    const OfxMemorySuiteV1* memory;   // scratch alpha planes of 16-bit and float renders
    const OfxMessageSuiteV1* message; // optional: null when the host has none
};

// Empty when there is no host record or a required suite is missing.
std::optional<Suites> FetchSuites() noexcept;

// A line for the user about `effect` (may be null), when the host has a message suite.
void ReportError(const Suites& suites, const void* effect, const char* text) noexcept;

} // namespace speklor::ofx
