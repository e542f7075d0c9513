// The multi-thread suite: the host's own threads and locks. Speklor starts no
// thread and takes no lock; the test host renders tiles through multiThread.
#pragma once

#include "ofx/api/Core.h"

namespace speklor::ofx {

inline constexpr char kOfxMultiThreadSuite[] = "OfxMultiThreadSuite";
inline constexpr int kOfxMultiThreadSuiteVersion = 1;

struct OfxMutex;
using OfxMutexHandle = OfxMutex*;
using OfxThreadFunctionV1 = void(unsigned int threadIndex, unsigned int threadMax, void* customArg);

struct OfxMultiThreadSuiteV1 {
    OfxStatus (*multiThread)(OfxThreadFunctionV1* func, unsigned int nThreads, void* customArg);
    OfxStatus (*multiThreadNumCPUs)(unsigned int* nCPUs);
    OfxStatus (*multiThreadIndex)(unsigned int* threadIndex);
    int (*multiThreadIsSpawnedThread)();
    OfxStatus (*mutexCreate)(OfxMutexHandle* mutex, int lockCount);
    OfxStatus (*mutexDestroy)(OfxMutexHandle mutex);
    OfxStatus (*mutexLock)(OfxMutexHandle mutex);
    OfxStatus (*mutexUnLock)(OfxMutexHandle mutex);
    OfxStatus (*mutexTryLock)(OfxMutexHandle mutex);
};
static_assert(sizeof(OfxMultiThreadSuiteV1) == 9 * sizeof(void*));

} // namespace speklor::ofx
