// The contextual update: the seed/phase control's name, the revolutions control's
// UI flags, the suite taken before the updates and given back after, and every way
// the suite can fail.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "effect/ParamIndex.h"
#include "effect/StringTable.h"
#include "tests/support/Bytes.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::FieldAt;
using test::HostedEffect;
using test::TextAt;

// Sends the two commands that refresh the controls to a hosted effect and checks what reaches the
// host. Declared runs both setup commands and clears the call log, so a test sees only the calls
// of its own command. The tests then compare the records passed to updateParamUi byte for byte,
// the order of calls as Sequence writes it, and the flags and message in the result. Faults given
// to the host lead the same commands through the failure paths. Both commands are expected to
// behave alike.
constexpr std::uint32_t kControlChanged = 13;
constexpr std::uint32_t kControlsRefresh = 14;

// The setup order matters: global setup first, then the parameters, which the later commands refer
// to. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. The
// faults are in force during setup too, so a fault used here must let both setup commands succeed.
HostedEffect Declared(Registration registration, standin::HostFaults faults = {}) {
    HostedEffect e(registration, std::move(faults));
    EXPECT_EQ(e.effect->globalSetup().code, kNoError);
    EXPECT_EQ(e.effect->paramsSetup().code, kNoError);
    e.host->clearCalls();
    return e;
}

// Runs every noise value against every checkbox word under both commands, 126 rounds on one
// effect. The host keeps earlier updates, so each round sets its own inputs and clears the log.
TEST(ContextualControls, NameFollowsNoiseTypeAndFlagsFollowTheCheckbox) {
    struct NoiseCase {
        std::int32_t noise;
        const char* name;
    };
    // The name changes between 2 and 3. The extremes show a signed comparison with no range check:
    // INT_MIN falls on the seed side and INT_MAX on the phase side.
    const NoiseCase noises[] = {
        {INT_MIN, "Random Seed"}, {-1, "Random Seed"}, {0, "Random Seed"},
        {1, "Random Seed"},       {2, "Random Seed"},  {3, "Noise Phase"},
        {4, "Noise Phase"},       {5, "Noise Phase"},  {INT_MAX, "Noise Phase"}};
    // For example, 256 is 0x100 and -256 is 0xFFFFFF00; both have a low byte of 0 and count as
    // unchecked, which gives flags 32. In 0x101 the low byte is 1, which gives 0.
    struct CycleCase {
        std::int32_t word;
        std::uint32_t uiFlags;
    };
    // Only the low 8 bits of the checkbox count.
    const CycleCase cycles[] = {{0, 32},    {1, 0},     {255, 0}, {256, 32},
                                {0x101, 0}, {-256, 32}, {-1, 0}};
    HostedEffect e = Declared(Registration::Current);
    for (std::uint32_t command : {kControlChanged, kControlsRefresh}) {
        for (const NoiseCase& n : noises) {
            for (const CycleCase& c : cycles) {
                SCOPED_TRACE("command " + std::to_string(command) + " noise " +
                             std::to_string(n.noise) + " cycle " + std::to_string(c.word));
                e.host->clearCalls();
                auto records = e.effect->records(command);
                records->paramRecords[kParamNoise].u.popup.value = n.noise;
                records->paramRecords[kParamCycleNoise].u.checkbox.value = c.word;
                // Bits of the host's own in the revolutions control do not survive.
                records->paramRecords[kParamCycleRevolutions].uiFlags = 0xFF00FF08u;
                // Unlike the flags of the revolutions control, these must survive, since only the
                // name of this control may change.
                records->paramRecords[kParamSeedOrPhase].uiFlags = 0x11u;
                // Both copies are taken after the edits above and before the command is sent, so
                // they hold exactly what the module was given.
                const ParamDef seedBefore = records->paramRecords[kParamSeedOrPhase];
                const ParamDef revolutionsBefore = records->paramRecords[kParamCycleRevolutions];

                EXPECT_EQ(e.effect->send(command, *records), kNoError);
                // Compared as a whole word, so a stray extra flag such as the one that shows a
                // message would fail here.
                EXPECT_EQ(records->out.outFlags, kOutFlagControlsUpdated);
                EXPECT_EQ(records->out.message[0], '\0');

                const auto updates = e.host->calls("updateParamUi");
                // Fatal, because the lines below index both updates.
                ASSERT_EQ(updates.size(), 2u);
                EXPECT_EQ(updates[0].number, kParamSeedOrPhase);
                EXPECT_EQ(updates[1].number, kParamCycleRevolutions);
                EXPECT_EQ(updates[0].pointer, e.effect->effectRef());

                // Position 5: everything as the host had it but the name.
                ParamDef seed = seedBefore;
                // Copies the name with its terminator, 12 bytes for either text, and leaves the
                // rest of the field as it was. The comparison covers those trailing bytes too, so
                // the module may not clear or pad them.
                std::memcpy(seed.name, n.name, std::strlen(n.name) + 1);
                EXPECT_EQ(updates[0].bytes, test::BytesOf(seed));
                // Position 8: everything as the host had it but the whole UI flag word.
                ParamDef revolutions = revolutionsBefore;
                revolutions.uiFlags = c.uiFlags;
                EXPECT_EQ(updates[1].bytes, test::BytesOf(revolutions));

                // The host keeps both.
                EXPECT_EQ(e.effect->control(kParamSeedOrPhase).name(), n.name);
                EXPECT_EQ(e.effect->control(kParamCycleRevolutions).def.uiFlags, c.uiFlags);
            }
        }
    }
}

