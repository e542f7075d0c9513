// The benchmarks' clock, and two phases timed in every iteration: a reference and the
// one measured against it, so that both meet the same caches.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace speklor::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct PhaseTimes {
    double reference = 0;
    double measured = 0;

    // Adds one iteration's phases, the reference from start to between and the measured
    // one from between to end; returns the measured one's seconds.
    double add(Clock::time_point start, Clock::time_point between, Clock::time_point end) {
        reference += Seconds(start, between);
        measured += Seconds(between, end);
        return Seconds(between, end);
    }
    // The reference's mean time per iteration.
    double referenceMilliseconds(const benchmark::State& state) const {
        return reference / static_cast<double>(state.iterations()) * 1e3;
    }
    // How many times the reference's time the measured phase took.
    double ratio() const { return measured / reference; }
};

// Every iteration of `state` runs `reference`, then `measured`, each followed by a
// memory clobber, adds both phases to `times` and reports the measured one's time.
template <class Reference, class Measured>
void TimePhases(benchmark::State& state, PhaseTimes& times, Reference reference,
                Measured measured) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        reference();
        benchmark::ClobberMemory();
        const Clock::time_point between = Clock::now();
        measured();
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(times.add(start, between, end));
    }
}

// A plug-in against the module's Render: the module's time and the plug-in's ratio.
inline void ReportAgainstModule(benchmark::State& state, const PhaseTimes& times) {
    state.counters["module_ms"] = times.referenceMilliseconds(state);
    state.counters["x_module"] = times.ratio();
}

} // namespace speklor::bench
