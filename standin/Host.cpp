/*
 * Answers the service calls a module makes while a command runs. The module gets plain C
 * functions; each goes through Serve(), which finds the host of the command on this thread and
 * calls the matching Host method. That method checks the arguments, applies the faults configured
 * in faults_, does the work and records the call with its result. Calls about controls go on to
 * the running instance through KeeperFor().
 */
#include "standin/Host.h"

#include <cstring>
#include <new>

#include "standin/CommandScope.h"
#include "standin/ControlKeeper.h"
#include "standin/ImageServices.h"
#include "standin/MessageFormat.h"

namespace speklor::standin {

namespace {

// Null when no command is running on this thread.
Host* CurrentHost() {
    const CommandContext* context = CurrentCommand();
    return context != nullptr ? context->host : nullptr;
}

// The instance behind `effect`, when it is the one whose command is running.
ControlKeeper* KeeperFor(EffectRef effect) {
    // Comparing the references refuses one that belongs to another instance, even an instance of
    // the same host.
    const CommandContext* context = CurrentCommand();
    if (context == nullptr || context->keeper == nullptr || context->keeper->effectRef() != effect)
        return nullptr;
    return context->keeper;
}

// A byte-for-byte copy, so the log still has the record once the module's own is gone. Text it
// points to is not followed.
std::vector<std::uint8_t> BytesOf(const ParamDef* def) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(def);
    return {first, first + sizeof(ParamDef)};
}

// A service answers; it never throws into the module, whose frames cannot unwind
// (it is built without exceptions, so nothing can unwind through its entries). All the host's own
// work can throw is running out of memory (the call log, the string copies, handle
// blocks, suite counts), so that is what the module hears. `refused` answers a call
// made outside any command of this host.
template <typename Result, typename Call>
Result Serve(Result refused, Result outOfMemory, Call&& call) noexcept {
    // Outside a command there is no host, so a refused call leaves no log entry either.
    Host* host = CurrentHost();
    if (host == nullptr)
        return refused;
    try {
        return call(*host);
    } catch (...) {
        // Must catch everything: the function is noexcept, so an exception that got past here
        // would end the process.
        return outOfMemory;
    }
}

} // namespace

// The C functions the module calls. Those without an instance argument find their
// host through the command running on this thread.
extern "C" {

// The pattern for the services that return a code: kHostRejected outside a command, kOutOfMemory
// when the host's work throws, otherwise the method's own answer.
static ErrorCode StandinAddParam(EffectRef effect, std::int32_t index, const ParamDef* def) {
    return Serve(kHostRejected, kOutOfMemory,
                 [&](Host& h) { return h.addParam(effect, index, def); });
}
static ErrorCode StandinRegisterStrings(StringTableRef* tableRef, std::int32_t version) {
    return Serve(kHostRejected, kOutOfMemory,
                 [&](Host& h) { return h.registerStrings(tableRef, version); });
}
static const char* StandinGetString(StringTableRef table, std::int32_t id, std::int32_t reserved1,
                                    std::int32_t reserved2) {
    // The result type is named because it would be deduced as std::nullptr_t from the arguments.
    // Refusal and lack of memory both come back as null.
    return Serve<const char*>(
        nullptr, nullptr, [&](Host& h) { return h.getString(table, id, reserved1, reserved2); });
}
static ErrorCode StandinReleaseStrings(StringTableRef* tableRef) {
    return Serve(kHostRejected, kOutOfMemory, [&](Host& h) { return h.releaseStrings(tableRef); });
}
static ErrorCode StandinCopyImage(EffectRef effect, const LayerImage* source,
                                  LayerImage* destination, const void* sourceRect,
                                  const void* destinationRect) {
    return Serve(kHostRejected, kOutOfMemory, [&](Host& h) {
        return h.copyImage(effect, source, destination, sourceRect, destinationRect);
    });
}
static ErrorCode StandinFillImage(EffectRef effect, const void* colour, const void* rect,
                                  LayerImage* destination) {
    return Serve(kHostRejected, kOutOfMemory,
                 [&](Host& h) { return h.fillImage(effect, colour, rect, destination); });
}
static Handle StandinNewHandle(std::uint64_t size) {
    // As in StandinGetString, null stands for refusal and for lack of memory, so the type has to
    // be named.
    return Serve<Handle>(nullptr, nullptr, [&](Host& h) { return h.newHandle(size); });
}
static ErrorCode StandinDisposeHandle(Handle handle) {
    return Serve(kHostRejected, kOutOfMemory, [&](Host& h) { return h.disposeHandle(handle); });
}
static ErrorCode StandinFormatMessage(char* buffer, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // Only this variadic function can start the argument list, so it is passed down by reference.
    // Serve() does not throw, so va_end is always reached.
    const ErrorCode result = Serve(kHostRejected, kOutOfMemory,
                                   [&](Host& h) { return h.formatMessage(buffer, format, args); });
    va_end(args);
    return result;
}
static ErrorCode StandinCopyString(char* destination, const char* source) {
    return Serve(kHostRejected, kOutOfMemory,
                 [&](Host& h) { return h.copyString(destination, source); });
}
static ErrorCode StandinAcquireByName(const char* name, std::int32_t version, const void** suite) {
    return Serve(kHostRejected, kOutOfMemory,
                 [&](Host& h) { return h.acquireByName(name, version, suite); });
}
static ErrorCode StandinReleaseByName(const char* name, std::int32_t version) {
    return Serve(kHostRejected, kOutOfMemory,
                 [&](Host& h) { return h.releaseByName(name, version); });
}
static ErrorCode StandinUpdateParamUi(EffectRef effect, std::int32_t index, const ParamDef* def) {
    return Serve(kHostRejected, kOutOfMemory,
                 [&](Host& h) { return h.updateParamUi(effect, index, def); });
}

} // extern "C"

