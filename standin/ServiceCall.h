// One service call the module made, as the stand-in host recorded it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace speklor::standin {

struct ServiceCall {
    std::string service;     // the service's name: "addParam", "getString", ...
    std::int64_t number = 0; // string id, control index, version, size: what the service takes
    std::string text;        // copyString's text, the formatted message, a suite's name
    std::vector<std::uint8_t> bytes; // the ParamDef as handed to addParam / updateParamUi
    const void* pointer = nullptr;   // a reference, handle or destination the call was given
    std::int32_t result = 0;         // what the service returned (ErrorCode services)
};

} // namespace speklor::standin
