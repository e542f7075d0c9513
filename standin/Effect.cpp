/*
 * Drives one module entry point through its commands: prepare() builds fresh records, invoke()
 * makes the call inside a CommandScope, and send() takes back what a host keeps from them. While a
 * command runs, the module's declarations come back in through addControl() and updateControlUi(),
 * so mutex_ is never held when the module is entered. That mutex guards the handle and the kept
 * controls, and callers get copies of both. render() goes straight to prepare() and invoke() with
 * its own set of values and keeps nothing afterwards.
 */
#include "standin/Effect.h"

#include <cstring>

#include "standin/CommandScope.h"
#include "standin/HostError.h"
#include "standin/RegistrationReader.h"

namespace speklor::standin {

namespace {
// Far more controls than any effect declares; a module that keeps adding is broken.
constexpr std::size_t kMaxDeclaredControls = 1024;
} // namespace

// A message that fills the buffer without a NUL ends at the buffer's size.
std::string CommandResult::message() const {
    return std::string(out.message, strnlen(out.message, sizeof out.message));
}

// entry_ is a bare function pointer and host_ a reference, so the module must stay loaded and the
// host alive until the destructor has run, since it may still send a command.
Effect::Effect(Host& host, const ModuleLibrary& module, const RegistrationRecord& registration)
    : host_(host), entry_(module.entry(registration.entryName)), legacy_(registration.legacy) {}

Effect::Effect(Host& host, const ModuleLibrary& module, Registration which)
    : Effect(host, module,
             ChooseRegistration(ReadRegistrations(module.path()), which, module.path().string())) {}

// Set up means a non-null global handle, so a set-down that left the handle null is not repeated
// here.
Effect::~Effect() {
    if (setUp()) {
        try {
            globalSetdown();
        } catch (...) {
            // nothing may leave a destructor
        }
    }
}

namespace {
// Codes are compared as numbers because send() and call() accept any code, not just those
// HostCommand names.
bool TakesParams(std::uint32_t command) {
    return command == static_cast<std::uint32_t>(HostCommand::Render) ||
           command == static_cast<std::uint32_t>(HostCommand::ControlChanged) ||
           command == static_cast<std::uint32_t>(HostCommand::ControlsRefresh);
}
} // namespace

std::unique_ptr<CommandRecords> Effect::prepare(std::uint32_t command,
                                                const ControlSet* values) const {
    // Covers the handle and the kept controls. A caller's own `values` are outside this lock and
    // must not change during the call.
    std::lock_guard lock(mutex_);
    const ControlSet& set = values != nullptr ? *values : controls_;
    const auto declared = static_cast<std::int32_t>(set.controls().size());
    // One more than the declared controls: three controls make four records, with the input layer
    // at index 0.
    auto records = std::make_unique<CommandRecords>(static_cast<std::size_t>(declared) + 1);
    host_.fillServices(records->in);
    records->in.effectRef = const_cast<Effect*>(this)->ControlKeeper::effectRef();
    records->in.globalData = handle_;
    // Handed in the out record too, so a module that leaves the field alone gives the present
    // handle back to send().
    records->out.globalData = handle_;
    if (!TakesParams(command))
        return records;
    // A host has no list to hand before the module has declared its controls.
    if (!set.complete()) {
        // Empty `params` is what makes invoke() send a null list.
        records->params.clear();
        return records;
    }
    // Each record's text pointer aims into `set`, so that set must outlive the records.
    for (std::int32_t position = 1; position <= declared; ++position)
        records->paramRecords[static_cast<std::size_t>(position)] = set.handedRecord(position);
    return records;
}

std::unique_ptr<CommandRecords> Effect::records(std::uint32_t command) const {
    return prepare(command, nullptr);
}

ErrorCode Effect::invoke(std::uint32_t command, CommandRecords& records, void* extra) {
    // Must enclose the entry call: the services find their host and this instance through the
    // command running on the thread.
    CommandScope scope(host_, this);
    ParamDef** list = records.params.empty() ? nullptr : records.params.data();
    return entry_(command, &records.in, &records.out, list, &records.output, extra);
}

ErrorCode Effect::send(std::uint32_t command, CommandRecords& records, void* extra) {
    if (command == static_cast<std::uint32_t>(HostCommand::ParamsSetup)) {
        // Cleared before the call because the module declares its controls during it. With the
        // length at 0, a failed set-up leaves the set incomplete. The lock ends with this block,
        // as addControl() takes the same non-recursive mutex and would deadlock.
        std::lock_guard lock(mutex_);
        controls_.controls().clear();
        controls_.setListLength(0);
    }
    const ErrorCode code = invoke(command, records, extra);
    if (command == static_cast<std::uint32_t>(HostCommand::ParamsSetup) && code == kNoError) {
        // How long the list is from now on, as the module counts it.
        std::lock_guard lock(mutex_);
        // The count includes the input layer: a module that declared three controls reports 4.
        controls_.setListLength(records.out.paramCount);
    } else if (command == static_cast<std::uint32_t>(HostCommand::GlobalSetup) &&
               code == kNoError) {
        std::lock_guard lock(mutex_);
        // Kept on success only; a failed set-up leaves the earlier handle in place.
        handle_ = records.out.globalData;
    } else if (command == static_cast<std::uint32_t>(HostCommand::GlobalSetdown)) {
        std::lock_guard lock(mutex_);
        // Taken whatever the code, unlike after set-up, so the handle the module leaves decides
        // what setUp() answers.
        handle_ = records.out.globalData;
    }
    return code;
}

CommandResult Effect::run(std::uint32_t command) {
    return call(command, nullptr);
}

CommandResult Effect::call(std::uint32_t command, void* extra) {
    auto prepared = records(command);
    CommandResult result;
    result.code = send(command, *prepared, extra);
    // Copied out because the records go away on return.
    result.out = prepared->out;
    return result;
}

CommandResult Effect::globalSetup() {
    return run(static_cast<std::uint32_t>(HostCommand::GlobalSetup));
}
CommandResult Effect::paramsSetup() {
    return run(static_cast<std::uint32_t>(HostCommand::ParamsSetup));
}
CommandResult Effect::about() {
    return run(static_cast<std::uint32_t>(HostCommand::About));
}
CommandResult Effect::controlChanged() {
    return run(static_cast<std::uint32_t>(HostCommand::ControlChanged));
}
CommandResult Effect::controlsRefresh() {
    return run(static_cast<std::uint32_t>(HostCommand::ControlsRefresh));
}
CommandResult Effect::globalSetdown() {
    return run(static_cast<std::uint32_t>(HostCommand::GlobalSetdown));
}

bool Effect::setUp() const {
    std::lock_guard lock(mutex_);
    return handle_ != nullptr;
}

Handle Effect::globalHandle() const {
    std::lock_guard lock(mutex_);
    return handle_;
}

ControlSet Effect::controls() const {
    std::lock_guard lock(mutex_);
    return controls_;
}

// An undeclared position throws HostError from at(), and the lock is released on the way out.
DeclaredControl Effect::control(std::int32_t position) const {
    std::lock_guard lock(mutex_);
    return controls_.at(position);
}

// The setters share this path, so the kind check and the write happen under one lock. A HostError
// from `apply` reaches the caller.
template <typename Change> void Effect::change(Change&& apply) {
    std::lock_guard lock(mutex_);
    apply(controls_);
}

void Effect::setPopup(std::int32_t position, std::int32_t choice) {
    change([&](ControlSet& s) { s.setPopup(position, choice); });
}
void Effect::setSlider(std::int32_t position, std::int32_t value) {
    change([&](ControlSet& s) { s.setSlider(position, value); });
}
void Effect::setFloatSlider(std::int32_t position, double value) {
    change([&](ControlSet& s) { s.setFloatSlider(position, value); });
}
void Effect::setAngle(std::int32_t position, std::int32_t fixedDegrees) {
    change([&](ControlSet& s) { s.setAngle(position, fixedDegrees); });
}
void Effect::setCheckbox(std::int32_t position, std::int32_t word) {
    change([&](ControlSet& s) { s.setCheckbox(position, word); });
}

ErrorCode Effect::render(const LayerImage& input, LayerImage& output) {
    // A snapshot: setters called during the frame do not affect it, and the text its records point
    // to lives until the call returns.
    const ControlSet values = controls();
    return render(input, output, values);
}

ErrorCode Effect::render(const LayerImage& input, LayerImage& output, const ControlSet& values) {
    // Without this check prepare() would hand the module a null list.
    if (!values.complete())
        throw HostError("render before parameter set-up has declared every control");
    const auto command = static_cast<std::uint32_t>(HostCommand::Render);
    const std::unique_ptr<CommandRecords> records = prepare(command, &values);
    records->paramRecords[0].u.layer = input; // the input layer, always first
    records->output = output;
    // Uses invoke() and not send(), so frames rendering at once never write the handle or the kept
    // controls.
    return invoke(command, *records, nullptr);
}

// The index goes unused because Host::addParam lets only kAppendParam through; the order of calls
// gives the position, the first being 1.
ErrorCode Effect::addControl(std::int32_t, const ParamDef& def) {
    std::lock_guard lock(mutex_);
    auto& kept = controls_.controls();
    if (kept.size() >= kMaxDeclaredControls)
        return kHostRejected;
    DeclaredControl control;
    control.def = def;
    // `kind` tells which member of `u` holds the text, so it is tested before either is read. The
    // text is copied because the module's pointer need not stay valid after the call; a null one
    // leaves secondText empty.
    const char* text = nullptr;
    if (def.kind == ParamKind::Popup)
        text = def.u.popup.choices;
    if (def.kind == ParamKind::Checkbox)
        text = def.u.checkbox.label;
    if (text != nullptr)
        control.secondText = text;
    kept.push_back(std::move(control));
    return kNoError;
}

ErrorCode Effect::updateControlUi(std::int32_t index, const ParamDef& def) {
    std::lock_guard lock(mutex_);
    auto& kept = controls_.controls();
    // Positions start at 1, so 0, the input layer, is refused. With three controls, 3 is the last
    // accepted and reaches kept[2].
    if (index < 1 || static_cast<std::size_t>(index) > kept.size())
        return kHostRejected;
    if (std::memchr(def.name, '\0', sizeof def.name) == nullptr)
        return kHostRejected; // unterminated name
    ParamDef& target = kept[static_cast<std::size_t>(index - 1)].def;
    // Only the name and UI flags are taken; the kept value and kind stay, whatever else `def`
    // holds.
    std::memcpy(target.name, def.name, sizeof target.name);
    target.uiFlags = def.uiFlags;
    return kNoError;
}

} // namespace speklor::standin
