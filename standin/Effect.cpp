#include "standin/Effect.h"

#include <cstring>

#include "standin/CommandScope.h"
#include "standin/HostError.h"

namespace speklor::standin {

std::string_view EntryName(Registration registration) noexcept {
    return registration == Registration::Legacy ? "FilterMain" : "main_new";
}

std::string CommandResult::message() const {
    return std::string(out.message, strnlen(out.message, sizeof out.message));
}

Effect::Effect(Host& host, const ModuleLibrary& module, std::string_view entryName)
    : host_(host), entry_(module.entry(entryName)), legacy_(entryName == EntryName(Registration::Legacy)) {}

Effect::Effect(Host& host, const ModuleLibrary& module, Registration registration)
    : Effect(host, module, EntryName(registration)) {}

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
bool TakesParams(std::uint32_t command) {
    return command == static_cast<std::uint32_t>(HostCommand::Render) ||
           command == static_cast<std::uint32_t>(HostCommand::ControlChanged) ||
           command == static_cast<std::uint32_t>(HostCommand::ControlsRefresh);
}
}

void Effect::fillRecords(CommandRecords& records, std::uint32_t command, const ControlSet* values) const {
    host_.fillServices(records.in);
    records.in.effectRef = const_cast<Effect*>(this)->ControlKeeper::effectRef();
    std::lock_guard lock(mutex_);
    records.in.globalData = handle_;
    records.out.globalData = handle_;
    if (!TakesParams(command)) return;
    const ControlSet& set = values != nullptr ? *values : controls_;
    const auto declared = static_cast<std::int32_t>(set.controls().size());
    for (std::int32_t position = 1; position <= declared && position < kParamCount; ++position)
        records.paramRecords[static_cast<std::size_t>(position)] = set.handedRecord(position);
}

std::unique_ptr<CommandRecords> Effect::records(std::uint32_t command) const {
    auto records = std::make_unique<CommandRecords>();
    fillRecords(*records, command, nullptr);
    return records;
}

ErrorCode Effect::invoke(std::uint32_t command, CommandRecords& records, void* extra) {
    CommandScope scope(host_, this);
    return entry_(command, &records.in, &records.out, records.params.data(), &records.output, extra);
}

ErrorCode Effect::send(std::uint32_t command, CommandRecords& records, void* extra) {
    if (command == static_cast<std::uint32_t>(HostCommand::ParamsSetup)) {
        std::lock_guard lock(mutex_);
        controls_.controls().clear();
    }
    const ErrorCode code = invoke(command, records, extra);
    if (command == static_cast<std::uint32_t>(HostCommand::GlobalSetup) && code == kNoError) {
        std::lock_guard lock(mutex_);
        handle_ = records.out.globalData;
    } else if (command == static_cast<std::uint32_t>(HostCommand::GlobalSetdown)) {
        std::lock_guard lock(mutex_);
        handle_ = records.out.globalData;
    }
    return code;
}

CommandResult Effect::run(std::uint32_t command) { return call(command, nullptr); }

CommandResult Effect::call(std::uint32_t command, void* extra) {
    auto prepared = records(command);
    CommandResult result;
    result.code = send(command, *prepared, extra);
    result.out = prepared->out;
    return result;
}

CommandResult Effect::globalSetup() { return run(static_cast<std::uint32_t>(HostCommand::GlobalSetup)); }
CommandResult Effect::paramsSetup() { return run(static_cast<std::uint32_t>(HostCommand::ParamsSetup)); }
CommandResult Effect::about() { return run(static_cast<std::uint32_t>(HostCommand::About)); }
CommandResult Effect::controlChanged() { return run(static_cast<std::uint32_t>(HostCommand::ControlChanged)); }
CommandResult Effect::controlsRefresh() { return run(static_cast<std::uint32_t>(HostCommand::ControlsRefresh)); }
CommandResult Effect::globalSetdown() { return run(static_cast<std::uint32_t>(HostCommand::GlobalSetdown)); }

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

DeclaredControl Effect::control(std::int32_t position) const {
    std::lock_guard lock(mutex_);
    return controls_.at(position);
}

template <typename Change> void Effect::change(Change&& apply) {
    std::lock_guard lock(mutex_);
    apply(controls_);
}

void Effect::setNoise(std::int32_t choice) { change([&](ControlSet& s) { s.setNoise(choice); }); }
void Effect::setAmountPercent(double percent) { change([&](ControlSet& s) { s.setAmountPercent(percent); }); }
void Effect::setOriginalAlpha(std::int32_t choice) { change([&](ControlSet& s) { s.setOriginalAlpha(choice); }); }
void Effect::setOverflow(std::int32_t choice) { change([&](ControlSet& s) { s.setOverflow(choice); }); }
void Effect::setAngle(std::int32_t fixedDegrees) { change([&](ControlSet& s) { s.setAngle(fixedDegrees); }); }
void Effect::setCycle(std::int32_t word) { change([&](ControlSet& s) { s.setCycle(word); }); }
void Effect::setRevolutions(std::int32_t revolutions) {
    change([&](ControlSet& s) { s.setRevolutions(revolutions); });
}

ErrorCode Effect::render(const LayerImage& input, LayerImage& output) {
    const ControlSet values = controls();
    return render(input, output, values);
}

ErrorCode Effect::render(const LayerImage& input, LayerImage& output, const ControlSet& values) {
    if (!values.complete()) throw HostError("render before the nine controls are declared");
    const auto command = static_cast<std::uint32_t>(HostCommand::Render);
    CommandRecords records;
    fillRecords(records, command, &values);
    records.paramRecords[kParamInput].u.layer = input;
    records.output = output;
    const ErrorCode code = invoke(command, records, nullptr);
    return code;
}

ErrorCode Effect::addControl(std::int32_t, const ParamDef& def) {
    std::lock_guard lock(mutex_);
    auto& kept = controls_.controls();
    if (kept.size() >= static_cast<std::size_t>(kParamCount - 1)) return kHostRejected;
    DeclaredControl control;
    control.def = def;
    const char* text = nullptr;
    if (def.kind == ParamKind::Popup) text = def.u.popup.choices;
    if (def.kind == ParamKind::Checkbox) text = def.u.checkbox.label;
    if (text != nullptr) control.secondText = text;
    kept.push_back(std::move(control));
    return kNoError;
}

ErrorCode Effect::updateControlUi(std::int32_t index, const ParamDef& def) {
    std::lock_guard lock(mutex_);
    auto& kept = controls_.controls();
    if (index < 1 || static_cast<std::size_t>(index) > kept.size()) return kHostRejected;
    if (std::memchr(def.name, '\0', sizeof def.name) == nullptr) return kHostRejected;  // unterminated name
    ParamDef& target = kept[static_cast<std::size_t>(index - 1)].def;
    std::memcpy(target.name, def.name, sizeof target.name);
    target.uiFlags = def.uiFlags;
    return kNoError;
}

} // namespace speklor::standin
