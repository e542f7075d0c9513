// What the CPU we run on offers, asked afresh on every call: the module keeps no
// state of its own between calls.
#pragma once

namespace speklor {

bool CpuHasAvx2() noexcept;

} // namespace speklor
