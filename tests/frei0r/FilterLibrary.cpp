/*
 * Turns a shared library on disk into callable function pointers, and wraps plugin instances so
 * that construction and destruction pair up. Loading, symbol lookup and f0r_init happen in one
 * constructor, and a failure in any of them throws. Instances keep a reference to their library
 * and call through its pointers, so the library must outlive them.
 */
#include "tests/frei0r/FilterLibrary.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace speklor::test {

namespace {

void* Open(const std::filesystem::path& path) {
#if defined(_WIN32)
    void* handle = reinterpret_cast<void*>(LoadLibraryW(path.wstring().c_str()));
    if (handle == nullptr)
        throw std::runtime_error("cannot load " + path.string() + ": error " +
                                 std::to_string(GetLastError()));
#else
    // RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL
    // keeps the plugin's symbols out of later lookups by other libraries.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error("cannot load " + path.string() + ": " + dlerror());
#endif
    return handle;
}

// Fn is deduced from the member being filled. The cast checks no signature, so the declared
// pointer type must match the exported function.
template <typename Fn> void Resolve(void* handle, const char* name, Fn& fn) {
#if defined(_WIN32)
    void* symbol = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    void* symbol = dlsym(handle, name);
#endif
    if (symbol == nullptr)
        throw std::runtime_error(std::string("the filter lacks ") + name);
    fn = reinterpret_cast<Fn>(symbol);
}

} // namespace

FilterLibrary::FilterLibrary(const std::filesystem::path& path) : handle_(Open(path)) {
    Resolve(handle_, "f0r_init", init);
    Resolve(handle_, "f0r_deinit", deinit);
    Resolve(handle_, "f0r_get_plugin_info", getPluginInfo);
    Resolve(handle_, "f0r_get_param_info", getParamInfo);
    Resolve(handle_, "f0r_construct", construct);
    Resolve(handle_, "f0r_destruct", destruct);
    Resolve(handle_, "f0r_set_param_value", setParamValue);
    Resolve(handle_, "f0r_get_param_value", getParamValue);
    Resolve(handle_, "f0r_update", update);
    // frei0r's f0r_init returns 1 on success.
    if (init() != 1)
        throw std::runtime_error("f0r_init failed");
}

FilterLibrary::~FilterLibrary() {
    // Must precede the unload, since deinit points into the library's code.
    deinit();
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

FilterLibrary& BuiltFilter() {
    // Built on the first call, even if threads race for it, and destroyed at program exit.
    static FilterLibrary library(SPEKLOR_FREI0R_PATH);
    return library;
}

PluginInstance::PluginInstance(unsigned width, unsigned height, FilterLibrary& library)
    : library_(library), handle_(library.construct(width, height)) {
    if (handle_ == nullptr)
        throw std::runtime_error("f0r_construct returned no instance");
}

PluginInstance::~PluginInstance() {
    library_.destruct(handle_);
}

void PluginInstance::set(int index, double value) {
    library_.setParamValue(handle_, &value, index);
}

void PluginInstance::set(int index, const char* text) {
    // frei0r passes a string parameter as the address of a char pointer, hence the local variable
    // and the cast.
    f0r_param_string value = const_cast<char*>(text);
    library_.setParamValue(handle_, &value, index);
}

double PluginInstance::number(int index) const {
    // A getter that writes nothing shows up as -12345.
    double value = -12345.0;
    library_.getParamValue(handle_, &value, index);
    return value;
}

std::string PluginInstance::text(int index) const {
    f0r_param_string value = nullptr;
    library_.getParamValue(handle_, &value, index);
    if (value == nullptr)
        throw std::runtime_error("f0r_get_param_value gave no string");
    // Copied into a std::string, so the result doesn't depend on the plugin's buffer.
    return value;
}

void PluginInstance::update(double time, const std::uint32_t* in, std::uint32_t* out) const {
    library_.update(handle_, time, in, out);
}

} // namespace speklor::test
