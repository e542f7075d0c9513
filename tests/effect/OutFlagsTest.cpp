// The module only ORs bits in: whatever the host had set before a command is still
// set afterwards, with exactly the command's own bits added.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::HostedEffect;

// Presets both flag words with unrelated bits, sends one command and compares the words with the
// preset ORed with that command's own bits. The table covers commands that succeed and commands
// that fail, with faults injected into the host where a failure is needed. Equality catches a lost
// preset bit as well as an extra one.
TEST(OutFlags, BitsAlreadySetStaySet) {
    constexpr std::uint32_t kPreset = 0x81000003;
    constexpr std::uint32_t kPreset2 = 0x40000001;
    struct Case {
        const char* what;
        Registration registration;
        std::uint32_t command;
        std::function<void(standin::HostFaults&)> faults;
        // False where set-up is itself the command under test, or where its absence is the point
        // of the case.
        bool setUpFirst;
        std::uint32_t added;
        std::uint32_t added2;
    };
    auto none = [](standin::HostFaults&) {};
    const Case cases[] = {
        {"legacy set-up", Registration::Legacy, 1, none, false, 0x00200400, 0x80},
        {"current set-up", Registration::Current, 1, none, false, 0x00000400, 0x80},
        {"failed set-up", Registration::Current, 1, [](auto& f) { f.newHandleFails = true; }, false,
         kOutFlagShowMessage, 0},
        {"About", Registration::Legacy, 0, none, true, 0, 0},
        {"parameters", Registration::Legacy, 4, none, true, 0, 0},
        {"parameters without set-up", Registration::Current, 4, none, false, kOutFlagShowMessage,
         0},
        {"control changed", Registration::Current, 13, none, true, kOutFlagControlsUpdated, 0},
        {"refresh without suites", Registration::Current, 14, [](auto& f) { f.noSuites = true; },
         true, kOutFlagShowMessage, 0},
        {"set-down", Registration::Legacy, 3, none, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standin::HostFaults faults;
        // The faults must be filled in before the effect is built, because its constructor
        // receives them.
        c.faults(faults);
        HostedEffect e(c.registration, faults);
        if (c.setUpFirst) {
            ASSERT_EQ(e.effect->globalSetup().code, kNoError);
            ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
        }
        auto records = e.effect->records(c.command);
        records->out.outFlags = kPreset;
        records->out.outFlags2 = kPreset2;
        // The code is not checked, since some of these commands are meant to fail and the flags
        // must hold either way.
        e.effect->send(c.command, *records);
        // Legacy set-up, for example, must give 0x81000003 | 0x00200400 = 0x81200403 here and
        // 0x40000001 | 0x80 = 0x40000081 in the second word.
        EXPECT_EQ(records->out.outFlags, kPreset | c.added);
        EXPECT_EQ(records->out.outFlags2, kPreset2 | c.added2);
    }
}

} // namespace
} // namespace speklor
