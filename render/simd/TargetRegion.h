// Switches an instruction set on for every function between the two macros, and back
// off after them: a set's kernel file includes everything it shares with baseline code
// first, then opens the region around its operations type and the kernel templates it
// instantiates. Per function, never per file, so nothing outside the region (above all
// no inline function shared with baseline callers) is built for the set.
//
//   SPEKLOR_BEGIN_TARGET("avx2")
//   ... the set's own code ...
//   SPEKLOR_END_TARGET()
#pragma once

#define SPEKLOR_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define SPEKLOR_BEGIN_TARGET(set)                                                                  \
    SPEKLOR_PRAGMA(clang attribute push(__attribute__((target(set))), apply_to = function))
#define SPEKLOR_END_TARGET() SPEKLOR_PRAGMA(clang attribute pop)
#else
#define SPEKLOR_BEGIN_TARGET(set) SPEKLOR_PRAGMA(GCC push_options) SPEKLOR_PRAGMA(GCC target(set))
#define SPEKLOR_END_TARGET() SPEKLOR_PRAGMA(GCC pop_options)
#endif
