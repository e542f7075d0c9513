#include "ofx/HostConnection.h"

#include <atomic>

namespace speklor::ofx {

namespace {
// Set by setHost before any action; read by actions on any of the host's threads.
std::atomic<const OfxHost*> gHost{nullptr};
} // namespace

void KeepHost(const OfxHost* host) noexcept {
    gHost.store(host, std::memory_order_release);
}

const OfxHost* KeptHost() noexcept {
    return gHost.load(std::memory_order_acquire);
}

} // namespace speklor::ofx
