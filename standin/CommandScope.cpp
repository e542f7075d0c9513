/*
 * Links the scopes of each thread into a stack: construction saves the current pointer and
 * destruction restores it, so scopes must end in reverse order.
 */
#include "standin/CommandScope.h"

namespace speklor::standin {

namespace {
thread_local const CommandContext* tCurrent = nullptr;
}

const CommandContext* CurrentCommand() noexcept {
    return tCurrent;
}

CommandScope::CommandScope(Host& host, ControlKeeper* keeper) noexcept
    : context_{&host, keeper}, previous_(tCurrent) {
    tCurrent = &context_;
}

CommandScope::~CommandScope() {
    tCurrent = previous_;
}

} // namespace speklor::standin
