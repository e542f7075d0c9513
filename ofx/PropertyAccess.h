// Reading and setting properties through the host's property suite, with a default
// for a value the host does not have.
#pragma once

#include <string_view>

#include "ofx/api/Properties.h"

namespace speklor::ofx {

// Each call goes straight to the host's suite: the object keeps only a reference to the suite and
// the handle of one property set, so both must outlive it. Nothing is cached, and temporaries
// built for a single call are fine.
class PropertyAccess {
  public:
    PropertyAccess(const OfxPropertySuiteV1& suite, OfxPropertySetHandle set) noexcept
        : suite_(suite), set_(set) {}

    // The status decides, not what the host left in the variable: on any status but OK the
    // fallback is returned even if the call wrote something. The index picks one element of a
    // property with several values, so the render scale's y is read at index 1.
    int getInt(const char* name, int fallback, int index = 0) const noexcept {
        int value = fallback;
        return suite_.propGetInt(set_, name, index, &value) == kOfxStatOK ? value : fallback;
    }
    double getDouble(const char* name, double fallback, int index = 0) const noexcept {
        double value = fallback;
        return suite_.propGetDouble(set_, name, index, &value) == kOfxStatOK ? value : fallback;
    }
    void* getPointer(const char* name) const noexcept {
        void* value = nullptr;
        return suite_.propGetPointer(set_, name, 0, &value) == kOfxStatOK ? value : nullptr;
    }
    // Empty when the host has no such string.
    std::string_view getString(const char* name, int index = 0) const noexcept {
        // The view borrows the host's characters, so use it before the property can change. A null
        // pointer must be caught here, since building a view from one is undefined.
        char* value = nullptr;
        if (suite_.propGetString(set_, name, index, &value) != kOfxStatOK || value == nullptr)
            return {};
        return value;
    }
    // There is no fallback for a whole array: on false, do not use the values. The caller's array
    // must have room for count elements.
    bool getInts(const char* name, int count, int* values) const noexcept {
        return suite_.propGetIntN(set_, name, count, values) == kOfxStatOK;
    }
    bool getDoubles(const char* name, int count, double* values) const noexcept {
        return suite_.propGetDoubleN(set_, name, count, values) == kOfxStatOK;
    }

    // The setters return the host's status unchanged, and it is up to the caller whether a refusal
    // matters.
    OfxStatus setInt(const char* name, int value, int index = 0) const noexcept {
        return suite_.propSetInt(set_, name, index, value);
    }
    OfxStatus setDouble(const char* name, double value, int index = 0) const noexcept {
        return suite_.propSetDouble(set_, name, index, value);
    }
    OfxStatus setString(const char* name, const char* value, int index = 0) const noexcept {
        return suite_.propSetString(set_, name, index, value);
    }
    OfxStatus setPointer(const char* name, void* value) const noexcept {
        return suite_.propSetPointer(set_, name, 0, value);
    }
    OfxStatus setDoubles(const char* name, int count, const double* values) const noexcept {
        return suite_.propSetDoubleN(set_, name, count, values);
    }

  private:
    const OfxPropertySuiteV1& suite_;
    OfxPropertySetHandle set_;
};

} // namespace speklor::ofx
