// What the benchmark programs with their own main share: the four noise types each
// benchmark runs for, and the run of what the program registered.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

#include "render/NoiseSettings.h"

namespace speklor::bench {

inline constexpr std::pair<const char*, std::int32_t> kNoiseTypes[] = {
    {"UniformRandom", kUniformRandom},
    {"SquaredRandom", kSquaredRandom},
    {"UniformAnimation", kUniformAnimation},
    {"SquaredAnimation", kSquaredAnimation}};

inline int RunRegisteredBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace speklor::bench
