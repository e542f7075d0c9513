// The nine declarations as the host receives them, byte for byte. The module reuses
// one record, so what a declaration leaves behind reaches the host with the next:
// the expectation below is built the same way, from the offsets of the host's layout.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "effect/StringTable.h"
#include "tests/support/Bytes.h"
#include "tests/support/ModuleFixture.h"

namespace speklor {
namespace {

using standin::Registration;
using test::FieldAt;
using test::HostedEffect;
using test::TextAt;

// An expected 176-byte record. Pointer fields are expected by the text they point to.
class Expected {
  public:
    // Mirrors a declaration that starts from an emptied record. Where the list below does not call
    // it, the record keeps the bytes of the declaration before.
    void clear() {
        bytes_.fill(0);
        texts_.clear();
    }
    // Stores the value's own bytes at a raw offset. Any pointer expected in that range is
    // forgotten, because the bytes now hold something else.
    template <typename T> void put(std::size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
        forgetPointersIn(offset, sizeof value);
    }
    // copyString's effect: the text and its NUL, the bytes after it left alone.
    void name(const char* text) { std::memcpy(bytes_.data() + 16, text, std::strlen(text) + 1); }
    // An address cannot be known in advance, so the text is kept aside and the bytes at the offset
    // are settled in check().
    void pointer(std::size_t offset, const char* text) { texts_[offset] = text; }

    // Pointers are followed and compared by text first. The received address is then copied into a
    // local copy of the expectation, which lets the final loop compare all 176 bytes, including
    // those no declaration has set.
    void check(const std::vector<std::uint8_t>& got) const {
        // A fatal check, since everything below reads at fixed offsets and would run past a
        // shorter record.
        ASSERT_EQ(got.size(), 176u);
        std::array<std::uint8_t, 176> expected = bytes_;
        for (const auto& [offset, text] : texts_) {
            const char* pointed = FieldAt<const char*>(got, offset);
            ASSERT_NE(pointed, nullptr) << "pointer at " << offset;
            EXPECT_EQ(std::string(pointed), text) << "text at " << offset;
            std::memcpy(expected.data() + offset, got.data() + offset, 8);
        }
        // Converted to int so that a mismatch prints as a number and not as a character.
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(int(got[i]), int(expected[i])) << "byte " << i;
    }

  private:
    void forgetPointersIn(std::size_t offset, std::size_t size) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            // Two half-open ranges overlap if each starts before the other ends. Four bytes at 60
            // end at 64, so a pointer at 64 survives; four bytes at 68 would remove it.
            if (it->first < offset + size && offset < it->first + 8)
                it = texts_.erase(it);
            else
                ++it;
        }
    }

    std::array<std::uint8_t, 176> bytes_{};
    std::map<std::size_t, std::string> texts_;
};

// Sets just the fields of a popup, so the flags at 48 and whatever lies beyond the pointer stay as
// they were. The value goes in twice, as 32 bits at 56 and as 16 bits at 62.
void Popup(Expected& e, std::int32_t id, const char* name, std::int32_t value, std::int16_t count,
           const char* choices) {
    e.put<std::int32_t>(0, id);
    e.put<std::int32_t>(12, 7);
    e.name(name);
    e.put<std::int32_t>(56, value);
    e.put<std::int16_t>(60, count);
    e.put<std::int16_t>(62, static_cast<std::int16_t>(value));
    e.pointer(64, choices);
}

