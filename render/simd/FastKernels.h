// The vector kernels, one set per instruction set, each in its own namespace and
// file. They give the same bytes as the plain kernels (Kernels.h) on every input.
// The AVX2 set may only be called where the CPU has AVX2 (CpuHasAvx2); the SSE2 set
// runs on every x86-64 CPU.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/NoiseSettings.h"

namespace speklor::avx2 {

// Null for a noise type without a kernel.
NoiseKernel SelectKernel(std::int32_t noiseType) noexcept;

// The float noise value of each state, the way the kernels map them (for the tests).
void MapStates(const std::uint32_t* states, float* values, std::size_t count) noexcept;

} // namespace speklor::avx2

namespace speklor::sse2 {

NoiseKernel SelectKernel(std::int32_t noiseType) noexcept;
void MapStates(const std::uint32_t* states, float* values, std::size_t count) noexcept;

} // namespace speklor::sse2
