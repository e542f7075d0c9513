// Fuzzes the module's life through the stand-in host with host faults switched at
// random between commands: set-up, parameter set-up, the contextual updates, About
// and set-down in any order, with the string table answering odd texts (long, empty,
// missing, full of conversions). Nothing may crash, a failed set-up must say so as
// documented, no control name may run past its 32-byte field, and no host text may
// reach formatMessage asking for more than the two integers About passes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "host/Records.h"
#include "standin/Effect.h"
#include "standin/Host.h"
#include "standin/ModuleLibrary.h"
#include "standin/RegistrationReader.h"

namespace {

using namespace speklor;
using namespace speklor::standin;

const ModuleLibrary& Module() {
    static const ModuleLibrary module(SPEKLOR_MODULE_PATH);
    return module;
}

// Read once: the module file is megabytes under the sanitizers, and reading it on
// every run would leave little time for the commands.
const RegistrationRecord& RecordOf(Registration which) {
    static const std::vector<RegistrationRecord> records = ReadRegistrations(Module().path());
    return ChooseRegistration(records, which, Module().path().string());
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void SwitchFaults(HostFaults& faults, FuzzedDataProvider& input) {
    faults = HostFaults{};
    if (input.ConsumeBool())
        faults.registerStringsFails = input.ConsumeIntegralInRange<ErrorCode>(1, 600);
    faults.registerStringsNullsTableRef = input.ConsumeBool();
    faults.newHandleFails = input.ConsumeBool() && input.ConsumeBool();
    if (input.ConsumeBool()) {
        faults.addParamFailsAt = input.ConsumeIntegralInRange<int>(1, 10);
        faults.addParamCode = input.ConsumeIntegralInRange<ErrorCode>(1, 600);
    }
    faults.noSuites = input.ConsumeBool();
    faults.acquireLeavesSuiteNull = input.ConsumeBool();
    if (input.ConsumeBool())
        faults.updateParamUiFails = input.ConsumeIntegralInRange<ErrorCode>(1, 600);
    const int replaced = input.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < replaced; ++i) {
        const std::int32_t id = input.ConsumeIntegralInRange<std::int32_t>(0, 16);
        if (input.ConsumeBool()) {
            faults.replacedStrings[id] = std::nullopt;
        } else {
            faults.replacedStrings[id] = input.ConsumeRandomLengthString(120);
        }
    }
}

// Every record the module handed the host must keep its name inside the field.
void CheckNames(const Host& host) {
    for (const char* service : {"addParam", "updateParamUi"}) {
        for (const ServiceCall& call : host.calls(service)) {
            if (call.bytes.size() != sizeof(ParamDef))
                Fail("a control record of the wrong size");
            ParamDef def;
            std::memcpy(&def, call.bytes.data(), sizeof def);
            if (std::memchr(def.name, '\0', sizeof def.name) == nullptr)
                Fail("a control name without its NUL");
        }
    }
}

// What a printf-style host could take from About's two 32-bit integers: "%d", "%ld"
// and "%%", no more than two of the former. The stand-in shows other conversions as
// written, so without this only a third integer conversion would ever be caught.
bool TakesTwoIntegersAtMost(std::string_view format) {
    int integers = 0;
    for (std::size_t at = format.find('%'); at != std::string_view::npos;
         at = format.find('%', at)) {
        const std::string_view conversion = format.substr(at + 1);
        if (conversion.starts_with('%')) {
            at += 2;
        } else if (conversion.starts_with('d')) {
            at += 2;
            ++integers;
        } else if (conversion.starts_with("ld")) {
            at += 3;
            ++integers;
        } else {
            return false;
        }
    }
    return integers <= 2;
}

// The host records the formatted message, not the format: the format is the text the
// module looked up last.
void CheckFormats(const Host& host) {
    const std::vector<ServiceCall> calls = host.calls();
    const ServiceCall* lookedUp = nullptr;
    for (const ServiceCall& call : calls) {
        if (call.service == "getString")
            lookedUp = &call;
        if (call.service == "formatMessage" && lookedUp != nullptr &&
            !TakesTwoIntegersAtMost(lookedUp->text)) {
            Fail("a host text handed to formatMessage with conversions About does not supply");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Host host;
    const Registration registration =
        input.ConsumeBool() ? Registration::Legacy : Registration::Current;
    {
        Effect effect(host, Module(), RecordOf(registration));
        const int commands = input.ConsumeIntegralInRange<int>(1, 12);
        for (int i = 0; i < commands && input.remaining_bytes() > 0; ++i) {
            if (input.ConsumeBool())
                SwitchFaults(host.faults(), input);
            const bool wasSetUp = effect.setUp();
            switch (input.ConsumeIntegralInRange<int>(0, 6)) {
            case 0: {
                const CommandResult result = effect.globalSetup();
                if (result.code != kNoError &&
                    (!result.showsMessage() ||
                     result.message() != "Speklor could not be initialized.")) {
                    Fail("a failed set-up without its message");
                }
                break;
            }
            case 1:
                if (effect.setUp() || !wasSetUp)
                    effect.paramsSetup();
                break;
            case 2:
                effect.controlChanged();
                break;
            case 3:
                effect.controlsRefresh();
                break;
            case 4:
                effect.about();
                break;
            case 5:
                effect.globalSetdown();
                break;
            case 6:
                effect.call(input.ConsumeIntegral<std::uint32_t>());
                break;
            }
            CheckNames(host);
            CheckFormats(host);
            host.clearCalls();
        }
        host.faults() = HostFaults{};
    }
    return 0;
}
