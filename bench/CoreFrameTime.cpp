// The render core's time for one 8-bit frame, the median of a number of renders, for
// each noise type: what bench/python-bench holds the Python module's render against.
//   speklor_core_frame_time WIDTH HEIGHT RENDERS
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/CoreControls.h"
#include "bench/Frame.h"
#include "bench/Timing.h"
#include "render/NoiseSettings.h"
#include "render/RenderNoiseImage.h"

int main(int argc, char** argv) {
    using namespace speklor;
    if (argc != 4) {
        std::fprintf(stderr, "usage: speklor_core_frame_time WIDTH HEIGHT RENDERS\n");
        return 2;
    }
    const auto width = static_cast<std::int32_t>(std::atoi(argv[1]));
    const auto height = static_cast<std::int32_t>(std::atoi(argv[2]));
    const int renders = std::max(1, std::atoi(argv[3]));
    bench::Frame source(width, height), output(width, height);
    for (std::size_t i = 0; i < source.bytes; ++i)
        source.data()[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    // numpy's RGBA, as the Python module renders it.
    source.view.alpha = output.view.alpha = AlphaPosition::Last;
    for (std::int32_t noise :
         {kUniformRandom, kSquaredRandom, kUniformAnimation, kSquaredAnimation}) {
        const NoiseControls controls = bench::CoreControls(noise);
        std::vector<double> times;
        for (int r = 0; r < renders; ++r) {
            const bench::Clock::time_point start = bench::Clock::now();
            RenderNoiseImage(controls, source.source(), output.view);
            times.push_back(bench::Seconds(start, bench::Clock::now()));
        }
        std::nth_element(times.begin(), times.begin() + renders / 2, times.end());
        std::printf("%d %.4f\n", noise, times[renders / 2] * 1e3);
    }
    return 0;
}
