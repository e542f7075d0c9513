// The plain kernels' row of the instruction-set table: every CPU runs them.
#include "render/InstructionSets.h"
#include "render/ReferenceKernels.h"

namespace speklor::reference {

namespace {
bool Supported() noexcept {
    return true;
}
} // namespace

extern constinit const InstructionSetInfo kInstructionSet{
    "reference",
    "",
    Supported,
    {RenderUniformRandom, RenderSquaredRandom, RenderUniformAnimation, RenderSquaredAnimation},
    nullptr,
    1};

} // namespace speklor::reference
