// A plug-in binary loaded as a host loads it: dlopen (LoadLibrary on Windows), then
// its exported functions looked up by name. OfxSetHost is optional.
#pragma once

#include <string>

#include "ofx/api/Core.h"

namespace speklor::ofxhost {

class PluginBinary {
  public:
    // Throws std::runtime_error naming the path when the binary or a required export
    // is missing.
    explicit PluginBinary(const std::string& path);
    // A plug-in linked into this program (the fuzz target): the same two functions.
    PluginBinary(ofx::GetNumberOfPluginsFunction* count, ofx::GetPluginFunction* get)
        : getNumberOfPlugins(count), getPlugin(get) {}
    ~PluginBinary();
    PluginBinary(const PluginBinary&) = delete;
    PluginBinary& operator=(const PluginBinary&) = delete;

    // Null when the binary does not export it.
    void* symbol(const char* name) const;

    ofx::GetNumberOfPluginsFunction* getNumberOfPlugins = nullptr;
    ofx::GetPluginFunction* getPlugin = nullptr;
    ofx::SetHostFunction* setHost = nullptr; // OfxSetHost, when exported

  private:
    void* library_ = nullptr;
};

// The bundle this build made: <build>/Speklor.ofx.bundle/Contents/<arch>/Speklor.ofx.
std::string BuiltBundleBinary();

} // namespace speklor::ofxhost
