#include "cli/run/ThreadCount.h"

#include <OpenImageIO/imageio.h>

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace speklor::cli {

unsigned UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return static_cast<unsigned>(count);
    }
    // A mask wider than cpu_set_t (more than 1024 CPUs), or no answer at all.
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ThreadsWanted(unsigned wanted) {
    return wanted != 0 ? wanted : UsableCpus();
}

void LimitLibraryThreads(unsigned helpers) {
    const int extra = static_cast<int>(std::min(helpers, 4096u));
    // OpenImageIO makes its pool, a thread for every core, on the first look at it, setting
    // its size included; the pool's size on making comes from this variable. The first call
    // comes before any other thread of ours, while changing the environment is safe.
    static const bool sized = [&] {
        return ::setenv("OPENIMAGEIO_THREADS", std::to_string(extra + 1).c_str(), 1) == 0;
    }();
    (void)sized;
    // OpenImageIO's "threads" counts the calling thread: its pool holds one fewer.
    OIIO::attribute("threads", extra + 1);
    // OpenEXR's pool does the work while the caller waits; -1 means no pool at all, the
    // caller compressing and decompressing itself.
    OIIO::attribute("exr_threads", extra == 0 ? -1 : extra);
}

} // namespace speklor::cli
