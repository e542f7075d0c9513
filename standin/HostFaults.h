// Host behaviour a test can switch to see how the module copes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "host/Codes.h"

namespace speklor::standin {

struct HostFaults {
    // registerStrings returns this code; with registerStringsNullsTableRef it also
    // nulls the table reference.
    std::optional<ErrorCode> registerStringsFails;
    bool registerStringsNullsTableRef = false;
    // newHandle returns null.
    bool newHandleFails = false;
    // The addParamFailsAt-th addParam call (from 1; 0 = never) returns addParamCode.
    int addParamFailsAt = 0;
    ErrorCode addParamCode = 0;
    // InData.suites is null.
    bool noSuites = false;
    // acquireByName returns an error and leaves the suite null.
    bool acquireLeavesSuiteNull = false;
    // updateParamUi returns this code and keeps nothing.
    std::optional<ErrorCode> updateParamUiFails;
    // Every service runs out of memory: the host's own allocation throws
    // std::bad_alloc, as a full machine would make it.
    bool outOfMemory = false;
    // getString answers these ids with the given text, or with null for nullopt.
    std::map<std::int32_t, std::optional<std::string>> replacedStrings;
};

} // namespace speklor::standin
