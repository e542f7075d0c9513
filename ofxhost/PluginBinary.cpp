/*
 * Loads a plug-in library through the platform's loader, resolves its exported functions into
 * callable pointers and unloads it on destruction. The pointers lead into the loaded library, so
 * they must not be called once the PluginBinary is gone.
 */
#include "ofxhost/PluginBinary.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace speklor::ofxhost {

PluginBinary::PluginBinary(const std::string& path) {
#if defined(_WIN32)
    library_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (library_ == nullptr)
        throw std::runtime_error("cannot load " + path + ": error " +
                                 std::to_string(GetLastError()));
#else
    // RTLD_NOW makes unresolved symbols fail here instead of at some later call; RTLD_LOCAL keeps
    // the plug-in's symbols from resolving those of libraries loaded afterwards.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr)
        throw std::runtime_error("cannot load " + path + ": " + dlerror());
#endif
    getNumberOfPlugins =
        reinterpret_cast<ofx::GetNumberOfPluginsFunction*>(symbol(ofx::kGetNumberOfPluginsSymbol));
    getPlugin = reinterpret_cast<ofx::GetPluginFunction*>(symbol(ofx::kGetPluginSymbol));
    setHost = reinterpret_cast<ofx::SetHostFunction*>(symbol(ofx::kSetHostSymbol));
    // setHost is left out of this test, so it may stay null after a successful load.
    if (getNumberOfPlugins == nullptr || getPlugin == nullptr)
        throw std::runtime_error(path + " does not export OfxGetNumberOfPlugins and OfxGetPlugin");
}

PluginBinary::~PluginBinary() {
    // Null when the plug-in was linked in: nothing was loaded.
    if (library_ == nullptr)
        return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(library_));
#else
    dlclose(library_);
#endif
}

void* PluginBinary::symbol(const char* name) const {
    // Must come before dlsym, which on some platforms takes a null handle as a search of the whole
    // program.
    if (library_ == nullptr)
        return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library_), name));
#else
    return dlsym(library_, name);
#endif
}

std::string BuiltBundleBinary() {
    return SPEKLOR_OFX_BINARY;
}

} // namespace speklor::ofxhost
