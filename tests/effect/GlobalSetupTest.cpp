// Global set-up and set-down: the declared version and flags, the two failures, and
// the handle's life.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "effect/GlobalData.h"
#include "effect/StringTable.h"
#include "tests/support/ModuleFixture.h"
#include "tests/support/RegisteredVersion.h"

namespace speklor {
namespace {

using standin::Registration;
using test::HostedEffect;

// Runs one set-up on a fresh host for each registration. The two expected outFlags differ in one
// bit: Legacy adds 0x00200000 to the 0x00000400 that both declare, while outFlags2 and the version
// are the same for both.
TEST(GlobalSetup, DeclaresVersionAndFlagsPerRegistration) {
    struct Case {
        Registration registration;
        std::uint32_t outFlags;
    };
    for (const Case& c :
         {Case{Registration::Legacy, 0x00200400u}, Case{Registration::Current, 0x00000400u}}) {
        SCOPED_TRACE(c.registration == Registration::Legacy ? "legacy" : "current");
        HostedEffect e(c.registration);
        const auto result = e.effect->globalSetup();
        EXPECT_EQ(result.code, kNoError);
        EXPECT_EQ(result.out.outFlags, c.outFlags);
        EXPECT_EQ(result.out.outFlags2, 0x00000080u);
        EXPECT_EQ(result.out.version, test::kRegisteredVersion);
        EXPECT_EQ(result.out.message[0], '\0');

        // The handle is in both records, its 8-byte block holds the host's reference.
        ASSERT_NE(result.out.globalData, nullptr);
        EXPECT_EQ(e.effect->globalHandle(), result.out.globalData);
        const auto newHandle = e.host->calls("newHandle");
        // Stops the test unless there was exactly one call, because the next line indexes the
        // list.
        ASSERT_EQ(newHandle.size(), 1u);
        EXPECT_EQ(newHandle[0].number, 8);
        const auto registered = e.host->calls("registerStrings");
        ASSERT_EQ(registered.size(), 1u);
        EXPECT_EQ(registered[0].number, 0x1051);
        EXPECT_NE(registered[0].pointer, nullptr); // the descriptor's address
        EXPECT_EQ(e.host->strings().registeredCount(), 1u);
        // A handle is a pointer to the block's pointer, so one dereference of globalData gives the
        // 8-byte block, read here as GlobalData.
        const auto* block = static_cast<const GlobalData*>(*result.out.globalData);
        // A non-null reference would prove little. Looking up a text through it shows that it
        // names the table registered with this host.
        EXPECT_NE(e.host->strings().fullText(block->stringTableRef, StrAbout), nullptr);
    }
}

TEST(GlobalSetup, SetsTheHandleInBothRecords) {
    HostedEffect e(Registration::Current);
    // Sends command 1 with records the test owns instead of calling globalSetup(), so that InData
    // can be inspected after the call as well as OutData.
    auto records = e.effect->records(1);
    ASSERT_EQ(e.effect->send(1, *records), kNoError);
    EXPECT_NE(records->in.globalData, nullptr);
    EXPECT_EQ(records->in.globalData, records->out.globalData);
}

// Crosses three host faults with both registrations. The releases column follows the reference,
// not the error: one release if a reference is left after the failure, none if the host nulled it.
TEST(GlobalSetup, FailuresReportAndGiveTheTableBack) {
    struct Case {
        const char* name;
        standin::HostFaults faults;
        ErrorCode code;
        std::size_t releases;
    };
    standin::HostFaults keepsRef;
    keepsRef.registerStringsFails = 77;
    // With the reference nulled there is nothing to hand back, so this case expects zero releases
    // although it fails at the same call as keepsRef.
    standin::HostFaults nullsRef;
    nullsRef.registerStringsFails = -5;
    nullsRef.registerStringsNullsTableRef = true;
    // Here registration succeeds and the later allocation fails. The code is then kOutOfMemory,
    // not one from the host, and the table must be released.
    standin::HostFaults noHandle;
    noHandle.newHandleFails = true;
    const Case cases[] = {
        {"registration fails, reference left", keepsRef, 77, 1},
        {"registration fails, reference nulled", nullsRef, -5, 0},
        {"no handle", noHandle, kOutOfMemory, 1},
    };
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            HostedEffect e(registration, c.faults);
            auto records = e.effect->records(1);
            // A marker value: a failed set-up that still wrote its version would overwrite it, and
            // the check below would show that.
            records->out.version = 0x12345678;
            const ErrorCode code = e.effect->send(1, *records);
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(std::string(records->out.message), "Speklor could not be initialized.");
            // Only the message bit: no capability, version or handle.
            EXPECT_EQ(records->out.outFlags, kOutFlagShowMessage);
            EXPECT_EQ(records->out.outFlags2, 0u);
            EXPECT_EQ(records->out.version, 0x12345678u);
            EXPECT_EQ(records->out.globalData, nullptr);
            EXPECT_EQ(records->in.globalData, nullptr);
            // With no global handle the effect must not count as set up, whichever step failed.
            EXPECT_FALSE(e.effect->setUp());

            const auto releases = e.host->calls("releaseStrings");
            // The count is asserted first because releases[0] is read below when one release is
            // expected.
            ASSERT_EQ(releases.size(), c.releases);
            // What registerStrings left in the reference is what comes back.
            if (c.releases == 1 && !c.faults.newHandleFails) {
                EXPECT_EQ(releases[0].pointer, e.host->calls("registerStrings").at(0).pointer);
            }
            EXPECT_EQ(e.host->strings().registeredCount(), 0u);
            // The handle is requested only after a successful registration, so the two
            // registration failures show no newHandle call and the third case shows the one that
            // failed.
            EXPECT_EQ(e.host->calls("newHandle").size(), c.faults.newHandleFails ? 1u : 0u);
        }
    }
}

