// The property suite: every object of the API (the host, an effect, a clip, a
// parameter, an image, an action's arguments) is a property set of named values,
// each a small array of pointers, strings, doubles or ints. Also the general
// property names Speklor reads or sets.
#pragma once

#include "ofx/api/Core.h"

namespace speklor::ofx {

// Lays out the table that reads and writes named values on property sets, and the general names
// used as keys. A value is addressed by set, name and index, and the entry called must match its
// type. Single-value entries take an index, while the N forms take a count and move that many
// values at once. Failure shows only in the returned status, so a caller checks it before using
// what a getter was to fill in.
inline constexpr char kOfxPropertySuite[] = "OfxPropertySuite";
inline constexpr int kOfxPropertySuiteVersion = 1;

// The suite's table, in the standard's order.
struct OfxPropertySuiteV1 {
    OfxStatus (*propSetPointer)(OfxPropertySetHandle properties, const char* property, int index,
                                void* value);
    OfxStatus (*propSetString)(OfxPropertySetHandle properties, const char* property, int index,
                               const char* value);
    OfxStatus (*propSetDouble)(OfxPropertySetHandle properties, const char* property, int index,
                               double value);
    OfxStatus (*propSetInt)(OfxPropertySetHandle properties, const char* property, int index,
                            int value);
    // Here the int is a count, not an index: passing 2 means the values at 0 and 1, read from an
    // array of at least two pointers.
    OfxStatus (*propSetPointerN)(OfxPropertySetHandle properties, const char* property, int count,
                                 void* const* value);
    OfxStatus (*propSetStringN)(OfxPropertySetHandle properties, const char* property, int count,
                                const char* const* value);
    OfxStatus (*propSetDoubleN)(OfxPropertySetHandle properties, const char* property, int count,
                                const double* value);
    OfxStatus (*propSetIntN)(OfxPropertySetHandle properties, const char* property, int count,
                             const int* value);
    OfxStatus (*propGetPointer)(OfxPropertySetHandle properties, const char* property, int index,
                                void** value);
    // Hands out a pointer to the characters instead of filling a buffer, so the caller supplies no
    // length and does not free the result.
    OfxStatus (*propGetString)(OfxPropertySetHandle properties, const char* property, int index,
                               char** value);
    OfxStatus (*propGetDouble)(OfxPropertySetHandle properties, const char* property, int index,
                               double* value);
    OfxStatus (*propGetInt)(OfxPropertySetHandle properties, const char* property, int index,
                            int* value);
    OfxStatus (*propGetPointerN)(OfxPropertySetHandle properties, const char* property, int count,
                                 void** value);
    OfxStatus (*propGetStringN)(OfxPropertySetHandle properties, const char* property, int count,
                                char** value);
    OfxStatus (*propGetDoubleN)(OfxPropertySetHandle properties, const char* property, int count,
                                double* value);
    // The array needs room for count ints: an image's bounds, x1, y1, x2, y2, take a count of 4.
    OfxStatus (*propGetIntN)(OfxPropertySetHandle properties, const char* property, int count,
                             int* value);
    OfxStatus (*propReset)(OfxPropertySetHandle properties, const char* property);
    // Tells how many values a property holds, which sizes the array for an N getter.
    OfxStatus (*propGetDimension)(OfxPropertySetHandle properties, const char* property,
                                  int* count);
};
// Eight setters, eight getters, reset and dimension make 18. The parameter suite's table has 18
// entries too, so size alone cannot tell the two apart.
static_assert(sizeof(OfxPropertySuiteV1) == 18 * sizeof(void*));

// General properties.
inline constexpr char kOfxPropName[] = "OfxPropName";
inline constexpr char kOfxPropLabel[] = "OfxPropLabel";
// Two file names below the bundle's Resources folder: an SVG, then a PNG.
inline constexpr char kOfxPropIcon[] = "OfxPropIcon";
inline constexpr char kOfxPropShortLabel[] = "OfxPropShortLabel";
inline constexpr char kOfxPropLongLabel[] = "OfxPropLongLabel";
inline constexpr char kOfxPropPluginDescription[] = "OfxPropPluginDescription";
// Ints, most significant first, to be compared one by one: 1, 10 is later than 1, 9.
inline constexpr char kOfxPropVersion[] = "OfxPropVersion";
inline constexpr char kOfxPropVersionLabel[] = "OfxPropVersionLabel";
inline constexpr char kOfxPropAPIVersion[] = "OfxPropAPIVersion";
inline constexpr char kOfxPropType[] = "OfxPropType";
inline constexpr char kOfxPropTime[] = "OfxPropTime";
// A pointer the host keeps for the plug-in on each instance.
inline constexpr char kOfxPropInstanceData[] = "OfxPropInstanceData";

} // namespace speklor::ofx
