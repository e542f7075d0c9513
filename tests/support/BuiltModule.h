// The module file this build produced, for tests that load it.
#pragma once

#include <filesystem>

namespace speklor::test {

#ifdef SPEKLOR_MODULE_PATH
inline std::filesystem::path BuiltModulePath() {
    return SPEKLOR_MODULE_PATH;
}
#endif

} // namespace speklor::test
