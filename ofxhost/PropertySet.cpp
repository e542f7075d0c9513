/*
 * Stores named, typed arrays of values and exposes them to plug-ins as the C property suite. A
 * suite call has its handle checked for null, is turned into a PropertySet and ends in a typed
 * setter or getter. Setters go through slot, which creates and grows properties; getters go
 * through find, which changes nothing. The first set fixes a property's type, and it holds until
 * reset erases the property. Host code can also read values directly, with fallbacks in place of
 * status words.
 */
#include "ofxhost/PropertySet.h"

namespace speklor::ofxhost {

using namespace ofx;

// Counts only the array that matches the type; slot keeps the other three empty.
std::size_t Property::size() const {
    switch (type) {
    case PropertyType::Pointer:
        return pointers.size();
    case PropertyType::String:
        return strings.size();
    case PropertyType::Double:
        return doubles.size();
    case PropertyType::Int:
        return ints.size();
    }
    return 0;
}

// Finds or creates the property and makes sure that index exists. Setting int 2 of an absent name
// creates the property with three ints, of which 0 and 1 read as zero. Every path writes status,
// which is why the setters can leave theirs uninitialised.
Property* PropertySet::slot(const char* name, PropertyType type, int index, OfxStatus& status) {
    if (name == nullptr || index < 0) {
        status = name == nullptr ? kOfxStatErrUnknown : kOfxStatErrBadIndex;
        return nullptr;
    }
    auto it = values_.find(std::string_view(name));
    if (it == values_.end())
        it = values_.emplace(name, Property{type, {}, {}, {}, {}}).first;
    Property& p = it->second;
    if (p.type != type) {
        status = kOfxStatErrValue;
        return nullptr;
    }
    // Widened before adding 1, so the largest int index does not overflow.
    const std::size_t need = static_cast<std::size_t>(index) + 1;
    // Arrays only grow: setting a lower index later keeps the dimension.
    if (p.size() < need) {
        p.pointers.resize(type == PropertyType::Pointer ? need : 0);
        p.strings.resize(type == PropertyType::String ? need : 0);
        p.doubles.resize(type == PropertyType::Double ? need : 0);
        p.ints.resize(type == PropertyType::Int ? need : 0);
    }
    status = kOfxStatOK;
    return &p;
}

// Checks name, then type, then index, and the first failure decides the status. For a property of
// three ints, index 3 gives kOfxStatErrBadIndex, while asking for a double gives kOfxStatErrValue
// whatever the index.
const Property* PropertySet::find(const char* name, PropertyType type, int index,
                                  OfxStatus& status) const {
    if (name == nullptr) {
        status = kOfxStatErrUnknown;
        return nullptr;
    }
    const auto it = values_.find(std::string_view(name));
    if (it == values_.end()) {
        status = kOfxStatErrUnknown;
        return nullptr;
    }
    if (it->second.type != type) {
        status = kOfxStatErrValue;
        return nullptr;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= it->second.size()) {
        status = kOfxStatErrBadIndex;
        return nullptr;
    }
    status = kOfxStatOK;
    return &it->second;
}

// Keeps the address alone; what it points to stays the caller's to keep alive.
OfxStatus PropertySet::setPointer(const char* name, int index, void* value) {
    OfxStatus status;
    if (Property* p = slot(name, PropertyType::Pointer, index, status))
        p->pointers[index] = value;
    return status;
}
OfxStatus PropertySet::setString(const char* name, int index, const char* value) {
    OfxStatus status;
    // Tested before slot, so a refused null leaves no new property behind, and because a
    // std::string cannot be assigned from null.
    if (value == nullptr)
        return kOfxStatErrValue;
    if (Property* p = slot(name, PropertyType::String, index, status))
        p->strings[index] = value;
    return status;
}
OfxStatus PropertySet::setDouble(const char* name, int index, double value) {
    OfxStatus status;
    if (Property* p = slot(name, PropertyType::Double, index, status))
        p->doubles[index] = value;
    return status;
}
OfxStatus PropertySet::setInt(const char* name, int index, int value) {
    OfxStatus status;
    if (Property* p = slot(name, PropertyType::Int, index, status))
        p->ints[index] = value;
    return status;
}
OfxStatus PropertySet::getPointer(const char* name, int index, void** value) const {
    OfxStatus status;
    if (const Property* p = find(name, PropertyType::Pointer, index, status))
        *value = p->pointers[index];
    return status;
}
// Hands out the stored string's own characters, not a copy. The pointer goes stale when that
// string is set again, the array grows or the property is reset. The const_cast only fits the
// suite's signature; callers must not write through it.
OfxStatus PropertySet::getString(const char* name, int index, char** value) const {
    OfxStatus status;
    if (const Property* p = find(name, PropertyType::String, index, status))
        *value = const_cast<char*>(p->strings[index].c_str());
    return status;
}
OfxStatus PropertySet::getDouble(const char* name, int index, double* value) const {
    OfxStatus status;
    if (const Property* p = find(name, PropertyType::Double, index, status))
        *value = p->doubles[index];
    return status;
}
OfxStatus PropertySet::getInt(const char* name, int index, int* value) const {
    OfxStatus status;
    if (const Property* p = find(name, PropertyType::Int, index, status))
        *value = p->ints[index];
    return status;
}
// Works for any type, and leaves count untouched when the name is unknown.
OfxStatus PropertySet::dimension(const char* name, int* count) const {
    const auto it = values_.find(std::string_view(name != nullptr ? name : ""));
    if (it == values_.end())
        return kOfxStatErrUnknown;
    *count = static_cast<int>(it->second.size());
    return kOfxStatOK;
}
// Removes the property altogether instead of restoring a default: afterwards it reads as unknown,
// and the next set may give it another type.
OfxStatus PropertySet::reset(const char* name) {
    const auto it = values_.find(std::string_view(name != nullptr ? name : ""));
    if (it == values_.end())
        return kOfxStatErrUnknown;
    values_.erase(it);
    return kOfxStatOK;
}

// Returns a copy, empty when the property is absent or holds another type.
std::vector<std::string> PropertySet::strings(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() || it->second.type != PropertyType::String
               ? std::vector<std::string>{}
               : it->second.strings;
}
// An absent property, a wrong type or a bad index all give an empty string, just as a stored empty
// string does.
std::string PropertySet::string(const std::string& name, int index) const {
    char* value = nullptr;
    return getString(name.c_str(), index, &value) == kOfxStatOK ? value : "";
}
// Does not convert between types: a property set as an int yields the fallback here, as getDouble
// refuses it.
double PropertySet::number(const std::string& name, double fallback, int index) const {
    double value = fallback;
    return getDouble(name.c_str(), index, &value) == kOfxStatOK ? value : fallback;
}
int PropertySet::integer(const std::string& name, int fallback, int index) const {
    int value = fallback;
    return getInt(name.c_str(), index, &value) == kOfxStatOK ? value : fallback;
}

namespace {

// Does not test for null itself, so each caller checks the handle first.
PropertySet* P(OfxPropertySetHandle h) {
    return PropertySet::From(h);
}

// Sets indices 0 to count - 1 one by one through the given member function. It stops at the first
// failure, and values already written stay. Writing two values over a property of four leaves its
// dimension at four, and a count of zero succeeds without creating anything.
template <class T, class Set>
OfxStatus SetN(OfxPropertySetHandle h, const char* name, int count, const T* values, Set set) {
    if (h == nullptr)
        return kOfxStatErrBadHandle;
    for (int i = 0; i < count; ++i)
        if (const OfxStatus status = (P(h)->*set)(name, i, values[i]); status != kOfxStatOK)
            return status;
    return kOfxStatOK;
}
// Asking for four values of a property that has two fills the first two, then returns
// kOfxStatErrBadIndex.
template <class T, class Get>
OfxStatus GetN(OfxPropertySetHandle h, const char* name, int count, T* values, Get get) {
    if (h == nullptr)
        return kOfxStatErrBadHandle;
    for (int i = 0; i < count; ++i)
        if (const OfxStatus status = (P(h)->*get)(name, i, &values[i]); status != kOfxStatOK)
            return status;
    return kOfxStatOK;
}

// The entries are matched to the table's fields by position, so their order must follow
// OfxPropertySuiteV1. The compiler would not catch every swap: propGetInt and propGetIntN, for
// one, have the same signature. The lambdas capture nothing, which lets them convert to plain
// function pointers.
const OfxPropertySuiteV1 kSuite{
    [](OfxPropertySetHandle h, const char* n, int i, void* v) {
        return h ? P(h)->setPointer(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int i, const char* v) {
        return h ? P(h)->setString(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int i, double v) {
        return h ? P(h)->setDouble(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int i, int v) {
        return h ? P(h)->setInt(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int c, void* const* v) {
        return SetN(h, n, c, v, &PropertySet::setPointer);
    },
    [](OfxPropertySetHandle h, const char* n, int c, const char* const* v) {
        return SetN(h, n, c, v, &PropertySet::setString);
    },
    [](OfxPropertySetHandle h, const char* n, int c, const double* v) {
        return SetN(h, n, c, v, &PropertySet::setDouble);
    },
    [](OfxPropertySetHandle h, const char* n, int c, const int* v) {
        return SetN(h, n, c, v, &PropertySet::setInt);
    },
    [](OfxPropertySetHandle h, const char* n, int i, void** v) {
        return h ? P(h)->getPointer(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int i, char** v) {
        return h ? P(h)->getString(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int i, double* v) {
        return h ? P(h)->getDouble(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int i, int* v) {
        return h ? P(h)->getInt(n, i, v) : kOfxStatErrBadHandle;
    },
    [](OfxPropertySetHandle h, const char* n, int c, void** v) {
        return GetN(h, n, c, v, &PropertySet::getPointer);
    },
    [](OfxPropertySetHandle h, const char* n, int c, char** v) {
        return GetN(h, n, c, v, &PropertySet::getString);
    },
    [](OfxPropertySetHandle h, const char* n, int c, double* v) {
        return GetN(h, n, c, v, &PropertySet::getDouble);
    },
    [](OfxPropertySetHandle h, const char* n, int c, int* v) {
        return GetN(h, n, c, v, &PropertySet::getInt);
    },
    [](OfxPropertySetHandle h, const char* n) { return h ? P(h)->reset(n) : kOfxStatErrBadHandle; },
    [](OfxPropertySetHandle h, const char* n, int* c) {
        return h ? P(h)->dimension(n, c) : kOfxStatErrBadHandle;
    },
};

} // namespace

// The same constant table on every call, so callers may keep its address.
const OfxPropertySuiteV1& PropertySuite() {
    return kSuite;
}

} // namespace speklor::ofxhost
