// The stand-in host's services: what a real host offers the module through InData,
// the utility table and named suites, with every call recorded and faults that a test
// can switch on. One Host may serve several effect instances and many threads.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "host/Records.h"
#include "standin/CallLog.h"
#include "standin/HandleStore.h"
#include "standin/HostFaults.h"
#include "standin/StringRegistry.h"

namespace speklor::standin {

// Result of a service call the host refuses: unknown reference or handle, a call
// outside a command, an index it does not support.
inline constexpr ErrorCode kHostRejected = 7;
// Result of a string registration whose table is malformed.
inline constexpr ErrorCode kBadStringTable = 8;
// Result of acquireByName for a suite the host does not offer.
inline constexpr ErrorCode kUnknownSuite = 9;

class Host {
  public:
    explicit Host(HostFaults faults = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Switch faults only between commands.
    HostFaults& faults() noexcept { return faults_; }
    const HostFaults& faults() const noexcept { return faults_; }

    // Service slots, utility table and suite access of an InData as this host
    // hands it with every command; the caller has zeroed it.
    void fillServices(InData& in) const noexcept;

    std::vector<ServiceCall> calls() const { return log_.all(); }
    std::vector<ServiceCall> calls(std::string_view service) const { return log_.of(service); }
    void clearCalls() { log_.clear(); }

    const StringRegistry& strings() const noexcept { return strings_; }
    const HandleStore& handles() const noexcept { return handles_; }
    // Acquisitions of `suite` not yet released.
    int suitesHeld(std::string_view suite) const;

    // The services, run with this host current (see CommandScope).
    ErrorCode addParam(EffectRef effect, std::int32_t index, const ParamDef* def);
    ErrorCode registerStrings(StringTableRef* tableRef, std::int32_t version);
    const char* getString(StringTableRef table, std::int32_t id, std::int32_t reserved1,
                          std::int32_t reserved2);
    ErrorCode releaseStrings(StringTableRef* tableRef);
    ErrorCode copyImage(EffectRef effect, const LayerImage* source, LayerImage* destination,
                        const void* sourceRect, const void* destinationRect);
    ErrorCode fillImage(EffectRef effect, const void* colour, const void* rect,
                        LayerImage* destination);
    Handle newHandle(std::uint64_t size);
    ErrorCode disposeHandle(Handle handle);
    ErrorCode formatMessage(char* buffer, const char* format, std::va_list args);
    ErrorCode copyString(char* destination, const char* source);
    ErrorCode acquireByName(const char* name, std::int32_t version, const void** suite);
    ErrorCode releaseByName(const char* name, std::int32_t version);
    ErrorCode updateParamUi(EffectRef effect, std::int32_t index, const ParamDef* def);

  private:
    void record(ServiceCall call);
    ErrorCode record(ServiceCall call, ErrorCode result);

    HostFaults faults_;
    CallLog log_;
    StringRegistry strings_;
    HandleStore handles_;
    UtilityTable utilities_{};
    SuiteAccess suiteAccess_{};
    ParamUtilsSuite paramUtils_{};
    std::atomic<int> addParamCalls_{0};
    mutable std::mutex suitesMutex_;
    std::map<std::string, int, std::less<>> suitesHeld_;
};

} // namespace speklor::standin
