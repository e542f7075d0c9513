// One registration's effect instance over a loaded module, driven as a host drives
// it: fresh InData/OutData for every command, the global handle kept between
// commands, the declared controls kept with their current values. render() may run
// from many threads at once on one Effect; the other commands are one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/Records.h"
#include "standin/ControlKeeper.h"
#include "standin/ControlSet.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"
#include "standin/RegistrationRecord.h"

namespace speklor::standin {

// The records of one command, as the host hands them. The parameter list has one
// entry for the input layer and one per declared control, in declaration order. Not
// copyable: `params` points into `paramRecords`.
struct CommandRecords {
    InData in{};
    OutData out{};
    std::vector<ParamDef> paramRecords;
    std::vector<ParamDef*> params;
    LayerImage output{};

    explicit CommandRecords(std::size_t listLength) : paramRecords(listLength), params(listLength) {
        for (std::size_t i = 0; i < params.size(); ++i)
            params[i] = &paramRecords[i];
    }
    CommandRecords(const CommandRecords&) = delete;
    CommandRecords& operator=(const CommandRecords&) = delete;
};

struct CommandResult {
    ErrorCode code = kNoError;
    OutData out{};

    bool showsMessage() const noexcept { return (out.outFlags & kOutFlagShowMessage) != 0; }
    std::string message() const; // up to the NUL within the buffer
};

// Final: a host deletes its instances as Effects, never through the keeper.
class Effect final : private ControlKeeper {
  public:
    // The registration's entry point serves every command; throws HostError when the
    // module lacks it.
    Effect(Host& host, const ModuleLibrary& module, const RegistrationRecord& registration);
    // The same for the legacy or current registration, as the module's file lists it.
    Effect(Host& host, const ModuleLibrary& module, Registration which);
    ~Effect(); // sets the module down if it is set up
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
    // one the parameter list with the kept controls (position 0 an empty layer), or
    // no list (empty `params`, sent as null) before parameter set-up has succeeded.
    // The other commands get zeroed records.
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
    void setPopup(std::int32_t position, std::int32_t choice);
    void setSlider(std::int32_t position, std::int32_t value);
    void setFloatSlider(std::int32_t position, double value);
    void setAngle(std::int32_t position, std::int32_t fixedDegrees);
    void setCheckbox(std::int32_t position, std::int32_t word);

    // Renders `input` into `output` with the kept values, or with `values` (a copy
    // from controls(), changed). Thread-safe; throws HostError unless `values`
    // is complete().
    ErrorCode render(const LayerImage& input, LayerImage& output);
    ErrorCode render(const LayerImage& input, LayerImage& output, const ControlSet& values);

  private:
    ErrorCode addControl(std::int32_t index, const ParamDef& def) override;
    ErrorCode updateControlUi(std::int32_t index, const ParamDef& def) override;

    std::unique_ptr<CommandRecords> prepare(std::uint32_t command, const ControlSet* values) const;
    ErrorCode invoke(std::uint32_t command, CommandRecords& records, void* extra);
    CommandResult run(std::uint32_t command);
    template <typename Change> void change(Change&& apply);

    Host& host_;
    EntryPointFn entry_;
    bool legacy_;
    mutable std::mutex mutex_; // guards handle_ and controls_
    Handle handle_ = nullptr;
    ControlSet controls_;
};

} // namespace speklor::standin
