// The one dispatcher both entry points forward to.
#pragma once

#include <cstdint>

#include "host/Records.h"

namespace speklor {

ErrorCode EffectDispatch(std::uint32_t command, InData* in, OutData* out, ParamDef** params,
                         LayerImage* output, bool legacy, void* extra) noexcept;

} // namespace speklor
