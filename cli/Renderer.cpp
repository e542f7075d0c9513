#include "cli/Renderer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "cli/ContactSheet.h"
#include "cli/ExitStatus.h"
#include "cli/Gif.h"
#include "cli/ImageIo.h"
#include "cli/Interrupt.h"
#include "cli/Progress.h"
#include "cli/StagedOutput.h"

namespace speklor::cli {
namespace {

// Contact-sheet tiles and GIF frames stay in memory until every frame is done, so
// their size shrinks with the number of frames to keep each set within this budget.
constexpr double kPreviewBudgetBytes = 256.0 * 1024 * 1024;
// GIF viewers prefer small frames, and a sheet tile this size shows the noise well.
constexpr int kGifMaxSide = 640;
constexpr int kSheetMaxSide = 512;
constexpr int kPreviewMinSide = 8;
// The contact sheet stays below about 8192 pixels a side.
constexpr int kSheetMaxWidth = 8192;

int PreviewSide(std::size_t frames, int largest) {
    const int budget = static_cast<int>(std::sqrt(kPreviewBudgetBytes / 4.0 / static_cast<double>(std::max<std::size_t>(frames, 1))));
    return std::max(kPreviewMinSide, std::min(largest, budget));
}

int SheetTileSide(std::size_t frames) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(frames))));
    return std::min(PreviewSide(frames, kSheetMaxSide), std::max(kPreviewMinSide, kSheetMaxWidth / std::max(columns, 1)));
}

// Each frame in flight holds its input, its output and the file buffers, about four
// images' worth: no more frames run at once than half the memory can hold.
unsigned ThreadsFor(unsigned wanted, std::size_t frames, long long frameBytes) {
    unsigned threads = wanted != 0 ? wanted : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, frames));
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && frameBytes > 0) {
        const long long budget = static_cast<long long>(pages) * pageSize / 2;
        const long long fit = budget / (4 * frameBytes);
        threads = static_cast<unsigned>(std::clamp<long long>(fit, 1, threads));
    }
    return std::max(1u, threads);
}

} // namespace

void RenderSequence(const ModuleSession& session, const SequencePlan& plan, const RenderSettings& settings) {
    const std::size_t count = plan.jobs.size();
    LoadedImage still;
    if (plan.stillInput) still = ReadImage(plan.jobs.front().input);

    StagedOutput staged;
    std::vector<ArgbImage> sheetTiles(plan.contactSheet.empty() ? 0 : count);
    std::vector<ArgbImage> gifFrames(plan.gif.empty() ? 0 : count);
    const int tileSide = SheetTileSide(count);
    const int gifSide = PreviewSide(count, kGifMaxSide);

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    Progress progress(static_cast<int>(count), settings.progress);

    auto fail = [&] {
        std::lock_guard lock(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true);
    };
    auto work = [&] {
        try {
            // Each thread renders with values of its own: frames differ in angle.
            standin::ControlSet values = session.declared();
            while (!failed.load() && !Interrupted()) {
                const std::size_t i = next.fetch_add(1);
                if (i >= count) return;
                const FrameJob& job = plan.jobs[i];
                LoadedImage own;
                if (!plan.stillInput) own = ReadImage(job.input);
                const LoadedImage& input = plan.stillInput ? still : own;
                ApplyControls(values, settings.values, settings.angle.at(job.place, plan.listLength));
                const ArgbImage rendered = session.render(input.image, values);
                if (!job.output.empty()) {
                    WriteImage(job.output, staged.stage(job.output), rendered, &input.origin,
                               settings.compression ? &*settings.compression : nullptr);
                }
                if (!sheetTiles.empty()) sheetTiles[i] = OverCheckerboard(rendered, tileSide);
                if (!gifFrames.empty()) gifFrames[i] = OverCheckerboard(rendered, gifSide);
                progress.frameDone();
            }
        } catch (...) {
            fail();
        }
    };

    const ImageSize size = plan.stillInput ? ImageSize{still.image.width, still.image.height, 8}
                                           : ReadImageSize(plan.jobs.front().input);
    const unsigned threads = ThreadsFor(settings.threads, count, 4LL * size.width * size.height);
    if (threads <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        pool.reserve(threads);
        try {
            for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads than asked for still render every frame.
            if (pool.empty()) work();
        }
        for (std::thread& t : pool) t.join();
    }
    if (error) std::rethrow_exception(error);
    if (Interrupted()) throw CliError(kExitInterrupted, "interrupted; no output was written");

    if (!gifFrames.empty()) {
        for (const ArgbImage& f : gifFrames) {
            if (f.width != gifFrames.front().width || f.height != gifFrames.front().height) {
                throw CliError(kExitRender, "cannot write '" + plan.gif +
                                                "': the frames differ in size, which an animated GIF cannot hold");
            }
        }
        WriteAnimatedGif(plan.gif, staged.stage(plan.gif), gifFrames, settings.framesPerSecond);
    }
    if (!sheetTiles.empty()) {
        WriteImage(plan.contactSheet, staged.stage(plan.contactSheet), LayOutSheet(sheetTiles));
    }
    staged.commit();
}

} // namespace speklor::cli
