/*
 * Builds the table of host functions that the actions work with. FetchSuites starts from the kept
 * host record, so that must be in place first, and yields either a table whose required suites are
 * all present or nothing. ReportError then needs no more than the optional message suite.
 */
#include "ofx/Suites.h"

#include "ofx/HostConnection.h"

namespace speklor::ofx {

namespace {

// The cast is unchecked: Suite must be the struct that belongs to this name and version.
template <class Suite>
const Suite* Fetch(const OfxHost& host, const char* name, int version) noexcept {
    return static_cast<const Suite*>(host.fetchSuite(host.host, name, version));
}

} // namespace

std::optional<Suites> FetchSuites() noexcept {
    const OfxHost* host = KeptHost();
    if (host == nullptr || host->fetchSuite == nullptr)
        return std::nullopt;
    Suites s{};
    s.property = Fetch<OfxPropertySuiteV1>(*host, kOfxPropertySuite, kOfxPropertySuiteVersion);
    s.effect =
        Fetch<OfxImageEffectSuiteV1>(*host, kOfxImageEffectSuite, kOfxImageEffectSuiteVersion);
    s.parameter = Fetch<OfxParameterSuiteV1>(*host, kOfxParameterSuite, kOfxParameterSuiteVersion);
    s.memory = Fetch<OfxMemorySuiteV1>(*host, kOfxMemorySuite, kOfxMemorySuiteVersion);
    s.message = Fetch<OfxMessageSuiteV1>(*host, kOfxMessageSuite, kOfxMessageSuiteVersion);
    // The message suite is left out of this test; ReportError checks it at each use.
    if (s.property == nullptr || s.effect == nullptr || s.parameter == nullptr ||
        s.memory == nullptr)
        return std::nullopt;
    return s;
}

void ReportError(const Suites& suites, const void* effect, const char* text) noexcept {
    // The text goes in as an argument to "%s", so a percent sign in it is printed and not read as
    // a format.
    if (suites.message != nullptr && suites.message->message != nullptr)
        suites.message->message(const_cast<void*>(effect), kOfxMessageError, nullptr, "%s", text);
}

} // namespace speklor::ofx