// fillServices() hands out the addresses of these member tables, so the host must stay where it is
// for as long as a module may use them.
Host::Host(HostFaults faults) : faults_(std::move(faults)) {
    utilities_.copyImage = StandinCopyImage;
    utilities_.fillImage = StandinFillImage;
    utilities_.newHandle = StandinNewHandle;
    utilities_.disposeHandle = StandinDisposeHandle;
    utilities_.formatMessage = StandinFormatMessage;
    utilities_.copyString = StandinCopyString;
    suiteAccess_.acquireByName = StandinAcquireByName;
    suiteAccess_.releaseByName = StandinReleaseByName;
    paramUtils_.updateParamUi = StandinUpdateParamUi;
}

void Host::fillServices(InData& in) const noexcept {
    in.addParam = StandinAddParam;
    in.registerStrings = StandinRegisterStrings;
    in.getString = StandinGetString;
    in.releaseStrings = StandinReleaseStrings;
    in.utils = &utilities_;
    // A null pointer here shows the module a host that offers no suites at all.
    in.suites = faults_.noSuites ? nullptr : &suiteAccess_;
}

// 0 both for a suite that was never acquired and for one whose last hold was released, since
// releaseByName() keeps the entry.
int Host::suitesHeld(std::string_view suite) const {
    std::lock_guard lock(suitesMutex_);
    auto it = suitesHeld_.find(suite);
    return it == suitesHeld_.end() ? 0 : it->second;
}

// Serve() catches the exception and turns it into the service's out-of-memory answer. It is thrown
// ahead of the log, so such a call leaves no entry.
void Host::record(ServiceCall call) {
    // Every service records its call, so this is where a fault of memory shows.
    if (faults_.outOfMemory)
        throw std::bad_alloc();
    log_.record(std::move(call));
}

// Stores the result in the entry and returns it, so a service can log and answer in one statement.
ErrorCode Host::record(ServiceCall call, ErrorCode result) {
    call.result = result;
    record(std::move(call));
    return result;
}

ErrorCode Host::addParam(EffectRef effect, std::int32_t index, const ParamDef* def) {
    ServiceCall call{"addParam", index, {}, {}, effect};
    if (def == nullptr)
        return record(std::move(call), kHostRejected);
    call.bytes = BytesOf(def);
    // A call with a null record has already returned and is not counted. The fault is tested
    // before the instance and the index, so the chosen call fails with the chosen code even if it
    // would have been refused anyway.
    const int number = ++addParamCalls_;
    if (faults_.addParamFailsAt == number)
        return record(std::move(call), faults_.addParamCode);
    ControlKeeper* keeper = KeeperFor(effect);
    // Controls can only be appended, and only by the instance whose command is running.
    if (keeper == nullptr || index != kAppendParam)
        return record(std::move(call), kHostRejected);
    return record(std::move(call), keeper->addControl(index, *def));
}

