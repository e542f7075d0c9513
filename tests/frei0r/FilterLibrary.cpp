/*
 * Loads the built plugin as a shared object and calls it through its C entry points, as a host
 * would. The library constructor resolves each function and runs init before an instance can be
 * made. An instance then holds one plugin handle from construct to destruct and passes it to each
 * call. It keeps a reference to its library, so the library must outlive it. Failures to load,
 * initialise or construct are thrown.
 */
#include "tests/frei0r/FilterLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace speklor::test {

namespace {

// Fn is deduced from the member passed in, so the cast is only right if that member's type matches
// the exported function.
template <typename Fn> void Resolve(void* handle, const char* name, Fn& fn) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr)
        throw std::runtime_error(std::string("speklor.so lacks ") + name);
    fn = reinterpret_cast<Fn>(symbol);
}

} // namespace

FilterLibrary::FilterLibrary(const std::filesystem::path& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr)
        throw std::runtime_error(std::string("cannot load ") + path.string() + ": " + dlerror());
    Resolve(handle_, "f0r_init", init);
    Resolve(handle_, "f0r_deinit", deinit);
    Resolve(handle_, "f0r_get_plugin_info", getPluginInfo);
    Resolve(handle_, "f0r_get_param_info", getParamInfo);
    Resolve(handle_, "f0r_construct", construct);
    Resolve(handle_, "f0r_destruct", destruct);
    Resolve(handle_, "f0r_set_param_value", setParamValue);
    Resolve(handle_, "f0r_get_param_value", getParamValue);
    Resolve(handle_, "f0r_update", update);
    if (init() != 1)
        throw std::runtime_error("f0r_init failed");
}

FilterLibrary::~FilterLibrary() {
    // deinit has to run while the code is still mapped, so it comes before dlclose.
    deinit();
    dlclose(handle_);
}

FilterLibrary& BuiltFilter() {
    // Loaded on the first call and shared by later ones until the process exits.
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
    // frei0r takes a string parameter as the address of a char pointer, hence &value below.
    f0r_param_string value = const_cast<char*>(text);
    library_.setParamValue(handle_, &value, index);
}

double PluginInstance::number(int index) const {
    // An unlikely start value makes a read the plugin ignored stand out from a real 0.
    double value = -12345.0;
    library_.getParamValue(handle_, &value, index);
    return value;
}

std::string PluginInstance::text(int index) const {
    f0r_param_string value = nullptr;
    library_.getParamValue(handle_, &value, index);
    if (value == nullptr)
        throw std::runtime_error("f0r_get_param_value gave no string");
    return value;
}

void PluginInstance::update(double time, const std::uint32_t* in, std::uint32_t* out) const {
    library_.update(handle_, time, in, out);
}

} // namespace speklor::test
