// What keeps an effect instance's declared controls: addParam and updateParamUi
// land here, found through the effectRef the module hands back.
#pragma once

#include <cstdint>

#include "host/Records.h"

namespace speklor::standin {

class ControlKeeper {
  public:
    virtual ErrorCode addControl(std::int32_t index, const ParamDef& def) = 0;
    virtual ErrorCode updateControlUi(std::int32_t index, const ParamDef& def) = 0;
    EffectRef effectRef() noexcept { return reinterpret_cast<EffectRef>(this); }

  protected:
    ~ControlKeeper() = default;
};

} // namespace speklor::standin
