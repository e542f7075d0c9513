// The message suite: a line for the user, shown or logged as the host likes.
#pragma once

#include "ofx/api/Core.h"

namespace speklor::ofx {

inline constexpr char kOfxMessageSuite[] = "OfxMessageSuite";
inline constexpr int kOfxMessageSuiteVersion = 1;

inline constexpr char kOfxMessageError[] = "OfxMessageError";
inline constexpr char kOfxMessageWarning[] = "OfxMessageWarning";

struct OfxMessageSuiteV1 {
    // `handle` is the effect the message is about, or null; `format` is printf's.
    OfxStatus (*message)(void* handle, const char* messageType, const char* messageId,
                         const char* format, ...);
};
static_assert(sizeof(OfxMessageSuiteV1) == sizeof(void*));

} // namespace speklor::ofx
