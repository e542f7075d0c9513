// The built filter (speklor.so, speklor.dll), loaded as a frei0r host loads it: dlopen
// (LoadLibrary on Windows), then every entry point by name. Tests call the plugin only
// through these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "frei0r/Frei0rHeader.h"

namespace speklor::test {

struct FilterLibrary {
    explicit FilterLibrary(const std::filesystem::path& path);
    ~FilterLibrary();
    FilterLibrary(const FilterLibrary&) = delete;
    FilterLibrary& operator=(const FilterLibrary&) = delete;

    int (*init)();
    void (*deinit)();
    void (*getPluginInfo)(f0r_plugin_info_t*);
    void (*getParamInfo)(f0r_param_info_t*, int);
    f0r_instance_t (*construct)(unsigned, unsigned);
    void (*destruct)(f0r_instance_t);
    void (*setParamValue)(f0r_instance_t, f0r_param_t, int);
    void (*getParamValue)(f0r_instance_t, f0r_param_t, int);
    void (*update)(f0r_instance_t, double, const std::uint32_t*, std::uint32_t*);

  private:
    void* handle_;
};

// The plugin this build produced, loaded once per test program (f0r_init once, as
// frei0r asks).
FilterLibrary& BuiltFilter();

// One instance, destructed at the end of its scope, with typed setters and getters.
class PluginInstance {
  public:
    PluginInstance(unsigned width, unsigned height, FilterLibrary& library = BuiltFilter());
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    f0r_instance_t handle() const noexcept { return handle_; }

    void set(int index, double value);
    void set(int index, const char* text);
    double number(int index) const;
    std::string text(int index) const;
    void update(double time, const std::uint32_t* in, std::uint32_t* out) const;

  private:
    FilterLibrary& library_;
    f0r_instance_t handle_;
};

} // namespace speklor::test
