#include "cli/ThreadCount.h"

#include <OpenImageIO/imageio.h>

#include <sched.h>

#include <algorithm>
#include <thread>

namespace speklor::cli {

unsigned UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    // A mask wider than cpu_set_t (more than 1024 CPUs), or no answer at all.
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ThreadsWanted(unsigned wanted) { return wanted != 0 ? wanted : UsableCpus(); }

void LimitLibraryThreads(unsigned helpers) {
    const int extra = static_cast<int>(std::min(helpers, 4096u));
    // OpenImageIO's "threads" counts the calling thread: its pool holds one fewer.
    OIIO::attribute("threads", extra + 1);
    // OpenEXR's pool does the work while the caller waits; -1 means no pool at all, the
    // caller compressing and decompressing itself.
    OIIO::attribute("exr_threads", extra == 0 ? -1 : extra);
}

} // namespace speklor::cli
