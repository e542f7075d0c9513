// The one thing the plug-in keeps between calls: the host record that setHost hands
// it, as the API requires. Everything else comes from the host on each action.
#pragma once

#include "ofx/api/Core.h"

namespace speklor::ofx {

void KeepHost(const OfxHost* host) noexcept;
// Null before setHost.
const OfxHost* KeptHost() noexcept;

} // namespace speklor::ofx
