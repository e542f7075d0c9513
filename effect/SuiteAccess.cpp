/*
 * Acquires and releases host suites by name, and sends each failure through Fail, which leaves a
 * text in the out record for the host to show and gives the caller one error code to pass on.
 */
#include "effect/SuiteAccess.h"

#include "effect/BoundedCopy.h"

namespace speklor {

namespace {

// Stands in when the caller's message is null, which is what LookUpString returns without a global
// block.
constexpr const char* kAcquireFallbackText = "Not able to acquire KDFX Suite.";
constexpr const char* kReleaseFallbackText = "Not able to release KDFX Suite.";

// copyString, not formatMessage: a "%" in the text arrives as it stands.
ErrorCode Fail(InData* in, OutData* out, const char* message, const char* fallback) noexcept {
    // ORed in, so flags already set in the record survive.
    out->outFlags |= kOutFlagShowMessage;
    CopyBounded(in, out->message, kMessageCapacity, message != nullptr ? message : fallback);
    return kSuiteFailure;
}

} // namespace

ErrorCode AcquireSuite(InData* in, OutData* out, const char* name, std::int32_t version,
                       const char* message, const void** suite) noexcept {
    if (in->suites == nullptr)
        return Fail(in, out, message, kAcquireFallbackText);
    // Its result says nothing the suite pointer does not.
    in->suites->acquireByName(name, version, suite);
    // The pointer alone decides, which is why it must be null on entry: a leftover value would
    // pass for success.
    if (*suite != nullptr)
        return kNoError;
    return Fail(in, out, message, kAcquireFallbackText);
}

ErrorCode ReleaseSuite(InData* in, OutData* out, const char* name, std::int32_t version,
                       const char* message) noexcept {
    if (in->suites == nullptr)
        return Fail(in, out, message, kReleaseFallbackText);
    in->suites->releaseByName(name, version);
    return kNoError;
}

} // namespace speklor
