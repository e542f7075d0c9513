// frei0r.h as C++ sees it: the header has no extern "C" of its own, and its entry
// points are C functions.
#pragma once

extern "C" {
#include <frei0r.h>
}
