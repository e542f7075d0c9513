#include "render/RenderNoiseImage.h"

#include <optional>

#include "render/FloatEnvironment.h"
#include "render/RenderFront.h"

namespace speklor {

RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source, const ImageView& output,
                               const InstructionSetInfo& set) noexcept {
    const DefaultFloatEnvironment environment;

    const std::optional<NoiseSettings> settings = MakeNoiseSettings(controls);
    if (!settings) return RenderOutcome::NothingToAdd;

    if (const NoiseKernel kernel = KernelFor(set, controls.noiseType)) kernel(&*settings, &source, &output);
    return RenderOutcome::Rendered;
}

// The CPU is asked on every call rather than once into a stored choice: the core keeps
// no mutable state. The check runs CPUID (and XGETBV for AVX-512) each time, which
// under a hypervisor costs microseconds per call.
RenderOutcome RenderNoiseImage(const NoiseControls& controls, const SourceView& source,
                               const ImageView& output) noexcept {
    return RenderNoiseImage(controls, source, output, FastestInstructionSet());
}

} // namespace speklor
