// The 176-byte control record through which controls are declared and their values
// handed back, with its value area laid out by kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/LayerImage.h"

namespace speklor {

enum class ParamKind : std::int32_t {
    IntSlider = 1,
    FixedSlider = 2,
    Angle = 3,
    Checkbox = 4,
    Popup = 7,
    FloatSlider = 10,
    GroupStart = 13,
    GroupEnd = 14,
};

inline constexpr std::size_t kParamNameSize = 32; // NUL included: at most 31 characters

struct PopupValue {
    std::int32_t value;         // current choice, from 1
    std::int16_t choiceCount;   // entries in `choices`, dividers included
    std::int16_t defaultChoice; // from 1
    const char* choices;        // the entries as host/PopupText.h spells them
};

// 1.0 in the 16.16 fixed point of FixedSlider and Angle values.
inline constexpr std::int32_t kParamFixedOne = 65536;

// FixedSlider values are 16.16 fixed point; IntSlider uses the same layout up to
// defaultValue with plain integers and leaves precision and displayFlags alone.
struct SliderValue {
    std::int32_t value;
    char textBuffer1[32];
    char textBuffer2[32];
    std::int32_t validMin;
    std::int32_t validMax;
    std::int32_t sliderMin;
    std::int32_t sliderMax;
    std::int32_t defaultValue;
    std::int16_t precision;
    std::int16_t displayFlags;
};

struct FloatSliderValue {
    double value;
    std::uint8_t unused[40];
    float validMin;
    float validMax;
    float sliderMin;
    float sliderMax;
    float defaultValue;
    std::int16_t precision;
    std::int16_t displayFlags;
};

struct AngleValue {
    std::int32_t value;        // 16.16 fixed-point degrees
    std::int32_t defaultValue; // same unit
};

struct CheckboxValue {
    std::int32_t value;        // readers take the low 8 bits: non-zero is on
    std::uint8_t defaultValue; // 0 = off
    const char* label;         // text beside the box
};

union ParamValue {
    std::uint8_t bytes[120];
    LayerImage layer; // position 0, supplied by the host
    PopupValue popup;
    SliderValue slider; // FixedSlider and IntSlider
    FloatSliderValue floatSlider;
    AngleValue angle;
    CheckboxValue checkbox;
};

struct ParamDef {
    std::int32_t id;
    std::uint32_t uiFlags;
    std::uint8_t hostReserved1[4];
    ParamKind kind;
    char name[kParamNameSize];
    std::uint32_t flags;
    std::uint8_t hostReserved2[4];
    ParamValue u;
};

static_assert(offsetof(ParamDef, id) == 0);
static_assert(offsetof(ParamDef, uiFlags) == 4);
static_assert(offsetof(ParamDef, kind) == 12);
static_assert(offsetof(ParamDef, name) == 16);
static_assert(offsetof(ParamDef, flags) == 48);
static_assert(offsetof(ParamDef, u) == 56);
static_assert(sizeof(ParamDef) == 176);

static_assert(offsetof(ParamDef, u.layer.data) == 80);
static_assert(offsetof(ParamDef, u.layer.rowBytes) == 88);
static_assert(offsetof(ParamDef, u.layer.width) == 92);
static_assert(offsetof(ParamDef, u.layer.height) == 96);

static_assert(offsetof(ParamDef, u.popup.value) == 56);
static_assert(offsetof(ParamDef, u.popup.choiceCount) == 60);
static_assert(offsetof(ParamDef, u.popup.defaultChoice) == 62);
static_assert(offsetof(ParamDef, u.popup.choices) == 64);

static_assert(offsetof(ParamDef, u.slider.value) == 56);
static_assert(offsetof(ParamDef, u.slider.textBuffer1) == 60);
static_assert(offsetof(ParamDef, u.slider.textBuffer2) == 92);
static_assert(offsetof(ParamDef, u.slider.validMin) == 124);
static_assert(offsetof(ParamDef, u.slider.validMax) == 128);
static_assert(offsetof(ParamDef, u.slider.sliderMin) == 132);
static_assert(offsetof(ParamDef, u.slider.sliderMax) == 136);
static_assert(offsetof(ParamDef, u.slider.defaultValue) == 140);
static_assert(offsetof(ParamDef, u.slider.precision) == 144);
static_assert(offsetof(ParamDef, u.slider.displayFlags) == 146);

static_assert(offsetof(ParamDef, u.floatSlider.value) == 56);
static_assert(offsetof(ParamDef, u.floatSlider.validMin) == 104);
static_assert(offsetof(ParamDef, u.floatSlider.validMax) == 108);
static_assert(offsetof(ParamDef, u.floatSlider.sliderMin) == 112);
static_assert(offsetof(ParamDef, u.floatSlider.sliderMax) == 116);
static_assert(offsetof(ParamDef, u.floatSlider.defaultValue) == 120);
static_assert(offsetof(ParamDef, u.floatSlider.precision) == 124);
static_assert(offsetof(ParamDef, u.floatSlider.displayFlags) == 126);

static_assert(offsetof(ParamDef, u.angle.value) == 56);
static_assert(offsetof(ParamDef, u.angle.defaultValue) == 60);

static_assert(offsetof(ParamDef, u.checkbox.value) == 56);
static_assert(offsetof(ParamDef, u.checkbox.defaultValue) == 60);
static_assert(offsetof(ParamDef, u.checkbox.label) == 64);

} // namespace speklor
