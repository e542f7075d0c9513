// Hosts run frei0r instances on many threads: one instance per thread (GStreamer,
// ffmpeg, several MLT filters), and concurrent f0r_update calls on one instance, one
// per horizontal slice (MLT with the filter property `threads`). Every frame must
// equal the same frame rendered alone; built under ThreadSanitizer this also shows
// that the plugin shares nothing and changes nothing during an update.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/frei0r/FilterLibrary.h"

namespace speklor::test {
namespace {

using Frame = std::vector<std::uint32_t>;

constexpr unsigned kWidth = 45; // odd, so vector remainders are exercised
constexpr unsigned kHeight = 8;
constexpr int kThreads = 8;
constexpr int kFramesPerThread = 12;

const char* const kNoises[] = {"uniform random", "squared random", "uniform animation",
                               "squared animation"};
const char* const kAlphas[] = {"add", "clamp", "scale", "edges"};
const char* const kOverflows[] = {"clip", "wrap back", "wrap"};

Frame Source(int seed) {
    Frame frame(kWidth * kHeight);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::uint32_t>((i + seed) * 2654435761u);
    return frame;
}

// Instance `k`'s parameters: every noise type, alpha and overflow mode, and time moving.
void Configure(PluginInstance& plugin, int k) {
    plugin.set(0, kNoises[k % 4]);
    plugin.set(1, 0.2 + 0.05 * (k % 7));
    plugin.set(2, kAlphas[k / 4 % 4]);
    plugin.set(3, kOverflows[k % 3]);
    plugin.set(4, 0.01 * k);
    plugin.set(5, 0.5);
    plugin.set(6, k % 2);
}

TEST(ConcurrentUpdates, OneInstancePerThread) {
    const Frame source = Source(3);
    std::vector<std::vector<Frame>> serial(
        kThreads, std::vector<Frame>(kFramesPerThread, Frame(source.size())));
    for (int t = 0; t < kThreads; ++t) {
        PluginInstance plugin(kWidth, kHeight);
        Configure(plugin, t);
        for (int f = 0; f < kFramesPerThread; ++f)
            plugin.update(f / 25.0, source.data(), serial[t][f].data());
    }

    std::vector<std::vector<Frame>> parallel(
        kThreads, std::vector<Frame>(kFramesPerThread, Frame(source.size())));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Instances come and go on every thread, as hosts build them per clip.
            for (int f = 0; f < kFramesPerThread; ++f) {
                PluginInstance plugin(kWidth, kHeight);
                Configure(plugin, t);
                plugin.update(f / 25.0, source.data(), parallel[t][f].data());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int f = 0; f < kFramesPerThread; ++f)
            EXPECT_EQ(parallel[t][f], serial[t][f]) << t << " " << f;
    }
}

TEST(ConcurrentUpdates, SlicesOfOneFrameOnOneInstance) {
    // The instance is built for one slice's height; every call hands it another
    // slice's rows as if they were a whole frame.
    constexpr unsigned kSliceRows = 2;
    constexpr unsigned kSlices = kHeight / kSliceRows;
    for (int k = 0; k < 4; ++k) {
        PluginInstance plugin(kWidth, kSliceRows);
        Configure(plugin, k * 5);
        // A bad string reported before the updates must not be reported again by them.
        testing::internal::CaptureStderr();
        plugin.set(3, "no such overflow");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("no such overflow"), std::string::npos);

        const Frame source = Source(k);
        Frame serial(source.size());
        constexpr int kRounds = 4;
        std::vector<Frame> parallel(kRounds, Frame(source.size()));
        const std::size_t sliceWords = kWidth * kSliceRows;
        for (unsigned s = 0; s < kSlices; ++s) {
            plugin.update(0.5, source.data() + s * sliceWords, serial.data() + s * sliceWords);
        }
        testing::internal::CaptureStderr();
        std::vector<std::thread> threads;
        for (int round = 0; round < kRounds; ++round) {
            for (unsigned s = 0; s < kSlices; ++s) {
                threads.emplace_back([&, round, s] {
                    plugin.update(0.5, source.data() + s * sliceWords,
                                  parallel[round].data() + s * sliceWords);
                });
            }
        }
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        for (const Frame& frame : parallel)
            EXPECT_EQ(frame, serial) << k;
    }
}

} // namespace
} // namespace speklor::test
