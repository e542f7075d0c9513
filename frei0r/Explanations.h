// What f0r_get_param_info says of a parameter (GStreamer shows it as the property's
// blurb, ffmpeg and MLT list it): the control table's help, then what only the frei0r
// filter needs said, such as its value's unit. Joined at compile time into storage
// that outlives every call.
#pragma once

#include <cstddef>
#include <string_view>

#include "controls/JoinedText.h"
#include "controltable/ControlTable.h"

namespace speklor::frei0r {

// The table's help of `kControl`, a space, then `note`.
template <const ControlSpec& kControl, std::size_t NoteSize>
constexpr auto Explained(const char (&note)[NoteSize]) {
    constexpr std::string_view help = kControl.help;
    const JoinedText<help.size() + 2> spaced(help, " ");
    return JoinedText<help.size() + 1 + NoteSize>(spaced.text, note);
}

inline constexpr std::string_view kChoiceNoteHead = "As text: ";
inline constexpr std::string_view kChoiceNoteTail = "; in any case, with dashes or spaces.";

// How a choice parameter takes its text, after the help: "As text: add, clamp, scale or
// edges; in any case, with dashes or spaces.", the choices in lower case, as the
// filter hands them back.
template <const auto& kChoices> constexpr auto ChoiceNote() {
    constexpr std::size_t count = std::size(kChoices);
    static_assert(count >= 2, "a choice of one");
    constexpr std::size_t size = [] {
        std::size_t n = kChoiceNoteHead.size() + kChoiceNoteTail.size() + 2 * (count - 2) + 4 + 1;
        for (const Choice& choice : kChoices)
            n += choice.text.size();
        return n;
    }();
    struct Note {
        char text[size] = {};
    } note;
    std::size_t at = 0;
    const auto put = [&](std::string_view part) {
        for (char c : part)
            note.text[at++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (char c : kChoiceNoteHead)
        note.text[at++] = c;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            put(i + 1 < count ? ", " : " or ");
        put(kChoices[i].text);
    }
    for (char c : kChoiceNoteTail)
        note.text[at++] = c;
    return note;
}

template <const ControlSpec& kControl, const auto& kChoices> constexpr auto ExplainedChoice() {
    constexpr auto note = ChoiceNote<kChoices>();
    return Explained<kControl>(note.text);
}

} // namespace speklor::frei0r
