// A property set of the test host: named arrays of one type each. Created by the
// first set of a name; a get of a name the set lacks answers kOfxStatErrUnknown, of
// another type kOfxStatErrValue, past the end kOfxStatErrBadIndex. Sets shared by
// render threads (clips, parameters, the effect) are only read while they render;
// each action's arguments are its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ofx/api/Properties.h"

namespace speklor::ofxhost {

using ofx::OfxPropertySetHandle;
using ofx::OfxStatus;

enum class PropertyType { Pointer, String, Double, Int };

struct Property {
    PropertyType type;
    std::vector<void*> pointers;
    std::vector<std::string> strings;
    std::vector<double> doubles;
    std::vector<int> ints;

    std::size_t size() const;
};

class PropertySet {
  public:
    explicit PropertySet(void* owner = nullptr) : owner_(owner) {}

    OfxPropertySetHandle handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }
    static PropertySet* From(OfxPropertySetHandle h) { return reinterpret_cast<PropertySet*>(h); }
    void* owner() const { return owner_; }

    // What the suite does; also what the host itself uses.
    OfxStatus setPointer(const char* name, int index, void* value);
    OfxStatus setString(const char* name, int index, const char* value);
    OfxStatus setDouble(const char* name, int index, double value);
    OfxStatus setInt(const char* name, int index, int value);
    OfxStatus getPointer(const char* name, int index, void** value) const;
    OfxStatus getString(const char* name, int index, char** value) const;
    OfxStatus getDouble(const char* name, int index, double* value) const;
    OfxStatus getInt(const char* name, int index, int* value) const;
    OfxStatus dimension(const char* name, int* count) const;
    OfxStatus reset(const char* name);

    // Conveniences for tests: empty or the fallback when absent.
    std::vector<std::string> strings(const std::string& name) const;
    std::string string(const std::string& name, int index = 0) const;
    double number(const std::string& name, double fallback, int index = 0) const;
    int integer(const std::string& name, int fallback, int index = 0) const;
    bool has(const std::string& name) const { return values_.count(name) != 0; }

  private:
    Property* slot(const char* name, PropertyType type, int index, OfxStatus& status);
    const Property* find(const char* name, PropertyType type, int index, OfxStatus& status) const;

    void* owner_;
    std::map<std::string, Property, std::less<>> values_;
};

// The property suite over PropertySet.
const ofx::OfxPropertySuiteV1& PropertySuite();

} // namespace speklor::ofxhost
