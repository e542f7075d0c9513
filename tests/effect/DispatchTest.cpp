// Every command code through both entry points: which ones do anything, that the
// others touch no record, and that the sixth argument changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Bytes.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::BytesOf;
using test::HostedEffect;

// Runs command codes through both registrations and judges the effect by two things: the bytes of
// the records it was given and the log of host services it called. SetUpEffect supplies an effect
// that is ready for any command and whose log is empty. ListBytes freezes the parameter records
// for a before-and-after comparison, and Trace turns a log into text so that the logs of two
// separate hosts can be compared. Tests that compare two runs give each its own effect and host,
// because a command may change the state the next one starts from.
constexpr Registration kRegistrations[] = {Registration::Legacy, Registration::Current};

// Joins the records in list order into one block of bytes, so a single comparison covers every
// field of every parameter.
std::vector<std::uint8_t> ListBytes(const standin::CommandRecords& records) {
    std::vector<std::uint8_t> bytes;
    for (const ParamDef& def : records.paramRecords) {
        const auto one = BytesOf(def);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// Clearing the log last keeps the set-up calls out of what the tests see. Code 1 has already been
// run on the effect returned here, so a test of first-time global set-up must build its own.
HostedEffect SetUpEffect(Registration registration) {
    HostedEffect e(registration);
    EXPECT_EQ(e.effect->globalSetup().code, kNoError);
    EXPECT_EQ(e.effect->paramsSetup().code, kNoError);
    e.host->clearCalls();
    return e;
}

TEST(Dispatch, CodesWithoutHandlerAnswerZeroAndTouchNothing) {
    // With the handled codes 0, 1, 3, 4, 11, 13 and 14, the small values here fill 0 to 16 without
    // a gap. The large ones sit on both sides of the sign bit and at the very top, where a signed
    // or narrowed comparison would go astray.
    const std::uint32_t codes[] = {2,  5,  6,  7,    8,          9,          10,
                                   12, 15, 16, 1000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (Registration registration : kRegistrations) {
        HostedEffect e = SetUpEffect(registration);
        for (std::uint32_t code : codes) {
            SCOPED_TRACE("code " + std::to_string(code) +
                         (registration == Registration::Legacy ? " legacy" : " current"));
            auto records = e.effect->records(code);
            // A nonzero fill makes any write visible, even one that only stores zeros.
            std::memset(&records->out, 0xA7, sizeof records->out);
            const auto inBefore = BytesOf(records->in);
            const auto outBefore = BytesOf(records->out);
            const auto paramsBefore = ListBytes(*records);

            EXPECT_EQ(e.effect->send(code, *records), kNoError);
            EXPECT_EQ(BytesOf(records->out), outBefore);
            EXPECT_EQ(BytesOf(records->in), inBefore);
            EXPECT_EQ(ListBytes(*records), paramsBefore);
            // The log is not cleared between codes, so it has to stay empty through the whole run.
            EXPECT_TRUE(e.host->calls().empty());
        }
    }
}

// Each handled code shows itself by the first host service it calls.
TEST(Dispatch, HandledCodesReachTheirHandler) {
    struct Case {
        std::uint32_t code;
        const char* firstService;
    };
    const Case cases[] = {
        {0, "getString"},      // About looks its text up
        {3, "releaseStrings"}, // set-down gives the table back
        {4, "getString"},      // the first control's name
        {11, "copyImage"},     // a zero Amount is one host copy
        {13, "getString"},     // the acquire-failure text
        {14, "getString"},
    };
    for (Registration registration : kRegistrations) {
        for (const Case& c : cases) {
            SCOPED_TRACE("code " + std::to_string(c.code));
            // Each code gets a new effect, since code 3 takes down the state that the following
            // codes rely on.
            HostedEffect e = SetUpEffect(registration);
            EXPECT_EQ(e.effect->call(c.code).code, kNoError);
            const auto calls = e.host->calls();
            // Must be an ASSERT: front() on an empty log is undefined.
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front().service, c.firstService);
        }
        // Code 1 is tested apart from the table because it has to be the first command this effect
        // receives.
        HostedEffect fresh(registration);
        EXPECT_EQ(fresh.effect->call(1).code, kNoError);
        EXPECT_EQ(fresh.host->calls().front().service, "registerStrings");
    }
}

// What the host sees of one command: every service call but the addresses, which
// differ from host to host.
std::vector<std::string> Trace(const standin::Host& host) {
    // An entry holds service, number, text and result, so a call that was made alike but answered
    // differently also breaks a match. The bytes handed over are not part of it.
    std::vector<std::string> trace;
    for (const auto& call : host.calls())
        trace.push_back(call.service + " " + std::to_string(call.number) + " " + call.text +
                        " -> " + std::to_string(call.result));
    return trace;
}

TEST(Dispatch, SixthArgumentChangesNothing) {
    // One real address and two that point to nothing of the test's. An effect that read through
    // the argument would probably crash on the last two.
    int somewhere = 0;
    void* const extras[] = {&somewhere, reinterpret_cast<void*>(std::uintptr_t{0xDEADBEEF}),
                            reinterpret_cast<void*>(~std::uintptr_t{0})};
    for (Registration registration : kRegistrations) {
        // The range takes in the handled codes and the gaps between them. Code 1 runs here on an
        // effect that is already set up; that is harmless to the test, as it only compares two
        // equal runs and expects no particular outcome.
        for (std::uint32_t code = 0; code <= 15; ++code) {
            SCOPED_TRACE("code " + std::to_string(code));
            HostedEffect plain = SetUpEffect(registration);
            const standin::CommandResult expected = plain.effect->call(code, nullptr);
            for (void* extra : extras) {
                // The effect is rebuilt for every extra value so that each run starts from the
                // same state as the plain one.
                HostedEffect other = SetUpEffect(registration);
                const standin::CommandResult got = other.effect->call(code, extra);
                EXPECT_EQ(got.code, expected.code);
                EXPECT_EQ(got.out.outFlags, expected.out.outFlags);
                EXPECT_EQ(got.out.outFlags2, expected.out.outFlags2);
                EXPECT_EQ(got.message(), expected.message());
                EXPECT_EQ(Trace(*other.host), Trace(*plain.host));
            }
        }
    }
}

TEST(Dispatch, BothControlUpdateCodesMakeTheSameCalls) {
    for (Registration registration : kRegistrations) {
        HostedEffect changed = SetUpEffect(registration);
        HostedEffect refreshed = SetUpEffect(registration);
        const auto a = changed.effect->controlChanged();
        const auto b = refreshed.effect->controlsRefresh();
        EXPECT_EQ(a.code, kNoError);
        EXPECT_EQ(b.code, kNoError);
        EXPECT_EQ(a.out.outFlags, b.out.outFlags);
        EXPECT_EQ(Trace(*changed.host), Trace(*refreshed.host));
    }
}

// One lifecycle through each entry point: the traces may differ only in the Amount
// declaration, and the flag words only in the legacy capability.
TEST(Dispatch, RegistrationsDifferOnlyWhereTheyShould) {
    // Runs a whole life from set-up to set-down without clearing the log, so the trace spans all
    // five commands. The results keep their order, with global set-up at index 0. What is compared
    // later is copied out, because the effect and its host end with the lambda.
    auto run = [](Registration registration) {
        HostedEffect e(registration);
        std::vector<standin::CommandResult> results;
        results.push_back(e.effect->globalSetup());
        results.push_back(e.effect->paramsSetup());
        results.push_back(e.effect->controlChanged());
        results.push_back(e.effect->about());
        results.push_back(e.effect->globalSetdown());
        std::vector<std::vector<std::uint8_t>> declarations;
        for (const auto& call : e.host->calls("addParam"))
            declarations.push_back(call.bytes);
        return std::make_tuple(results, Trace(*e.host), declarations);
    };
    const auto [legacyResults, legacyTrace, legacyDecls] = run(Registration::Legacy);
    const auto [currentResults, currentTrace, currentDecls] = run(Registration::Current);

    ASSERT_EQ(legacyResults.size(), currentResults.size());
    for (std::size_t i = 0; i < legacyResults.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_EQ(legacyResults[i].code, currentResults[i].code);
        // The bit is masked on the legacy side only, so it would still be noticed if the current
        // entry point set it. For global set-up, 0x00200400 without the capability bit gives the
        // 0x00000400 of the current one.
        EXPECT_EQ(legacyResults[i].out.outFlags & ~kOutFlagLegacyCapability,
                  currentResults[i].out.outFlags);
        EXPECT_EQ(legacyResults[i].out.outFlags2, currentResults[i].out.outFlags2);
        EXPECT_EQ(legacyResults[i].message(), currentResults[i].message());
    }
    // The masked comparison alone would also pass if the legacy entry point never set its bit.
    EXPECT_EQ(legacyResults[0].out.outFlags & kOutFlagLegacyCapability, kOutFlagLegacyCapability);
    // The traces can be equal although the Amount is declared differently, because they leave out
    // the declaration bytes. Those are compared below.
    EXPECT_EQ(legacyTrace, currentTrace);
    ASSERT_EQ(legacyDecls.size(), 9u);
    ASSERT_EQ(currentDecls.size(), 9u);
    // Byte 56 onwards of the Amount and of the two declarations written over it
    // carry the slider; the heads of all the others agree.
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE("position " + std::to_string(i + 1));
        // Index 1 is position 2, the Amount. It is the one declaration that must differ, and it is
        // compared over its full length.
        if (i == 1) {
            EXPECT_NE(legacyDecls[i], currentDecls[i]);
            continue;
        }
        EXPECT_TRUE(std::equal(legacyDecls[i].begin(), legacyDecls[i].begin() + 56,
                               currentDecls[i].begin()));
    }
}

} // namespace
} // namespace speklor
