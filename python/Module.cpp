// `import speklor`: the module's render for numpy arrays, its controls under the
// command line's names, defaults, choice texts and refusals. Values are checked here,
// before anything is written; the pixel work is ArrayRender's, without the lock.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/AngleDegrees.h"
#include "controls/ChoiceNames.h"
#include "controls/FrameAngle.h"
#include "controltable/ControlTable.h"
#include "python/ArrayRender.h"
#include "render/FloatEnvironment.h"
#include "version/ProjectVersion.h"

namespace py = pybind11;

namespace speklor::python {
namespace {

// 10000, 2.5, 1e+300: a whole number without its point, as the command line writes it.
std::string Repr(double value) {
    // The 1e15 bound keeps the cast well inside long long, and isfinite keeps infinity out, which
    // would otherwise equal its own truncation. So 10000.0 gives "10000", while 2.5 and 1e+300 go
    // on to Python's repr.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return py::repr(py::float_(value)).cast<std::string>();
}

std::int32_t Choose(const ControlSpec& control, const std::string& typed) {
    // Zero is taken as "no such choice", so this works only for controls whose choice values are
    // all nonzero.
    if (const std::int32_t value = ChoiceValue(control.choices, typed); value != 0)
        return value;
    std::vector<std::string> spellings;
    for (const Choice& choice : control.choices)
        spellings.push_back(TypedSpelling(choice.text));
    throw py::value_error(std::string(control.identifier) + " '" + typed +
                          "': unknown choice; choose " + ChoiceAlternatives(spellings));
}

// Returns the percentage unchanged; Render turns it into the core's amount with CurrentAmount.
double Percent(double amount) {
    const ValueRange valid = kAmountControl.valid;
    // NaN compares false with both bounds, so the range test below would let it through.
    if (std::isnan(amount))
        throw py::value_error("amount nan: not a number; give a percentage like 50");
    // Both ends of the range are accepted. The limits in the message are read from the same
    // control entry as the test, so the two can't drift apart.
    if (amount < valid.low || amount > valid.high)
        throw py::value_error("amount " + Repr(amount) + ": out of range; the module allows " +
                              Repr(valid.low) + " to " + Repr(valid.high) + " percent");
    return amount;
}

// Turns degrees into a 16.16 fixed-point word: 90 degrees is 90 * 65536 = 5898240. The conversion
// rounds, so callers hold a DefaultFloatEnvironment around it. `name` only labels the error, which
// lets Render and FrameAngles share the function.
std::int32_t AngleWord(const char* name, double degrees) {
    if (std::isnan(degrees))
        throw py::value_error(std::string(name) + " nan: not a number of degrees");
    const std::optional<std::int32_t> word = AngleWordFromDegrees(degrees);
    if (!word)
        throw py::value_error(std::string(name) + " " + Repr(degrees) +
                              ": out of range; angles run from -32768 to 32767.99 degrees");
    return *word;
}

// None or 0: Cycle Noise off, with the default revolutions; N: on, with N.
void Cycle(std::optional<long long> cycle, NoiseControls& controls) {
    // Both fields are set before the early return, so that no cycling still leaves a complete set
    // of controls.
    controls.cycle = false;
    controls.revolutions = WholeValue(kCycleRevolutionsControl.defaultValue);
    if (!cycle || *cycle == 0)
        return;
    const ValueRange valid = kCycleRevolutionsControl.valid;
    // Negative counts are not the "off" value 0 and so reach this test: -1 is refused, not read as
    // no cycling.
    if (*cycle < valid.low || *cycle > valid.high)
        throw py::value_error(
            "cycle " + std::to_string(*cycle) + ": out of range; the module allows " +
            std::to_string(WholeValue(valid.low)) + " to " +
            std::to_string(WholeValue(valid.high)) + " revolutions, or None or 0 for no cycling");
    controls.cycle = true;
    // Narrowed only after the range test, so a huge Python integer is refused and not cut down to
    // some valid-looking count.
    controls.revolutions = static_cast<std::int32_t>(*cycle);
}

AlphaPosition Alpha(const std::string& alpha) {
    if (alpha == "first")
        return AlphaPosition::First;
    if (alpha == "last")
        return AlphaPosition::Last;
    throw py::value_error("alpha '" + alpha + "': unknown choice; choose first or last");
}

// Follows Python's way of writing a tuple, with the trailing comma for one dimension: "(5,)",
// "(480, 640, 3)", and "()" for an array without dimensions.
std::string ShapeText(const py::array& array) {
    std::string text = "(";
    for (py::ssize_t d = 0; d < array.ndim(); ++d)
        text += (d ? ", " : "") + std::to_string(array.shape(d));
    return text + (array.ndim() == 1 ? ",)" : ")");
}

// The array behind `object`, as the core's picture of it; TypeError or ValueError naming
// `name` when it is no height x width x 4 image of a depth the module takes.
ArrayImage ImageOf(const char* name, const py::handle& object) {
    if (!py::isinstance<py::array>(object))
        throw py::type_error(std::string(name) + ": expected a numpy array, got " +
                             py::str(py::type::of(object).attr("__name__")).cast<std::string>());
    const auto array = py::reinterpret_borrow<py::array>(object);
    Depth depth;
    // These tests compare the dtype and convert nothing. A float64 or byte-swapped array matches
    // none of them and is refused, because a converted copy would break writing into the caller's
    // own memory.
    if (py::isinstance<py::array_t<std::uint8_t>>(array))
        depth = Depth::Byte;
    else if (py::isinstance<py::array_t<std::uint16_t>>(array))
        depth = Depth::Short;
    else if (py::isinstance<py::array_t<float>>(array))
        depth = Depth::Float;
    else
        throw py::type_error(std::string(name) + ": dtype " +
                             py::str(array.dtype()).cast<std::string>() +
                             " is not one the module takes; use uint8, uint16 or float32 "
                             "(in the machine's byte order)");
    // The number of dimensions is tested first, so shape(2) is asked only of an array that has a
    // third one.
    if (array.ndim() != 3 || array.shape(2) != 4)
        throw py::value_error(std::string(name) + ": shape " + ShapeText(array) +
                              " is not height x width x 4 channels");
    // numpy's shape has the height first, while FitsImageView takes the width first. The renderers
    // narrow both to int32 without a test of their own, so sizes beyond the limit have to stop
    // here.
    if (!FitsImageView(static_cast<std::uint64_t>(array.shape(1)),
                       static_cast<std::uint64_t>(array.shape(0))))
        throw py::value_error(std::string(name) + ": shape " + ShapeText(array) +
                              " is too large for the render");
    // The result is a bare pointer into numpy's memory and holds no reference, so the caller must
    // keep the array alive while using it. The const_cast also drops any read-only mark: whoever
    // writes through the pointer has to test writeable() first, as Render does for `out`.
    return {static_cast<std::uint8_t*>(const_cast<void*>(array.data())),
            array.shape(0),
            array.shape(1),
            {array.strides(0), array.strides(1), array.strides(2)},
            depth};
}

// Checks all arguments, then writes in a single RenderArray call, so a refused argument leaves
// `out` untouched. With several bad arguments the first one checked is reported: image, noise,
// amount, original_alpha, overflow, angle, cycle, alpha, then out. A given `out` is returned as
// the same object, not as a copy.
py::object Render(const py::object& image, const std::string& noise, double amount,
                  const std::string& originalAlpha, const std::string& overflow, double angle,
                  std::optional<long long> cycle, const std::string& alpha, bool premultiplied,
                  const py::object& out) {
    const ArrayImage source = ImageOf("image", image);
    NoiseControls controls{};
    controls.noiseType = Choose(kNoiseControl, noise);
    const double percent = Percent(amount);
    controls.alphaMode = Choose(kOriginalAlphaControl, originalAlpha);
    controls.overflowMode = Choose(kOverflowControl, overflow);
    {
        // Both round, and do so as the plug-ins' and the command line's do only in the
        // default floating-point state.
        const DefaultFloatEnvironment environment;
        controls.amount = CurrentAmount(percent);
        controls.angle = AngleWord("angle", angle);
    }
    Cycle(cycle, controls);
    const AlphaPosition position = Alpha(alpha);

    py::object result = out;
    if (out.is_none()) {
        const auto array = py::reinterpret_borrow<py::array>(image);
        // The new array has the image's dtype but its own packed layout, whatever strides the
        // image has: 480 x 640 in uint8 gets strides of 2560, 4 and 1 bytes.
        result = py::array(array.dtype(), {array.shape(0), array.shape(1), py::ssize_t{4}});
    } else {
        const ArrayImage given = ImageOf("out", out);
        const auto array = py::reinterpret_borrow<py::array>(out);
        // The channel count needs no comparison, since ImageOf has already refused anything but 4
        // for both arrays.
        if (given.depth != source.depth || given.height != source.height ||
            given.width != source.width)
            throw py::value_error(
                "out: shape " + ShapeText(array) + " and dtype " +
                py::str(array.dtype()).cast<std::string>() + " are not the image's, " +
                ShapeText(py::reinterpret_borrow<py::array>(image)) + " and " +
                py::str(py::reinterpret_borrow<py::array>(image).dtype()).cast<std::string>());
        // Asked of the output only; a read-only image is accepted as a source as long as the
        // result goes elsewhere.
        if (!array.writeable())
            throw py::value_error("out: the array is read-only");
    }
    // Taken from `result` so that a new array and a given one follow the same path from here.
    const ArrayImage output = ImageOf("out", result);
    {
        // No Python object may be touched until this block ends. RenderArray needs only the
        // controls and the two pointer structs, whose memory `image` and `result` keep alive. If
        // it throws, the destructor takes the lock back before pybind11 turns the exception into a
        // Python one.
        const py::gil_scoped_release unlocked;
        RenderArray(controls, position, premultiplied, source, output);
    }
    return result;
}

std::vector<double> FrameAngles(double first, double last, long long count) {
    // A negative count would become an enormous size_t in reserve(). Zero is allowed and gives an
    // empty list, though `first` and `last` are still checked.
    if (count < 0)
        throw py::value_error("count " + std::to_string(count) + ": not a number of frames");
    std::int32_t from = 0, to = 0;
    {
        // Only the conversions to words need the default state. The division in the loop is by a
        // power of two and therefore exact: 5898240 gives 90.0 in any rounding mode.
        const DefaultFloatEnvironment environment;
        from = AngleWord("first", first);
        to = AngleWord("last", last);
    }
    std::vector<double> angles;
    angles.reserve(static_cast<std::size_t>(count));
    // Each a whole number of 16.16 steps, which render() takes back to the same word.
    for (long long i = 0; i < count; ++i)
        angles.push_back(
            FrameAngleWord(from, to, static_cast<std::size_t>(i), static_cast<std::size_t>(count)) /
            kAngleWordsPerDegree);
    return angles;
}

} // namespace
} // namespace speklor::python

