#include "render/CpuFeatures.h"

namespace speklor {

// libgcc fills the feature bits in a constructor before main (or DllMain) runs; the
// builtin only reads them. It also checks that the OS saves the YMM registers.
bool CpuHasAvx2() noexcept { return __builtin_cpu_supports("avx2"); }

} // namespace speklor
