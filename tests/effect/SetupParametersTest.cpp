// Parameter set-up as the host receives it: the nine declarations, the controls the
// host keeps from them, a failing addition, and names cut to their field.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "effect/GlobalData.h"
#include "effect/StringTable.h"
#include "tests/effect/ReviewedDump.h"
#include "tests/support/Bytes.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::FieldAt;
using test::HostedEffect;
using test::TextAt;

// One record as the host received it, eight bytes a line: the offset, the bytes, and
// those that are printable as text. Eight bytes that point to one of the registered
// texts are written as that text (the address differs from run to run), and a run of
// zero lines as one.
void DumpRecord(const std::vector<std::uint8_t>& bytes,
                const std::map<std::uint64_t, std::int32_t>& texts,
                const standin::StringRegistry& strings, StringTableRef table,
                std::vector<std::string>& lines) {
    char line[128];
    // The record's length must be a multiple of 8: both the 64-bit reads and the byte loop take
    // eight bytes from each offset.
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        // Pointers are recognised before anything else is tried, because printing their bytes
        // would make the dump differ between runs.
        if (const auto text = texts.find(FieldAt<std::uint64_t>(bytes, at)); text != texts.end()) {
            std::snprintf(line, sizeof line, "  %03u  -> text %d: ", static_cast<unsigned>(at),
                          text->second);
            // Only the prefix goes through the fixed buffer. The text is appended to a string, so
            // a long one is not cut at 128 bytes.
            std::string quoted = line;
            quoted.append("\"").append(strings.displayText(table, text->second)).append("\"");
            lines.push_back(quoted);
            continue;
        }
        // Looks ahead to the first eight bytes that are not zero, or to the end of the record.
        std::size_t zeroTo = at;
        while (zeroTo < bytes.size() && FieldAt<std::uint64_t>(bytes, zeroTo) == 0)
            zeroTo += 8;
        // A single zero line is not folded and falls through to the hex form. With zeros from 64
        // to 95, zeroTo becomes 96 and the line reads "064-095  zero".
        if (zeroTo > at + 8) {
            std::snprintf(line, sizeof line, "  %03u-%03u  zero", static_cast<unsigned>(at),
                          static_cast<unsigned>(zeroTo - 1));
            lines.push_back(line);
            // Steps back by one line because the loop adds 8 again: in that example 88 becomes 96,
            // the first offset not yet written.
            at = zeroTo - 8;
            continue;
        }
        std::string hex, shown;
        for (std::size_t i = at; i < at + 8; ++i) {
            std::snprintf(line, sizeof line, " %02x", bytes[i]);
            hex += line;
            // Bytes outside 0x20 to 0x7e are shown as a dot, which keeps the dump plain text with
            // one line per entry.
            shown += bytes[i] >= 0x20 && bytes[i] < 0x7f ? static_cast<char>(bytes[i]) : '.';
        }
        // The offset is formatted last because the loop above reuses the same buffer for single
        // bytes; their text is already safe in hex.
        std::snprintf(line, sizeof line, "  %03u ", static_cast<unsigned>(at));
        lines.push_back(line + hex + "  " + shown);
    }
}

// Both registrations' declarations, reviewed in golden/declarations.txt. The module
// reuses one record, so what a declaration leaves behind reaches the host with the
// next: the dump shows every byte.
TEST(SetupParameters, DeclarationsMatchTheReviewedDump) {
    // Collects the lines of both registrations, so one reviewed file covers both and is compared
    // once at the end.
    std::vector<std::string> lines;
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        const char* name = registration == Registration::Legacy ? "legacy" : "current";
        SCOPED_TRACE(name);
        HostedEffect e(registration);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        const StringTableRef table =
            static_cast<const GlobalData*>(*e.effect->globalHandle())->stringTableRef;
        std::map<std::uint64_t, std::int32_t> texts;
        // Maps the address of each text to its id, the reverse of what the host offers. It is
        // rebuilt for each host because the addresses belong to that host's strings.
        for (std::int32_t id = 0; id < kStringCount; ++id)
            texts[reinterpret_cast<std::uintptr_t>(e.host->strings().displayText(table, id))] = id;

        const auto result = e.effect->paramsSetup();
        EXPECT_EQ(result.code, kNoError);
        const auto added = e.host->calls("addParam");
        for (std::size_t i = 0; i < added.size(); ++i) {
            EXPECT_EQ(added[i].pointer, e.effect->effectRef()) << "declaration " << i + 1;
            // Writes down both the order of the call and the position passed to addParam, so a
            // change in either shows in the dump.
            lines.push_back(std::string(name) + ": declaration " + std::to_string(i + 1) +
                            ", addParam at " + std::to_string(added[i].number));
            DumpRecord(added[i].bytes, texts, e.host->strings(), table, lines);
        }
        char out[96];
        std::snprintf(out, sizeof out, "%s: paramCount %d, outFlags 0x%08x", name,
                      result.out.paramCount, result.out.outFlags);
        // Closes each registration with the count and flags returned to the host, which are not
        // part of any declaration.
        lines.push_back(out);
    }
    test::ExpectReviewedDump("declarations.txt", lines);
}

