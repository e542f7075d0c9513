// The OpenFX calling convention this plug-in and our test host speak: the status
// words, the opaque handles, the two records a binary hands over and the actions
// every plug-in answers. Our own declarations, written from the published standard;
// only what Speklor uses is here. Layouts are the standard's C layouts, pinned below.
#pragma once

#include <cstddef>

namespace speklor::ofx {

using OfxStatus = int;
using OfxTime = double;

// Opaque handles: the host's objects, never looked into by the plug-in.
struct OfxPropertySetStruct;
using OfxPropertySetHandle = OfxPropertySetStruct*;

// Status words.
inline constexpr OfxStatus kOfxStatOK = 0;
inline constexpr OfxStatus kOfxStatFailed = 1;
inline constexpr OfxStatus kOfxStatErrFatal = 2;
inline constexpr OfxStatus kOfxStatErrUnknown = 3;
inline constexpr OfxStatus kOfxStatErrMissingHostFeature = 4;
inline constexpr OfxStatus kOfxStatErrUnsupported = 5;
inline constexpr OfxStatus kOfxStatErrExists = 6;
inline constexpr OfxStatus kOfxStatErrFormat = 7;
inline constexpr OfxStatus kOfxStatErrMemory = 8;
inline constexpr OfxStatus kOfxStatErrBadHandle = 9;
inline constexpr OfxStatus kOfxStatErrBadIndex = 10;
inline constexpr OfxStatus kOfxStatErrValue = 11;
inline constexpr OfxStatus kOfxStatReplyYes = 12;
inline constexpr OfxStatus kOfxStatReplyNo = 13;
inline constexpr OfxStatus kOfxStatReplyDefault = 14;
// Image effects only: an image in a depth or component layout the effect cannot take.
inline constexpr OfxStatus kOfxStatErrImageFormat = 1000;

// What the host hands the plug-in before anything else: its own property set and the
// function through which every suite (table of host functions) is asked for by name
// and version. Null from fetchSuite means the host has no such suite.
struct OfxHost {
    OfxPropertySetHandle host;
    const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
};

using OfxPluginEntryPoint = OfxStatus(const char* action, const void* handle,
                                      OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs);

// One plug-in of a binary, as OfxGetPlugin hands it out.
struct OfxPlugin {
    const char* pluginApi; // the API it implements, e.g. kOfxImageEffectPluginApi
    int apiVersion;
    const char* pluginIdentifier; // reverse domain name, unique among plug-ins
    unsigned int pluginVersionMajor;
    unsigned int pluginVersionMinor;
    void (*setHost)(OfxHost* host); // called first; may only keep the pointer
    OfxPluginEntryPoint* mainEntry;
};

struct OfxRectI {
    int x1, y1, x2, y2;
};
struct OfxRectD {
    double x1, y1, x2, y2;
};
struct OfxPointD {
    double x, y;
};

static_assert(sizeof(OfxHost) == 2 * sizeof(void*));
static_assert(offsetof(OfxPlugin, apiVersion) == sizeof(void*));
static_assert(offsetof(OfxPlugin, pluginIdentifier) == 2 * sizeof(void*));
static_assert(offsetof(OfxPlugin, pluginVersionMajor) == 3 * sizeof(void*));
static_assert(offsetof(OfxPlugin, pluginVersionMinor) == 3 * sizeof(void*) + 4);
static_assert(offsetof(OfxPlugin, setHost) == 4 * sizeof(void*));
static_assert(offsetof(OfxPlugin, mainEntry) == 5 * sizeof(void*));
static_assert(sizeof(OfxRectI) == 16 && sizeof(OfxRectD) == 32);

// Actions every plug-in receives.
inline constexpr char kOfxActionLoad[] = "OfxActionLoad";
inline constexpr char kOfxActionUnload[] = "OfxActionUnload";
inline constexpr char kOfxActionDescribe[] = "OfxActionDescribe";
inline constexpr char kOfxActionCreateInstance[] = "OfxActionCreateInstance";
inline constexpr char kOfxActionDestroyInstance[] = "OfxActionDestroyInstance";
inline constexpr char kOfxActionPurgeCaches[] = "OfxActionPurgeCaches";
inline constexpr char kOfxActionInstanceChanged[] = "OfxActionInstanceChanged";

// Names of the exported functions a host looks up in the binary.
inline constexpr char kGetNumberOfPluginsSymbol[] = "OfxGetNumberOfPlugins";
inline constexpr char kGetPluginSymbol[] = "OfxGetPlugin";
inline constexpr char kSetHostSymbol[] = "OfxSetHost";
using GetNumberOfPluginsFunction = int();
using GetPluginFunction = OfxPlugin*(int nth);
using SetHostFunction = OfxStatus(const OfxHost* host);

} // namespace speklor::ofx
