#include "render/RenderNoise.h"

namespace speklor {

// Placeholder until the render front lands.
ErrorCode RenderNoise(const InData*, ParamDef**, bool, LayerImage*) noexcept { return kNoError; }

} // namespace speklor