// The suite and update calls in the order the module made them. When the module looks
// its texts up is its own affair: what they say is checked where they are shown.
std::vector<std::string> Sequence(const standin::Host& host) {
    std::vector<std::string> sequence;
    for (const auto& call : host.calls()) {
        if (call.service == "getString" || call.service == "copyString")
            continue;
        std::string entry = call.service;
        // Only suite calls carry their name into the entry. Text "PF Param Utils Suite" with
        // number 3 becomes "acquireByName PF Param Utils Suite 3", while an update gives just
        // "updateParamUi 5".
        if (call.service == "acquireByName" || call.service == "releaseByName")
            entry.append(" ").append(call.text);
        sequence.push_back(entry.append(" ").append(std::to_string(call.number)));
    }
    return sequence;
}

TEST(ContextualControls, CallsComeInOrderForBothCommands) {
    const std::vector<std::string> expected = {
        "acquireByName PF Param Utils Suite 3",
        "updateParamUi 5",
        "updateParamUi 8",
        "releaseByName PF Param Utils Suite 3",
    };
    for (std::uint32_t command : {kControlChanged, kControlsRefresh}) {
        HostedEffect e = Declared(Registration::Legacy);
        EXPECT_EQ(e.effect->call(command).code, kNoError);
        EXPECT_EQ(Sequence(*e.host), expected) << "command " << command;
        // Acquires and releases must balance; a suite still held here would leak one reference
        // with each command.
        EXPECT_EQ(e.host->suitesHeld(kParamUtilsSuiteName), 0);
    }
}

