// One registration's effect instance over a loaded module, driven as a host drives
// it: fresh InData/OutData for every command, the global handle kept between
// commands, the declared controls kept with their current values. render() may run
// from many threads at once on one Effect; the other commands are one at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "effect/ParamIndex.h"
#include "host/Records.h"
#include "standin/ControlKeeper.h"
#include "standin/ControlSet.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"

namespace speklor::standin {

enum class Registration { Legacy, Current };

// The entry point of a registration: "FilterMain" (legacy) or "main_new" (current).
std::string_view EntryName(Registration registration) noexcept;

// The records of one command, as the host hands them. Not copyable: `params` points
// into `paramRecords`.
struct CommandRecords {
    InData in{};
    OutData out{};
    std::array<ParamDef, kParamCount> paramRecords{};
    std::array<ParamDef*, kParamCount> params{};
    LayerImage output{};

    CommandRecords() {
        for (std::size_t i = 0; i < params.size(); ++i) params[i] = &paramRecords[i];
    }
    CommandRecords(const CommandRecords&) = delete;
    CommandRecords& operator=(const CommandRecords&) = delete;
};

struct CommandResult {
    ErrorCode code = kNoError;
    OutData out{};

    bool showsMessage() const noexcept { return (out.outFlags & kOutFlagShowMessage) != 0; }
    std::string message() const;  // up to the NUL within the buffer
};

class Effect : private ControlKeeper {
public:
    // Legacy when `entryName` is "FilterMain"; throws HostError when the module lacks it.
    Effect(Host& host, const ModuleLibrary& module, std::string_view entryName);
    Effect(Host& host, const ModuleLibrary& module, Registration registration);
    ~Effect();  // sets the module down if it is set up
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    bool legacy() const noexcept { return legacy_; }
    Host& host() noexcept { return host_; }
    EffectRef effectRef() noexcept { return ControlKeeper::effectRef(); }

    CommandResult globalSetup();
    CommandResult paramsSetup();
    CommandResult about();
    CommandResult controlChanged();
    CommandResult controlsRefresh();
    CommandResult globalSetdown();

    // Records for `command` as the host would build them: zeroed host spans, the
    // services, the global handle in both records, and for the commands that take
    // one the parameter list with the kept controls (position 0 an empty layer).
    std::unique_ptr<CommandRecords> records(std::uint32_t command) const;
    // Sends `command` with the caller's records (a test may have changed them), then
    // takes what a host takes from them: the global handle after set-up and
    // set-down. ParamsSetup starts a fresh list of declared controls.
    ErrorCode send(std::uint32_t command, CommandRecords& records, void* extra = nullptr);
    // records() + send(), for any code.
    CommandResult call(std::uint32_t command, void* extra = nullptr);

    bool setUp() const;
    Handle globalHandle() const;

    // The declared controls (a copy) and their values.
    ControlSet controls() const;
    DeclaredControl control(std::int32_t position) const;
    void setNoise(std::int32_t choice);
    void setAmountPercent(double percent);
    void setOriginalAlpha(std::int32_t choice);
    void setOverflow(std::int32_t choice);
    void setAngle(std::int32_t fixedDegrees);
    void setCycle(std::int32_t word);
    void setRevolutions(std::int32_t revolutions);

    // Renders `input` into `output` with the kept values, or with `values` (a copy
    // from controls(), changed). Thread-safe; throws HostError before the nine
    // controls are declared.
    ErrorCode render(const LayerImage& input, LayerImage& output);
    ErrorCode render(const LayerImage& input, LayerImage& output, const ControlSet& values);

private:
    ErrorCode addControl(std::int32_t index, const ParamDef& def) override;
    ErrorCode updateControlUi(std::int32_t index, const ParamDef& def) override;

    void fillRecords(CommandRecords& records, std::uint32_t command, const ControlSet* values) const;
    ErrorCode invoke(std::uint32_t command, CommandRecords& records, void* extra);
    CommandResult run(std::uint32_t command);
    template <typename Change> void change(Change&& apply);

    Host& host_;
    EntryPointFn entry_;
    bool legacy_;
    mutable std::mutex mutex_;  // guards handle_ and controls_
    Handle handle_ = nullptr;
    ControlSet controls_;
};

} // namespace speklor::standin