// The nine records the host should receive, in order.
std::vector<Expected> ExpectedDeclarations(bool legacy) {
    std::vector<Expected> all;
    Expected e;

    e.clear();
    // Set after the clear and gone with the next one, so the amount and the two popups that follow
    // carry no flags.
    e.put<std::uint32_t>(48, 64);
    Popup(e, 1, "Noise", 1, 5,
          "Uniform Random|Squared Random|(-|Uniform Animation|Squared Animation");
    // Stores a copy, so later changes to the running record do not alter the declarations already
    // listed.
    all.push_back(e);

    e.clear();
    e.put<std::int32_t>(0, 2);
    e.name("Amount");
    // Both branches describe the same range in different units. With 65536 as 100 %, the 6553600
    // at 128 is 10000 %, matching the 10000 at 108 in the other branch, and the 65536 at 136
    // matches the 100 at 116.
    if (legacy) {
        e.put<std::int32_t>(12, 2);
        e.put<std::int32_t>(56, 0);
        e.put<std::int32_t>(124, 0);
        e.put<std::int32_t>(128, 6553600);
        e.put<std::int32_t>(132, 0);
        e.put<std::int32_t>(136, 65536);
        e.put<std::int32_t>(140, 0);
        e.put<std::int16_t>(144, 1);
        e.put<std::int16_t>(146, 1);
    } else {
        e.put<std::int32_t>(12, 10);
        e.put<double>(56, 0.0);
        e.put<float>(104, 0.0f);
        e.put<float>(108, 10000.0f);
        e.put<float>(112, 0.0f);
        e.put<float>(116, 100.0f);
        e.put<float>(120, 0.0f);
        e.put<std::int16_t>(124, 1);
        e.put<std::int16_t>(126, 1);
    }
    all.push_back(e);

    // No clear comes first, so the slider limits of the amount are still in the record. They lie
    // at other offsets for each registration, and so the expected popups differ between the two as
    // well.
    Popup(e, 3, "Original Alpha", 2, 4, "Add|Clamp|Scale|Edges");
    all.push_back(e);

    // The shorter name leaves the end of the previous one in the field: after \"Overflow\" and its
    // NUL, the letters \"Alpha\" of \"Original Alpha\" remain.
    Popup(e, 4, "Overflow", 2, 3, "Clip|Wrap Back|Wrap");
    all.push_back(e);

    e.put<std::int32_t>(0, 5);
    e.put<std::int32_t>(12, 3);
    e.name("Contextual Control");
    e.put<std::int32_t>(56, 0);
    // Overwrites bytes 60 to 63, where the popup had its count and second value. The pointer at 64
    // is not touched, so this record and the next still point to the overflow choices.
    e.put<std::int32_t>(60, 0);
    all.push_back(e);

    // Changes the id, the kind, the flags and the name; the rest is left over from the angle.
    e.put<std::int32_t>(0, 6);
    e.put<std::int32_t>(12, 13);
    e.put<std::uint32_t>(48, 32);
    e.name("Noise Options (Animation)");
    all.push_back(e);

    e.clear();
    e.put<std::int32_t>(0, 7);
    e.put<std::int32_t>(12, 4);
    e.put<std::uint32_t>(48, 64);
    // The visible name is a single space, while the text shown with the checkbox travels through
    // the pointer at 64.
    e.name(" ");
    e.put<std::int32_t>(56, 0);
    e.put<std::uint8_t>(60, 0);
    e.pointer(64, "Cycle Noise");
    all.push_back(e);

    // Not cleared, so the flags of 64 and the pointer to \"Cycle Noise\" from the checkbox are
    // still expected here.
    e.put<std::int32_t>(0, 8);
    e.put<std::int32_t>(12, 1);
    e.name("Cycle (in Revolutions)");
    e.put<std::int32_t>(56, 1);
    e.put<std::uint8_t>(60, 0); // text buffers emptied: their first bytes
    e.put<std::uint8_t>(92, 0);
    e.put<std::int32_t>(124, 1);
    e.put<std::int32_t>(128, 88);
    e.put<std::int32_t>(132, 1);
    e.put<std::int32_t>(136, 30);
    e.put<std::int32_t>(140, 1);
    all.push_back(e);

    // Changes nothing but the id and the kind, so the group end arrives with the name and the
    // values of the revolutions slider.
    e.put<std::int32_t>(0, 9);
    e.put<std::int32_t>(12, 14);
    all.push_back(e);
    return all;
}

TEST(SetupParameters, DeclaresNineControlsByteForByte) {
    for (Registration registration : {Registration::Legacy, Registration::Current}) {
        const bool legacy = registration == Registration::Legacy;
        SCOPED_TRACE(legacy ? "legacy" : "current");
        HostedEffect e(registration);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        const auto result = e.effect->paramsSetup();
        EXPECT_EQ(result.code, kNoError);
        // Nine declared controls plus the input layer, which has position 0 and is not declared.
        EXPECT_EQ(result.out.paramCount, 10);
        EXPECT_EQ(result.out.outFlags, 0u);

        const auto added = e.host->calls("addParam");
        const auto expected = ExpectedDeclarations(legacy);
        // Fatal, because the loop indexes both lists with the same position.
        ASSERT_EQ(added.size(), expected.size());
        for (std::size_t i = 0; i < added.size(); ++i) {
            SCOPED_TRACE("position " + std::to_string(i + 1));
            EXPECT_EQ(added[i].number, -1);
            EXPECT_EQ(added[i].pointer, e.effect->effectRef());
            expected[i].check(added[i].bytes);
        }
    }
}