// The command returns kNoError on each failure path, so the out flags and the message are the only
// trace the host gets.
TEST(ContextualControls, FailuresShowOnlyAsMessage) {
    struct Case {
        const char* what;
        standin::HostFaults faults;
        std::vector<std::string> calls;
        std::uint32_t outFlags;
        const char* message;
    };
    standin::HostFaults noSuites;
    noSuites.noSuites = true;
    standin::HostFaults nullSuite;
    nullSuite.acquireLeavesSuiteNull = true;
    standin::HostFaults failingUpdate;
    failingUpdate.updateParamUiFails = 42;
    // Without suite access no suite call is made, and the text shown is the release one. A suite
    // left null is still released, but no update is tried. A failing update does not stop the
    // second one or the release, and its error 42 shows neither as a code nor as a message.
    const Case cases[] = {
        {"no suite access", noSuites, {}, kOutFlagShowMessage, "Failed to release suite."},
        {"suite left null",
         nullSuite,
         {"acquireByName PF Param Utils Suite 3", "releaseByName PF Param Utils Suite 3"},
         kOutFlagShowMessage,
         "Failed to acquire suite."},
        {"update fails",
         failingUpdate,
         {"acquireByName PF Param Utils Suite 3", "updateParamUi 5", "updateParamUi 8",
          "releaseByName PF Param Utils Suite 3"},
         kOutFlagControlsUpdated,
         ""},
    };
    for (const Case& c : cases) {
        for (std::uint32_t command : {kControlChanged, kControlsRefresh}) {
            SCOPED_TRACE(std::string(c.what) + " command " + std::to_string(command));
            HostedEffect e = Declared(Registration::Current, c.faults);
            const auto result = e.effect->call(command);
            EXPECT_EQ(result.code, kNoError);
            EXPECT_EQ(result.out.outFlags, c.outFlags);
            EXPECT_EQ(result.message(), c.message);
            EXPECT_EQ(Sequence(*e.host), c.calls);
        }
    }
}

// The suite wrappers copy their text: a "%" arrives as it stands, and without a
// table text the module's own fallback is shown.
TEST(ContextualControls, AcquireFailureTextArrivesUnchanged) {
    struct Case {
        std::optional<std::string> text;
        std::string shown;
    };
    // Used as a format, the first text would make "%ld" read an argument nobody passed. The last
    // row tests the cut only while 400 characters are more than the message can hold; one byte
    // stays for the terminator.
    const Case cases[] = {
        {std::string("Suite %ld is 100% gone"), "Suite %ld is 100% gone"},
        {std::nullopt, "Not able to acquire KDFX Suite."},
        {std::string(400, 'x'), std::string(kMessageCapacity - 1, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.substr(0, 40));
        standin::HostFaults faults;
        faults.acquireLeavesSuiteNull = true;
        faults.replacedStrings[StrAcquireSuiteFailed] = c.text;
        HostedEffect e = Declared(Registration::Current, faults);
        const auto result = e.effect->controlChanged();
        EXPECT_TRUE(result.showsMessage());
        EXPECT_EQ(result.message(), c.shown);
    }
    standin::HostFaults faults;
    // Having no suites is the route that shows the release text, so the release fallback is
    // reached this way.
    faults.noSuites = true;
    faults.replacedStrings[StrReleaseSuiteFailed] = std::nullopt;
    HostedEffect e = Declared(Registration::Current, faults);
    EXPECT_EQ(e.effect->controlsRefresh().message(), "Not able to release KDFX Suite.");
}

TEST(ContextualControls, LongNameIsCutToTheField) {
    standin::HostFaults faults;
    faults.replacedStrings[StrRandomSeedName] = std::string(40, 'R');
    HostedEffect e = Declared(Registration::Legacy, faults);
    EXPECT_EQ(e.effect->controlChanged().code, kNoError);
    const auto updates = e.host->calls("updateParamUi");
    ASSERT_EQ(updates.size(), 2u);
    // The name field starts at byte 16 and is 32 bytes long, which leaves 31 characters and a
    // terminator.
    EXPECT_EQ(TextAt(updates[0].bytes, 16, 32), std::string(31, 'R'));
    // The flags begin at 16 + 32 = 48, right behind the name. An uncut copy of 40 characters would
    // run on to byte 56 and overwrite them.
    EXPECT_EQ(FieldAt<std::uint32_t>(updates[0].bytes, 48), 0u)
        << "flags after the name are intact";
    EXPECT_EQ(e.effect->control(kParamSeedOrPhase).name(), std::string(31, 'R'));
}

} // namespace
} // namespace speklor
