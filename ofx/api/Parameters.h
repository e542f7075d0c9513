// The parameter suite and the names of parameter kinds and properties Speklor uses.
// A value is read with paramGetValueAtTime, whose variadic tail is one pointer per
// dimension: int* for integer, boolean and choice parameters, double* for doubles.
#pragma once

#include "ofx/api/Core.h"

namespace speklor::ofx {

// Lays out the table through which a plug-in defines, reads, writes and keys parameters, with the
// strings it passes along. A name looked up in a parameter set yields a parameter handle, which
// the value, key and copy calls then take. The return value is a status throughout, so results
// come back through pointers. The handle structs stay incomplete, and the compiler rejects one
// kind of handle where the other is expected.
struct OfxParamStruct;
using OfxParamHandle = OfxParamStruct*;
struct OfxParamSetStruct;
using OfxParamSetHandle = OfxParamSetStruct*;
struct OfxRangeD {
    double min, max;
};

inline constexpr char kOfxParameterSuite[] = "OfxParameterSuite";
inline constexpr int kOfxParameterSuiteVersion = 1;

// The suite's table, in the standard's order.
struct OfxParameterSuiteV1 {
    // Gives back the new parameter's property set, not its handle: defaults and limits go into
    // that set, while the value calls need a handle from paramGetHandle.
    OfxStatus (*paramDefine)(OfxParamSetHandle paramSet, const char* paramType, const char* name,
                             OfxPropertySetHandle* propertySet);
    OfxStatus (*paramGetHandle)(OfxParamSetHandle paramSet, const char* name, OfxParamHandle* param,
                                OfxPropertySetHandle* propertySet);
    OfxStatus (*paramSetGetPropertySet)(OfxParamSetHandle paramSet,
                                        OfxPropertySetHandle* propHandle);
    OfxStatus (*paramGetPropertySet)(OfxParamHandle param, OfxPropertySetHandle* propHandle);
    OfxStatus (*paramGetValue)(OfxParamHandle paramHandle, ...);
    // The compiler cannot check the variadic tail: a float* passed for a double parameter would
    // have eight bytes written into four.
    OfxStatus (*paramGetValueAtTime)(OfxParamHandle paramHandle, OfxTime time, ...);
    OfxStatus (*paramGetDerivative)(OfxParamHandle paramHandle, OfxTime time, ...);
    OfxStatus (*paramGetIntegral)(OfxParamHandle paramHandle, OfxTime time1, OfxTime time2, ...);
    // The tail here holds the values themselves, not pointers; a float widens to double on its way
    // through the ellipsis.
    OfxStatus (*paramSetValue)(OfxParamHandle paramHandle, ...);
    OfxStatus (*paramSetValueAtTime)(OfxParamHandle paramHandle, OfxTime time, ...);
    OfxStatus (*paramGetNumKeys)(OfxParamHandle paramHandle, unsigned int* numberOfKeys);
    OfxStatus (*paramGetKeyTime)(OfxParamHandle paramHandle, unsigned int nthKey, OfxTime* time);
    OfxStatus (*paramGetKeyIndex)(OfxParamHandle paramHandle, OfxTime time, int direction,
                                  int* index);
    OfxStatus (*paramDeleteKey)(OfxParamHandle paramHandle, OfxTime time);
    OfxStatus (*paramDeleteAllKeys)(OfxParamHandle paramHandle);
    OfxStatus (*paramCopy)(OfxParamHandle paramTo, OfxParamHandle paramFrom, OfxTime dstOffset,
                           const OfxRangeD* frameRange);
    OfxStatus (*paramEditBegin)(OfxParamSetHandle paramSet, const char* name);
    OfxStatus (*paramEditEnd)(OfxParamSetHandle paramSet);
};
// Catches an entry added or dropped, but not two swapped, since each is one pointer wide.
static_assert(sizeof(OfxParameterSuiteV1) == 18 * sizeof(void*));

// Parameter kinds, as paramDefine takes them.
inline constexpr char kOfxParamTypeInteger[] = "OfxParamTypeInteger";
inline constexpr char kOfxParamTypeDouble[] = "OfxParamTypeDouble";
inline constexpr char kOfxParamTypeBoolean[] = "OfxParamTypeBoolean";
// Its value is an index from 0, while render/ControlValues.h counts from 1: with the alpha texts
// entered in order, Clamp is 1 here and 2 there.
inline constexpr char kOfxParamTypeChoice[] = "OfxParamTypeChoice";

// Parameter properties.
inline constexpr char kOfxParamPropType[] = "OfxParamPropType";
inline constexpr char kOfxParamPropDefault[] = "OfxParamPropDefault";
inline constexpr char kOfxParamPropMin[] = "OfxParamPropMin";
inline constexpr char kOfxParamPropMax[] = "OfxParamPropMax";
// The display pair bounds what a slider shows, not what the parameter accepts.
inline constexpr char kOfxParamPropDisplayMin[] = "OfxParamPropDisplayMin";
inline constexpr char kOfxParamPropDisplayMax[] = "OfxParamPropDisplayMax";
inline constexpr char kOfxParamPropAnimates[] = "OfxParamPropAnimates";
inline constexpr char kOfxParamPropHint[] = "OfxParamPropHint";
inline constexpr char kOfxParamPropScriptName[] = "OfxParamPropScriptName";
// A choice's entries, one string per index from 0.
inline constexpr char kOfxParamPropChoiceOption[] = "OfxParamPropChoiceOption";
inline constexpr char kOfxParamPropDoubleType[] = "OfxParamPropDoubleType";
inline constexpr char kOfxParamDoubleTypePlain[] = "OfxParamDoubleTypePlain";
inline constexpr char kOfxParamDoubleTypeAngle[] = "OfxParamDoubleTypeAngle";

} // namespace speklor::ofx