TEST(SetupParameters, HostKeepsTheDeclaredControls) {
    struct Case {
        std::int32_t position;
        const char* name;
        ParamKind kind;
        std::vector<std::string> choices;
    };
    // Position 2 is left out because its kind depends on the registration; it is checked after the
    // loop. In the Noise list "(-" takes up the third place, so the two animation entries stay
    // fourth and fifth.
    const Case cases[] = {
        {1,
         "Noise",
         ParamKind::Popup,
         {"Uniform Random", "Squared Random", "(-", "Uniform Animation", "Squared Animation"}},
        {3, "Original Alpha", ParamKind::Popup, {"Add", "Clamp", "Scale", "Edges"}},
        {4, "Overflow", ParamKind::Popup, {"Clip", "Wrap Back", "Wrap"}},
        {5, "Contextual Control", ParamKind::Angle, {}},
        {6, "Noise Options (Animation)", ParamKind::GroupStart, {}},
        {7, " ", ParamKind::Checkbox, {}},
        {8, "Cycle (in Revolutions)", ParamKind::IntSlider, {}},
        {9, "Cycle (in Revolutions)", ParamKind::GroupEnd, {}},
    };
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        HostedEffect e(registration);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
        const auto controls = e.effect->controls();
        // Asserted before the lookups by position, which rely on the full set being there.
        ASSERT_TRUE(controls.complete());
        for (const Case& c : cases) {
            SCOPED_TRACE("position " + std::to_string(c.position));
            const auto& control = controls.at(c.position);
            EXPECT_EQ(control.def.id, c.position);
            EXPECT_EQ(control.name(), c.name);
            EXPECT_EQ(control.kind(), c.kind);
            EXPECT_EQ(control.choices(), c.choices);
        }
        // The checkbox has a single blank as its name, and its visible label travels as the second
        // text.
        EXPECT_EQ(controls.at(7).secondText, "Cycle Noise");
        // The one control whose kind differs: the amount is a fixed-point slider in the legacy
        // registration and a float slider in the current one.
        EXPECT_EQ(controls.at(2).kind(), registration == Registration::Legacy
                                             ? ParamKind::FixedSlider
                                             : ParamKind::FloatSlider);
    }
}

TEST(SetupParameters, FailingAdditionEndsTheCommand) {
    struct Case {
        int failsAt;
        ErrorCode code;
    };
    // Fails in the middle, at the first and at the last of the nine additions, with positive and
    // negative codes that must come back unchanged.
    for (const Case& c : {Case{3, 1234}, Case{1, -7}, Case{9, 99}}) {
        SCOPED_TRACE("fails at " + std::to_string(c.failsAt));
        standin::HostFaults faults;
        faults.addParamFailsAt = c.failsAt;
        faults.addParamCode = c.code;
        HostedEffect e(Registration::Current, faults);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        auto records = e.effect->records(4);
        // A marker: the count may be written only after the last addition succeeds, so a failed
        // command has to leave the 3 in place.
        records->out.paramCount = 3;
        EXPECT_EQ(e.effect->send(4, *records), c.code);
        EXPECT_EQ(records->out.paramCount, 3);
        EXPECT_EQ(records->out.outFlags, 0u);
        // The failing call is counted too, and nothing may follow it. A failure at 9 gives 9 calls
        // but only 8 declared controls.
        EXPECT_EQ(e.host->calls("addParam").size(), static_cast<std::size_t>(c.failsAt));
        // Those before it stay declared.
        EXPECT_EQ(e.effect->controls().controls().size(), static_cast<std::size_t>(c.failsAt - 1));
    }
}

// A host text longer than the name field is cut to 31 characters; a missing one is
// an empty name, and a missing choice text a null pointer.
TEST(SetupParameters, NamesNeverRunPastTheField) {
    const std::string forty(40, 'N');
    struct Case {
        const char* what;
        std::optional<std::string> text;
        std::string copied;
    };
    // The lengths sit around the limit of a 32-byte field: 31 characters fit with their
    // terminator, 32 would fit only without it and so lose one, and 40 is well past the end.
    const Case cases[] = {
        {"40 characters", forty, std::string(31, 'N')},
        {"32 characters", std::string(32, 'M'), std::string(31, 'M')},
        {"31 characters", std::string(31, 'K'), std::string(31, 'K')},
        {"null", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standin::HostFaults faults;
        faults.replacedStrings[StrNoiseName] = c.text;
        // Removes the choice text in each case, so the null pointer is checked alongside every
        // name length.
        faults.replacedStrings[StrNoiseChoices] = std::nullopt;
        HostedEffect e(Registration::Legacy, faults);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        // Clears the log after set-up, so that copies[0] is the first copy made by parameter
        // set-up, the Noise name.
        e.host->clearCalls();
        ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
        const auto copies = e.host->calls("copyString");
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(copies[0].text, c.copied);
        const auto first = e.host->calls("addParam").at(0).bytes;
        // The name field starts at offset 16 and is 32 bytes long, so it ends where the flags
        // begin, at 48. A name copied without a limit would overwrite them.
        EXPECT_EQ(TextAt(first, 16, 32), c.copied);
        EXPECT_EQ(FieldAt<std::uint32_t>(first, 48), 64u) << "flags after the name are intact";
        // The popup's choices pointer lies at offset 64 and must be null when the host has no text
        // for it.
        EXPECT_EQ(FieldAt<const char*>(first, 64), nullptr);
    }
}

} // namespace
} // namespace speklor