// The looked-up text for each name comes first, then its copy, then the choice or
// label text, then the declaration.
TEST(SetupParameters, HostCallsComeInOrder) {
    HostedEffect e(Registration::Current);
    ASSERT_EQ(e.effect->globalSetup().code, kNoError);
    // Leaves out the calls made during set-up, so the list starts with the first text lookup.
    e.host->clearCalls();
    ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
    std::vector<std::string> got;
    for (const auto& call : e.host->calls())
        got.push_back(call.service == "getString" ? "get " + std::to_string(call.number)
                                                  : call.service);
    const std::vector<std::string> expected = {
        "get 1",    "copyString", "get 2",    "addParam", // Noise
        "get 3",    "copyString", "addParam",             // Amount
        "get 4",    "copyString", "get 5",    "addParam", // Original Alpha
        "get 6",    "copyString", "get 7",    "addParam", // Overflow
        "get 8",    "copyString", "addParam",             // the angle
        "get 9",    "copyString", "addParam",             // group start
        "get 10",   "copyString", "get 11",   "addParam", // Cycle Noise
        "get 12",   "copyString", "addParam",             // revolutions
        "addParam",                                       // group end
    };
    EXPECT_EQ(got, expected);
}

// Looks at the controls as the host stores them instead of at raw bytes. Position 2 is missing
// from the table because its kind depends on the registration, and it is checked after the loop.
TEST(SetupParameters, HostKeepsTheDeclaredControls) {
    struct Case {
        std::int32_t position;
        const char* name;
        ParamKind kind;
        std::vector<std::string> choices;
    };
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
        ASSERT_TRUE(controls.complete());
        for (const Case& c : cases) {
            SCOPED_TRACE("position " + std::to_string(c.position));
            const auto& control = controls.at(c.position);
            EXPECT_EQ(control.def.id, c.position);
            EXPECT_EQ(control.name(), c.name);
            EXPECT_EQ(control.kind(), c.kind);
            EXPECT_EQ(control.choices(), c.choices);
        }
        EXPECT_EQ(controls.at(7).secondText, "Cycle Noise");
        EXPECT_EQ(controls.at(2).kind(), registration == Registration::Legacy
                                             ? ParamKind::FixedSlider
                                             : ParamKind::FloatSlider);
    }
}

// A refused declaration must stop the command at once and hand the host's code back. The count
// starts from 1, so the cases cover the first addition, one in the middle and the last of the
// nine.
TEST(SetupParameters, FailingAdditionEndsTheCommand) {
    struct Case {
        int failsAt;
        ErrorCode code;
    };
    for (const Case& c : {Case{3, 1234}, Case{1, -7}, Case{9, 99}}) {
        SCOPED_TRACE("fails at " + std::to_string(c.failsAt));
        standin::HostFaults faults;
        faults.addParamFailsAt = c.failsAt;
        faults.addParamCode = c.code;
        HostedEffect e(Registration::Current, faults);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        auto records = e.effect->records(4);
        // A marker: the count is to be written only once all declarations have succeeded.
        records->out.paramCount = 3;
        EXPECT_EQ(e.effect->send(4, *records), c.code);
        EXPECT_EQ(records->out.paramCount, 3);
        EXPECT_EQ(records->out.outFlags, 0u);
        // The refused call is recorded too and none follows it. Failing at 3 therefore means three
        // calls but two controls kept.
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
    // The field holds 32 bytes including the NUL, so 31 characters just fit and 32 are already one
    // too many.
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
        // The choice text is missing in every case, which also shows that the command still
        // succeeds without it.
        faults.replacedStrings[StrNoiseChoices] = std::nullopt;
        HostedEffect e(Registration::Legacy, faults);
        ASSERT_EQ(e.effect->globalSetup().code, kNoError);
        e.host->clearCalls();
        ASSERT_EQ(e.effect->paramsSetup().code, kNoError);
        const auto copies = e.host->calls("copyString");
        ASSERT_FALSE(copies.empty());
        // The text is already cut when it is handed to copyString, so the limit does not depend on
        // the host.
        EXPECT_EQ(copies[0].text, c.copied);
        const auto first = e.host->calls("addParam").at(0).bytes;
        // The name occupies offsets 16 to 47 and the flags begin at 48, so a name one byte too
        // long would damage them.
        EXPECT_EQ(TextAt(first, 16, 32), c.copied);
        EXPECT_EQ(FieldAt<std::uint32_t>(first, 48), 64u) << "flags after the name are intact";
        EXPECT_EQ(FieldAt<const char*>(first, 64), nullptr);
    }
}

} // namespace
} // namespace speklor