// Pins the order of the clean-up: register, failed allocation, release, and only then the
// copyString call.
TEST(GlobalSetup, FailedHandleReleasesTheRegisteredTableOnce) {
    standin::HostFaults faults;
    faults.newHandleFails = true;
    HostedEffect e(Registration::Current, faults);
    EXPECT_EQ(e.effect->globalSetup().code, kOutOfMemory);
    const auto calls = e.host->calls();
    // At least four, not exactly four: the indexed calls are fixed, and further ones may follow
    // them.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].service, "registerStrings");
    EXPECT_EQ(calls[1].service, "newHandle");
    EXPECT_EQ(calls[2].service, "releaseStrings");
    EXPECT_EQ(calls[2].result, kNoError) << "the reference handed back is the registered one";
    EXPECT_EQ(calls[3].service, "copyString");
    // Counts over the whole log, so a second release after the four calls checked above would fail
    // here.
    EXPECT_EQ(e.host->calls("releaseStrings").size(), 1u);
}

TEST(GlobalSetdown, ReleasesDisposesAndNullsBothHandles) {
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        HostedEffect e(registration);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        const Handle handle = e.effect->globalHandle();
        const auto* block = static_cast<const GlobalData*>(*handle);
        // Copied out before the command is sent, because set-down frees the block and the
        // reference could not be read from it afterwards.
        const StringTableRef reference = block->stringTableRef;
        // Drops the set-up calls from the log, so the count of two below covers set-down alone.
        e.host->clearCalls();

        auto records = e.effect->records(3);
        // A marker again: set-down has no flags to declare and must leave the field as it found
        // it.
        records->out.outFlags = 0x1234;
        EXPECT_EQ(e.effect->send(3, *records), kNoError);
        EXPECT_EQ(records->in.globalData, nullptr);
        EXPECT_EQ(records->out.globalData, nullptr);
        EXPECT_EQ(records->out.outFlags, 0x1234u);
        EXPECT_FALSE(e.effect->setUp());

        const auto calls = e.host->calls();
        ASSERT_EQ(calls.size(), 2u);
        // The release comes before the disposal because the reference is stored inside the block
        // that the handle owns.
        EXPECT_EQ(calls[0].service, "releaseStrings");
        EXPECT_EQ(calls[0].pointer, reference);
        EXPECT_EQ(calls[0].result, kNoError);
        EXPECT_EQ(calls[1].service, "disposeHandle");
        EXPECT_EQ(calls[1].pointer, handle);
        EXPECT_EQ(calls[1].result, kNoError);
        EXPECT_EQ(e.host->strings().registeredCount(), 0u);
        EXPECT_EQ(e.host->handles().liveCount(), 0u);
    }
}

// The block's reference is cleared before the handle goes: a host that keeps the
// block (ours frees it) would see 0 there.
TEST(GlobalSetdown, ClearsTheBlockBeforeDisposing) {
    HostedEffect e(Registration::Current);
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    // A block of the test's own behind the handle in OutData, so it can be read
    // after the command.
    GlobalData shadow{};
    // The address of this pointer has the shape of a handle: dereferencing it once gives the
    // block, as with one from the host.
    void* shadowBlock = &shadow;
    auto records = e.effect->records(3);
    // The shadow carries the real reference, so the release made through it still matches the
    // registered table.
    shadow.stringTableRef = static_cast<GlobalData*>(*records->in.globalData)->stringTableRef;
    // Only OutData is redirected. InData keeps the host's handle, which lets the test tell which
    // record each step works from.
    records->out.globalData = &shadowBlock;
    EXPECT_EQ(e.effect->send(3, *records), kNoError);
    EXPECT_EQ(shadow.stringTableRef, nullptr);
    // The host's own handle, which OutData no longer names, must be disposed as well.
    EXPECT_EQ(e.host->handles().liveCount(), 0u);
}

TEST(GlobalSetup, AgainAfterSetdownWorks) {
    HostedEffect e(Registration::Legacy);
    // Three rounds on one host and one effect: state left by a set-down would upset the next
    // set-up, and a leaked table or handle would remain in the counts after the loop.
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
        ASSERT_EQ(e.effect->globalSetdown().code, kNoError);
    }
    EXPECT_EQ(e.host->strings().registeredCount(), 0u);
    EXPECT_EQ(e.host->handles().liveCount(), 0u);
}

} // namespace
} // namespace speklor