// `*tableRef` is read on entry as the table to add and replaced by the host's reference on
// success. A failure leaves it as it was, unless the fault settings ask for null.
ErrorCode Host::registerStrings(StringTableRef* tableRef, std::int32_t version) {
    ServiceCall call{"registerStrings", version, {}, {}, tableRef != nullptr ? *tableRef : nullptr};
    if (tableRef == nullptr)
        return record(std::move(call), kHostRejected);
    if (faults_.registerStringsFails) {
        // Separate from the failure itself, so a module can be tried against a host that clears
        // the reference and one that does not.
        if (faults_.registerStringsNullsTableRef)
            *tableRef = nullptr;
        return record(std::move(call), *faults_.registerStringsFails);
    }
    if (version != kStringTableVersion)
        return record(std::move(call), kBadStringTable);
    std::string problem;
    StringTableRef reference = strings_.add(*tableRef, problem);
    if (reference == nullptr) {
        // The reason goes into the log entry, since the module hears only the code.
        call.text = problem;
        return record(std::move(call), kBadStringTable);
    }
    *tableRef = reference;
    return record(std::move(call), kNoError);
}

const char* Host::getString(StringTableRef table, std::int32_t id, std::int32_t reserved1,
                            std::int32_t reserved2) {
    ServiceCall call{"getString", id, {}, {}, table};
    const char* text = nullptr;
    // A replacement wins over the table, even with a bad reference or non-zero reserved arguments.
    // An entry without text makes the lookup answer null.
    if (auto replaced = faults_.replacedStrings.find(id);
        replaced != faults_.replacedStrings.end()) {
        text = replaced->second ? replaced->second->c_str() : nullptr;
    } else if (reserved1 == 0 && reserved2 == 0) {
        // Reached only when both reserved arguments are 0; otherwise the text stays null.
        text = strings_.displayText(table, id);
    }
    // Null is logged as empty text, so the result code is what tells a missing string from an
    // empty one.
    call.text = text != nullptr ? text : "";
    call.result = text != nullptr ? kNoError : kHostRejected;
    record(std::move(call));
    return text;
}

ErrorCode Host::releaseStrings(StringTableRef* tableRef) {
    ServiceCall call{"releaseStrings", 0, {}, {}, tableRef != nullptr ? *tableRef : nullptr};
    // A null pointer and a reference that strings_ does not release get the same refusal.
    if (tableRef == nullptr || !strings_.release(*tableRef))
        return record(std::move(call), kHostRejected);
    return record(std::move(call), kNoError);
}

ErrorCode Host::copyImage(EffectRef effect, const LayerImage* source, LayerImage* destination,
                          const void* sourceRect, const void* destinationRect) {
    ServiceCall call{"copyImage", 0, {}, {}, destination};
    // Only whole images are copied here.
    if (KeeperFor(effect) == nullptr || sourceRect != nullptr || destinationRect != nullptr)
        return record(std::move(call), kHostRejected);
    return record(std::move(call), CopyLayerImage(source, destination));
}

ErrorCode Host::fillImage(EffectRef effect, const void* colour, const void* rect,
                          LayerImage* destination) {
    ServiceCall call{"fillImage", 0, {}, {}, destination};
    // Filling part of an image is refused, as copying part of one is.
    if (KeeperFor(effect) == nullptr || rect != nullptr)
        return record(std::move(call), kHostRejected);
    // No colour given means the default fill colour.
    const auto* bytes =
        colour != nullptr ? static_cast<const std::uint8_t*>(colour) : kDefaultFillColour;
    return record(std::move(call), FillLayerImage(destination, bytes));
}

Handle Host::newHandle(std::uint64_t size) {
    // Logged as a signed number, so a size of 2^63 or more shows as negative; allocate() refuses
    // such sizes.
    ServiceCall call{"newHandle", static_cast<std::int64_t>(size), {}, {}, nullptr};
    // A size over the store's limit also gives null, so the module cannot tell it from the
    // configured fault.
    Handle handle = faults_.newHandleFails ? nullptr : handles_.allocate(size);
    call.pointer = handle;
    call.result = handle != nullptr ? kNoError : kHostRejected;
    record(std::move(call));
    return handle;
}

