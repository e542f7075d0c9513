// Whether the OS keeps a set's vector registers across thread switches: one rule for
// every set that needs more than the SSE registers, which the x86-64 ABI guarantees.
// The CPU's feature bits (CPUID) only say what the core can do; the OS says in XCR0
// (read with XGETBV, once it has switched OSXSAVE on) which register states it saves.
// Without them a thread switch would lose the registers' upper parts, so a set whose
// state is not saved is not run. Baseline code, asked by the table's rows.
#pragma once

#include <cstdint>

namespace speklor::x86 {

// XCR0 bits of the register states: SSE and AVX (bits 1, 2), for the YMM registers.
inline constexpr std::uint32_t kYmmStateBits = 0x06;
// Those and the opmask, the upper halves of zmm0..15 and zmm16..31 (bits 5..7).
inline constexpr std::uint32_t kZmmStateBits = 0xE6;

// Whether the OS saves every state in `stateBits`.
bool OsSavesVectorState(std::uint32_t stateBits) noexcept;

} // namespace speklor::x86
