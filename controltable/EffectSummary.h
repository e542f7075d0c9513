// The effect in one line, as hosts list it under its name: the frei0r filter's
// explanation, the OpenFX description and the editors' descriptions. What matters
// comes first, since editors cut it at their panel's width.
#pragma once

namespace speklor {

inline constexpr char kEffectSummary[] =
    "Alpha noise, static or animated and loopable; colour passes through";

} // namespace speklor
