// A module file opened as a dynamic library, with its entry points found by name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "host/Records.h"

namespace speklor::standin {

class ModuleLibrary {
  public:
    // Throws HostError naming the file: missing file, not a loadable module.
    explicit ModuleLibrary(const std::filesystem::path& path);
    ~ModuleLibrary();

    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;
    ModuleLibrary(ModuleLibrary&& other) noexcept;
    ModuleLibrary& operator=(ModuleLibrary&& other) noexcept;

    // The entry point `name`; throws HostError naming the file and the entry when absent
    // (a name holding a NUL is never an export's).
    EntryPointFn entry(std::string_view name) const;
    // The entry point of the NUL-terminated `name`, or null when the module does not
    // export it. Allocates nothing, so it cannot fail other than by not finding it.
    EntryPointFn findEntry(const char* name) const noexcept;

    const std::filesystem::path& path() const noexcept { return path_; }

  private:
    void close() noexcept;

    std::filesystem::path path_;
    void* handle_ = nullptr;
};

} // namespace speklor::standin
