/*
 * Reports what a module registers and which controls it declares, and supplies the popup choices
 * for the help text. RunInfo reads the registrations from the file first, then opens one session
 * per registration to list its controls, so a module that cannot be set up still gets its
 * registrations printed. ContextualNames needs a live session and runs before the controls are
 * printed, because its text is added to the angle line. DeclaredChoices opens a session of its
 * own, and PrintDeclaredChoices turns its failure into a line of text instead of an error.
 */
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli/program/Commands.h"
#include "cli/session/ControlOptions.h"
#include "cli/session/Controls.h"
#include "cli/session/ModuleSession.h"
#include "cli/session/NumberText.h"
#include "cli/status/ExitStatus.h"
#include "controls/PrintableText.h"
#include "standin/HostError.h"
#include "standin/RegistrationReader.h"

namespace speklor::cli {
namespace {

// Turns a 16.16 value into decimal text: 98304 stands for 1.5, as 65536 is one.
std::string Fixed(std::int32_t v) {
    return NumberText(static_cast<double>(v) / kParamFixedOne);
}

// The kind decides which member of the definition's u is read, so each case must touch only its
// own. A kind without a case is printed as its number.
void PrintControl(std::ostream& os, std::int32_t position, const standin::DeclaredControl& c,
                  const std::string& contextualNames) {
    const ParamDef& d = c.def;
    std::string name = c.name();
    if (d.kind == ParamKind::Checkbox && !c.secondText.empty())
        name = "\"" + name + "\", label " + c.secondText;
    os << "    " << position << "  " << PrintableText(name) << "\n      ";
    switch (d.kind) {
    case ParamKind::Popup: {
        os << "popup, default " << d.u.popup.defaultChoice << ", choices:";
        // Choices count from 1 and a divider uses up a number too: for A, divider, B the values
        // are 1, 2 and 3. Skipping dividers in the count would put the numbers out of step with
        // the declared default.
        std::int32_t value = 1;
        for (const std::string& entry : c.choices()) {
            os << (value == 1 ? " " : ", ") << value;
            if (entry == "(-") {
                os << " (divider)";
            } else {
                os << " " << PrintableText(entry) << " [" << PrintableText(OptionSpelling(entry))
                   << "]";
            }
            ++value;
        }
        break;
    }
    case ParamKind::FloatSlider:
        os << "float slider, limits " << NumberText(d.u.floatSlider.validMin) << " to "
           << NumberText(d.u.floatSlider.validMax) << ", slider "
           << NumberText(d.u.floatSlider.sliderMin) << " to "
           << NumberText(d.u.floatSlider.sliderMax) << ", default "
           << NumberText(d.u.floatSlider.defaultValue) << ", precision "
           << d.u.floatSlider.precision;
        // The amount can be declared as either slider type, and the unit differs: percent here, a
        // fraction where 1.0 is 100 % in the fixed-point case.
        if (d.id == kAmountOption.controlId)
            os << " (percent)";
        break;
    case ParamKind::FixedSlider:
        os << "16.16 fixed-point slider, limits " << Fixed(d.u.slider.validMin) << " to "
           << Fixed(d.u.slider.validMax) << ", slider " << Fixed(d.u.slider.sliderMin) << " to "
           << Fixed(d.u.slider.sliderMax) << ", default " << Fixed(d.u.slider.defaultValue)
           << ", precision " << d.u.slider.precision;
        if (d.id == kAmountOption.controlId)
            os << " (1.0 is 100 %)";
        break;
    case ParamKind::IntSlider:
        os << "integer slider, limits " << d.u.slider.validMin << " to " << d.u.slider.validMax
           << ", slider " << d.u.slider.sliderMin << " to " << d.u.slider.sliderMax << ", default "
           << d.u.slider.defaultValue;
        break;
    case ParamKind::Angle:
        os << "angle (16.16 degrees), default " << Fixed(d.u.angle.defaultValue);
        if (!contextualNames.empty())
            os << ", shown as " << PrintableText(contextualNames);
        break;
    case ParamKind::Checkbox:
        // Only the low byte of the default counts: 0x101 reads as on, 0x100 as off.
        os << "checkbox, default " << ((d.u.checkbox.defaultValue & 0xFF) ? "on" : "off");
        break;
    case ParamKind::GroupStart:
        os << "group start";
        break;
    case ParamKind::GroupEnd:
        os << "group end";
        break;
    default:
        os << "kind " << static_cast<int>(d.kind);
        break;
    }
    // Controls that no command-line option sets end their entry without this part.
    if (const ControlOption* option = OptionForControl(d.id)) {
        os << "; set with " << option->name;
        if (!option->typeName.empty())
            os << " " << option->typeName;
    }
    os << "\n";
}

// What the module renames the angle control to for each noise type, asked of the
// module itself through its contextual update.
std::string ContextualNames(ModuleSession& session) {
    std::string text;
    std::string last;
    const std::optional<std::int32_t> noise = session.declared().positionOf(kNoiseOption.controlId);
    // Without a noise control there is nothing to ask about, and the empty text makes PrintControl
    // leave out the "shown as" part.
    if (!noise)
        return text;
    for (const PopupChoice& choice : PopupChoices(session.declared().at(*noise))) {
        const std::string name = session.angleNameFor(choice.value);
        if (name.empty())
            continue;
        // Neighbouring choices with the same name share one entry: names P, P, Q for choices a, b,
        // c give "P" for a, b; "Q" for c. Only the latest name is compared, so a name that returns
        // after a different one starts a new entry.
        if (name == last) {
            text += ", " + choice.text;
        } else {
            text += std::string(text.empty() ? "" : "; ") + "\"" + name + "\" for " + choice.text;
        }
        last = name;
    }
    return text;
}

} // namespace

// The result follows the order of kControlOptions, not the module's, and leaves out options whose
// control is absent or is not a popup.
std::vector<OptionChoices> DeclaredChoices(const std::optional<std::string>& module,
                                           std::string* moduleName) {
    // False selects the current registration, so the legacy one's choices are not what the help
    // text shows.
    const ModuleSession session(ResolveModulePath(module), false);
    if (moduleName)
        *moduleName = session.path().filename().string();
    std::vector<OptionChoices> all;
    for (const ControlOption* option : kControlOptions) {
        const std::optional<std::int32_t> position =
            session.declared().positionOf(option->controlId);
        if (!position || session.declared().at(*position).kind() != ParamKind::Popup)
            continue;
        const standin::DeclaredControl& control = session.declared().at(*position);
        OptionChoices choices{std::string(option->name), {}, {}};
        for (const PopupChoice& choice : PopupChoices(control)) {
            choices.spellings.push_back(OptionSpelling(choice.text));
            // The default is matched by the choice's value, not its place in the list. If no
            // choice has that value, the default spelling stays empty.
            if (choice.value == control.def.u.popup.defaultChoice)
                choices.defaultSpelling = choices.spellings.back();
        }
        all.push_back(std::move(choices));
    }
    return all;
}

void PrintDeclaredChoices(std::ostream& os, const std::optional<std::string>& module) {
    try {
        std::string moduleName;
        // Fetched before anything is printed, so a module that fails to load leaves only the one
        // line from the handler, without a heading above it.
        const std::vector<OptionChoices> all = DeclaredChoices(module, &moduleName);
        os << "Choices, as " << PrintableText(moduleName) << " declares them:\n";
        for (const OptionChoices& choices : all) {
            // Pads to a column of 18: a 7-character name gets 11 spaces. The subtraction is
            // unsigned, so option names must not be longer than 18 characters.
            os << "  " << choices.option << std::string(18 - choices.option.size(), ' ');
            for (std::size_t i = 0; i < choices.spellings.size(); ++i) {
                os << (i ? ", " : "") << PrintableText(choices.spellings[i]);
                if (choices.spellings[i] == choices.defaultSpelling)
                    os << " (default)";
            }
            os << "\n";
        }
    } catch (const std::exception& e) {
        os << "Choices: not listed, the module cannot be loaded: " << PrintableText(e.what())
           << "\n";
    }
}

int RunInfo(const Arguments& args) {
    const std::filesystem::path path = ResolveModulePath(args.module);
    std::vector<standin::RegistrationRecord> registrations;
    try {
        registrations = standin::ReadRegistrations(path);
    } catch (const standin::HostError& e) {
        throw CliError(kExitModule, std::string(e.what()) + "; give --module the Speklor.kdx file");
    }
    // The report is gathered here and printed in one go at the end, so an exception that leaves
    // the loop prints no half report.
    std::ostringstream os;
    std::optional<CliError> loadError;
    os << "module " << PrintableText(path.string()) << "\n";
    for (const standin::RegistrationRecord& r : registrations) {
        os << "\nregistration " << r.listId
           << (r.legacy ? " (legacy, speklor render --legacy)" : " (current)") << "\n";
        // The default text comes first, then the whole registered string in brackets.
        os << "  display name  " << PrintableText(standin::DefaultText(r.displayName)) << "   ["
           << PrintableText(r.displayName) << "]\n";
        os << "  category      " << PrintableText(standin::DefaultText(r.category)) << "   ["
           << PrintableText(r.category) << "]\n";
        os << "  entry         " << PrintableText(r.entryName) << "\n";
        os << "  match name    " << PrintableText(r.matchName) << "\n";
        os << "  version       " << standin::HexWord(r.version) << "\n";
        os << "  global flags  " << standin::HexWord(r.globalFlags) << ", second word "
           << standin::HexWord(r.globalFlags2) << "\n";
        // The registrations are read without loading the module; the controls need it
        // loaded, which a module built for another system cannot be.
        try {
            // The legacy flag picks which registration the session sets up, so each needs its own
            // session. The heading follows the constructor, and a failed set-up therefore prints
            // no heading.
            ModuleSession session(path, r.legacy);
            os << "  controls, as declared at parameter set-up:\n";
            const auto& controls = session.declared().controls();
            const std::string names = ContextualNames(session);
            for (std::size_t i = 0; i < controls.size(); ++i) {
                PrintControl(os, static_cast<std::int32_t>(i + 1), controls[i], names);
            }
        } catch (const CliError& e) {
            os << "  controls: not available, the module could not be set up here\n";
            // Only the first failure is kept; the loop goes on so that the remaining registrations
            // are still listed.
            if (!loadError)
                loadError = e;
        }
    }
    // Printed and flushed before the throw: the user gets the registrations, and the exit status
    // still tells that the controls could not be read.
    std::cout << os.str() << std::flush;
    if (loadError)
        throw *loadError;
    return kExitOk;
}

} // namespace speklor::cli
