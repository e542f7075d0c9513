// How many threads a run may keep busy, and the image library's share of them. A farm
// task, or any job given some of a machine's CPUs, must stay within them: the default
// is the CPUs this process may run on (its affinity mask, which Slurm and taskset set),
// not every core of the machine, and the image library's own pools (OpenImageIO's and
// OpenEXR's) come out of the same count instead of adding a core's worth each.
#pragma once

namespace speklor::cli {

// The CPUs this process may run on; at least 1.
unsigned UsableCpus();

// `wanted` threads, or UsableCpus() for 0.
unsigned ThreadsWanted(unsigned wanted);

// Lets the image library add at most `helpers` threads of its own to the threads that
// call it: 0 makes every call do its work on the calling thread, as the frames' own
// threads then keep every CPU busy.
void LimitLibraryThreads(unsigned helpers);

} // namespace speklor::cli
