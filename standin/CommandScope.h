// The host and instance serving the command in progress on this thread. Several host
// services receive no instance argument, so they find their host here; being
// thread_local, many hosts and many render threads can work at once.
#pragma once

namespace speklor::standin {

class Host;
class ControlKeeper;

struct CommandContext {
    Host* host = nullptr;
    ControlKeeper* keeper = nullptr; // null outside an effect instance's command
};

// The innermost active scope on this thread, or null.
const CommandContext* CurrentCommand() noexcept;

class CommandScope {
  public:
    CommandScope(Host& host, ControlKeeper* keeper) noexcept;
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

  private:
    CommandContext context_;
    const CommandContext* previous_;
};

} // namespace speklor::standin