PYBIND11_MODULE(speklor, m) {
    using namespace speklor;
    m.doc() = "Pseudo-random noise in the alpha channel of numpy images: the module's bytes, "
              "the command line's controls.";
    m.attr("__version__") = kProjectVersionText;
    // pybind11 pairs these names with Render's parameters by position, so both lists must keep the
    // same order. Everything after `image` is keyword-only. The choice defaults are plain texts
    // that pass through Choose on each call, so they must stay valid spellings of the control
    // table's choices.
    m.def("render", &python::Render, py::arg("image"), py::kw_only(),
          py::arg("noise") = "uniform-random", py::arg("amount") = kAmountControl.defaultValue,
          py::arg("original_alpha") = "clamp", py::arg("overflow") = "wrap-back",
          py::arg("angle") = kAngleControl.defaultValue, py::arg("cycle") = py::none(),
          py::arg("alpha") = "last", py::arg("premultiplied") = false, py::arg("out") = py::none(),
          R"(Adds noise to the alpha of `image` and returns the result.

image: a height x width x 4 numpy array of uint8, uint16 or float32, any strides.
noise: uniform-random, squared-random, uniform-animation or squared-animation.
amount: percent, 0 to 10000 (100 is the full strength; 0 adds nothing).
original_alpha: add, clamp, scale or edges.  overflow: clip, wrap-back or wrap.
angle: degrees (the seed of the static types, the phase of the animated ones).
cycle: None or 0 for no cycling, N for Cycle Noise over N revolutions (1 to 88).
alpha: "last" (RGBA) or "first" (ARGB).
premultiplied: colour is associated with alpha and is scaled with the new alpha.
out: an array of the image's shape and dtype to write into (the image itself too).

8-bit alpha is the module's bytes; 16-bit and float alpha go to the nearest 8-bit level
and back, colour passing by its bits. An empty image gives an empty result. Raises
TypeError or ValueError, naming the argument, before anything is written.)");
    // Unlike render, this takes its arguments by position too, as in frame_angles(0, 360, 24). The
    // vector comes back as a Python list through pybind11/stl.h.
    m.def("frame_angles", &python::FrameAngles, py::arg("first"), py::arg("last"), py::arg("count"),
          R"(The angle of each of `count` frames running from `first` towards `last` (not
reached, so that 0 to 360 loops), as `speklor render --angle FIRST:LAST` gives them:
pass each to render(angle=...) for the command line's frames.)");
}