ErrorCode Host::disposeHandle(Handle handle) {
    ServiceCall call{"disposeHandle", 0, {}, {}, handle};
    // A handle the store does not hold, including one disposed of before, is rejected and still
    // logged.
    return record(std::move(call), handles_.dispose(handle) ? kNoError : kHostRejected);
}

ErrorCode Host::formatMessage(char* buffer, const char* format, std::va_list args) {
    // The entry starts with the format string, which is what a refused call shows; a finished call
    // shows the formatted text instead.
    ServiceCall call{"formatMessage", 0, format != nullptr ? format : "", {}, buffer};
    if (buffer == nullptr || format == nullptr)
        return record(std::move(call), kHostRejected);
    // The message buffer of OutData is the only one the module formats into.
    FormatHostMessage(buffer, kMessageCapacity, format, args);
    call.text = buffer;
    return record(std::move(call), kNoError);
}

ErrorCode Host::copyString(char* destination, const char* source) {
    ServiceCall call{"copyString", 0, source != nullptr ? source : "", {}, destination};
    if (destination == nullptr || source == nullptr) {
        // A null source still leaves the destination an empty string, so the caller never reads
        // what was there before.
        if (destination != nullptr)
            destination[0] = '\0';
        return record(std::move(call), kHostRejected);
    }
    // As a host does: the whole text. Bounding it is the caller's business.
    std::memmove(destination, source, std::strlen(source) + 1);
    return record(std::move(call), kNoError);
}

ErrorCode Host::acquireByName(const char* name, std::int32_t version, const void** suite) {
    ServiceCall call{"acquireByName", version, name != nullptr ? name : "", {}, nullptr};
    if (name == nullptr || suite == nullptr)
        return record(std::move(call), kHostRejected);
    // This refusal and the next leave `*suite` as the caller set it.
    if (faults_.acquireLeavesSuiteNull)
        return record(std::move(call), kUnknownSuite);
    // One suite in one version is on offer; the right name with another version is as unknown as a
    // wrong name.
    if (std::strcmp(name, kParamUtilsSuiteName) != 0 || version != kParamUtilsSuiteVersion)
        return record(std::move(call), kUnknownSuite);
    *suite = &paramUtils_;
    call.pointer = *suite;
    {
        // The block ends the lock before the call is recorded.
        std::lock_guard lock(suitesMutex_);
        ++suitesHeld_[name];
    }
    return record(std::move(call), kNoError);
}

ErrorCode Host::releaseByName(const char* name, std::int32_t version) {
    ServiceCall call{"releaseByName", version, name != nullptr ? name : "", {}, nullptr};
    if (name == nullptr)
        return record(std::move(call), kHostRejected);
    // Held from lookup to decrement, so two threads cannot both give back the last hold.
    std::lock_guard lock(suitesMutex_);
    auto held = suitesHeld_.find(std::string_view(name));
    // The test for 0 keeps the count from going negative: after two acquires, two releases succeed
    // and a third is refused.
    if (held == suitesHeld_.end() || held->second == 0 || version != kParamUtilsSuiteVersion)
        return record(std::move(call), kUnknownSuite);
    --held->second;
    return record(std::move(call), kNoError);
}

ErrorCode Host::updateParamUi(EffectRef effect, std::int32_t index, const ParamDef* def) {
    ServiceCall call{"updateParamUi", index, {}, {}, effect};
    if (def == nullptr)
        return record(std::move(call), kHostRejected);
    call.bytes = BytesOf(def);
    // Tested before the instance, so the configured code comes back whichever instance is named.
    if (faults_.updateParamUiFails)
        return record(std::move(call), *faults_.updateParamUiFails);
    ControlKeeper* keeper = KeeperFor(effect);
    if (keeper == nullptr)
        return record(std::move(call), kHostRejected);
    // Here the index is a control's position, and the keeper checks its range; addParam() accepts
    // only kAppendParam.
    return record(std::move(call), keeper->updateControlUi(index, *def));
}

} // namespace speklor::standin
