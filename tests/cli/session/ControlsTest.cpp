// The control options against what a module declared: each option finds its control
// by the declared id wherever the module put it, and the Amount in percent lands on
// either registration's slider.
#include <gtest/gtest.h>

#include <string>

#include "cli/session/Controls.h"
#include "cli/status/ExitStatus.h"

namespace speklor::cli {
namespace {

// The id, the kind and the text are filled in here; ranges and defaults are left to the caller.
// The text is a popup's entries joined by '|', or a checkbox's label.
standin::DeclaredControl Declared(std::int32_t id, ParamKind kind, std::string secondText = {}) {
    standin::DeclaredControl control;
    control.def.id = id;
    control.def.kind = kind;
    control.secondText = std::move(secondText);
    return control;
}

// The nine controls, declared in reverse order of their ids.
standin::ControlSet ReversedDeclarations(ParamKind amountKind) {
    // Reversing the order keeps an id from matching its position, except for id 5 in the middle,
    // so a lookup by position would reach the wrong control.
    standin::ControlSet set;
    auto& c = set.controls();
    c.push_back(Declared(9, ParamKind::GroupEnd));
    standin::DeclaredControl revolutions = Declared(8, ParamKind::IntSlider);
    revolutions.def.u.slider.validMin = 1;
    revolutions.def.u.slider.validMax = 88;
    revolutions.def.u.slider.defaultValue = 1;
    c.push_back(revolutions);
    c.push_back(Declared(7, ParamKind::Checkbox, "Cycle Noise"));
    c.push_back(Declared(6, ParamKind::GroupStart));
    c.push_back(Declared(5, ParamKind::Angle));
    standin::DeclaredControl overflow = Declared(4, ParamKind::Popup, "Clip|Wrap Back|Wrap");
    overflow.def.u.popup.defaultChoice = 2;
    c.push_back(overflow);
    standin::DeclaredControl alpha = Declared(3, ParamKind::Popup, "Add|Clamp|Scale|Edges");
    alpha.def.u.popup.defaultChoice = 2;
    c.push_back(alpha);
    standin::DeclaredControl amount = Declared(2, amountKind);
    // Both limits mean 10000 percent: the float slider holds percent, the other a 16.16 fraction,
    // 100 x 65536 = 6553600.
    if (amountKind == ParamKind::FloatSlider) {
        amount.def.u.floatSlider.validMax = 10000.0f;
    } else {
        amount.def.u.slider.validMax = 6553600;
    }
    c.push_back(amount);
    // The "(-" entry takes up a place in the popup's count, so "Uniform Animation" is choice 4,
    // not 3.
    standin::DeclaredControl noise =
        Declared(1, ParamKind::Popup, "Uniform Random|Squared Random|(-|Uniform Animation");
    noise.def.u.popup.defaultChoice = 1;
    c.push_back(noise);
    // One more than the nine controls, which take positions 1 to 9.
    set.setListLength(10);
    return set;
}

TEST(Controls, AmountPercentAsA16Dot16Fraction) {
    // 100 percent is 65536, and the result is rounded to nearest: 0.0015 percent gives 0.98 and
    // becomes 1, while 0.0007 gives 0.46 and becomes 0.
    const struct {
        double percent;
        std::int32_t fixed;
    } cases[] = {{0, 0},           {50, 32768}, {100, 65536}, {12.5, 8192},
                 {10000, 6553600}, {0.0015, 1}, {0.0007, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FixedFromPercent(c.percent), c.fixed) << c.percent << " %";
}

TEST(Controls, OptionsFindTheirControlsByIdWhereverDeclared) {
    for (ParamKind amountKind : {ParamKind::FloatSlider, ParamKind::FixedSlider}) {
        SCOPED_TRACE(amountKind == ParamKind::FloatSlider ? "float Amount" : "16.16 Amount");
        standin::ControlSet declared = ReversedDeclarations(amountKind);
        ControlRequest request;
        request.set(kNoiseOption, "uniform-animation");
        request.set(kAmountOption, "50");
        request.set(kOriginalAlphaOption, "Edges");
        // Matches the whole entry whatever its case: "Wrap Back" comes earlier and starts the
        // same, yet choice 3 is expected.
        request.set(kOverflowOption, "wrap");
        request.set(kAngleOption, "90:180");
        // One option drives two controls: the checkbox with id 7 is turned on and the slider with
        // id 8 takes the 3.
        request.set(kCycleOption, "3");
        const ResolvedControls resolved = ResolveControls(request, declared);
        // The angle is worked out for each frame: 1 of 2 steps from 90 towards 180 is 90 + 90 x
        // 1/2 = 135 degrees, stored below as 16.16.
        ApplyControls(declared, resolved.values, resolved.angle.at(1, 2));

        // Positions count from 1 in declaration order: id k sits at 10 - k.
        EXPECT_EQ(declared.at(9).def.u.popup.value, 4);
        if (amountKind == ParamKind::FloatSlider) {
            EXPECT_EQ(declared.at(8).def.u.floatSlider.value, 50.0);
        } else {
            EXPECT_EQ(declared.at(8).def.u.slider.value, 32768);
        }
        EXPECT_EQ(declared.at(7).def.u.popup.value, 4);
        EXPECT_EQ(declared.at(6).def.u.popup.value, 3);
        EXPECT_EQ(declared.at(5).def.u.angle.value, 135 * 65536);
        EXPECT_EQ(declared.at(3).def.u.checkbox.value, 1);
        EXPECT_EQ(declared.at(2).def.u.slider.value, 3);
    }
}

TEST(Controls, AControlTheModuleDidNotDeclareIsAModuleError) {
    standin::ControlSet declared = ReversedDeclarations(ParamKind::FloatSlider);
    // Index 4 counts from 0, so it is the fifth declaration, id 5.
    declared.controls()[4].def.id = 55; // the angle
    try {
        // The request is empty, so a missing control is an error even when its option was not
        // given.
        ResolveControls({}, declared);
        FAIL() << "no error";
    } catch (const CliError& e) {
        EXPECT_EQ(e.status(), kExitModule);
        EXPECT_STREQ(e.what(),
                     "the module declared no control 5 for --angle; is it the right module file?");
    }
    // With the id back in place, the wrong kind alone must be refused too.
    declared.controls()[4].def.id = 5;
    declared.controls()[4].def.kind = ParamKind::Checkbox;
    EXPECT_THROW(ResolveControls({}, declared), CliError);
}

} // namespace
} // namespace speklor::cli
