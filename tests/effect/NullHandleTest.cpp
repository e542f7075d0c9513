// Commands that need the global block, reached without one (before a successful
// set-up, after set-down, or a handle whose block pointer is null): nothing is read
// through the handle. ParamsSetup says so; the others quietly do nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/Bytes.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::HostedEffect;

// Sends the module commands while it has no usable global block and checks three things: the
// returned code, the services the host recorded, and the output record. The first test sets the
// module up completely and then swaps the handle in both records, so the handle is the one thing
// wrong when the command arrives. The second reaches the same state by order of commands, before
// set-up and after set-down, under both registrations.
TEST(NullHandle, NothingIsReadThroughIt) {
    struct Case {
        std::uint32_t command;
        ErrorCode code;
        std::vector<std::string> calls; // besides a disposeHandle of a non-null handle
        // True where the whole output record must come back byte for byte. Command 4 writes a
        // message and a flag, and command 3 clears the handle, so those two are checked field by
        // field instead.
        bool outUntouched;
    };
    const Case cases[] = {
        {0, kNoError, {}, true},  {4, kSuiteFailure, {"copyString"}, false},
        {3, kNoError, {}, false}, {13, kNoError, {}, true},
        {14, kNoError, {}, true},
    };
    for (bool blockOnly : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("command " + std::to_string(c.command) +
                         (blockOnly ? " null block" : " null handle"));
            HostedEffect e(Registration::Current);
            ASSERT_EQ(e.effect->globalSetup().code, kNoError);
            ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
            // Drops the services used by set-up, which would otherwise show up in the list
            // compared below.
            e.host->clearCalls();

            void* nullBlock = nullptr;
            // A handle is a pointer to a block pointer, so the address of a null pointer gives a
            // non-null handle with a null block.
            const Handle handle = blockOnly ? &nullBlock : nullptr;
            auto records = e.effect->records(c.command);
            records->in.globalData = handle;
            records->out.globalData = handle;
            // 77 is a marker: no command here may change the count, not even command 4, which
            // fails before it declares anything.
            records->out.paramCount = 77;
            // Taken after the handle and the marker are in place, so a difference can come only
            // from the command itself.
            const auto outBefore = test::BytesOf(records->out);

            EXPECT_EQ(e.effect->send(c.command, *records), c.code);
            std::vector<std::string> calls;
            for (const auto& call : e.host->calls())
                calls.push_back(call.service);
            std::vector<std::string> expected = c.calls;
            if (c.command == 3 && blockOnly)
                expected.push_back("disposeHandle");
            EXPECT_EQ(calls, expected);
            if (c.outUntouched) {
                EXPECT_EQ(test::BytesOf(records->out), outBefore);
            }
            EXPECT_EQ(records->out.paramCount, 77);

            if (c.command == 4) {
                EXPECT_EQ(std::string(records->out.message), "Speklor could not be initialized.");
                EXPECT_EQ(records->out.outFlags, kOutFlagShowMessage);
            }
            // Set-down clears the handle in the input record as well as in the output record, so
            // neither keeps a stale pointer.
            if (c.command == 3) {
                EXPECT_EQ(records->in.globalData, nullptr);
                EXPECT_EQ(records->out.globalData, nullptr);
                EXPECT_EQ(records->out.outFlags, 0u);
            }
        }
    }
}

TEST(NullHandle, CommandsBeforeSetupAndAfterSetdown) {
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        HostedEffect e(registration);
        EXPECT_EQ(e.effect->about().code, kNoError);
        EXPECT_EQ(e.effect->paramsSetup().code, kSuiteFailure);
        EXPECT_EQ(e.effect->controlChanged().code, kNoError);
        EXPECT_EQ(e.effect->globalSetdown().code, kNoError);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        ASSERT_EQ(e.effect->globalSetdown().code, kNoError);
        // The proper set-down just above may release the strings; the list starts empty here so
        // that a second release would be seen.
        e.host->clearCalls();
        EXPECT_EQ(e.effect->about().message(), "");
        EXPECT_EQ(e.effect->globalSetdown().code, kNoError);
        EXPECT_EQ(e.effect->controlsRefresh().out.outFlags, 0u);
        for (const auto& call : e.host->calls())
            EXPECT_NE(call.service, "releaseStrings");
        // The block from set-up is gone after set-down, and the later commands have left no new
        // one behind.
        EXPECT_EQ(e.host->handles().liveCount(), 0u);
    }
}

} // namespace
} // namespace speklor
