// The frei0r entry points, and nothing else leaves the filter (speklor.map for
// speklor.so, speklor.def for speklor.dll). Nothing thrown crosses them: a failure to
// allocate ends up as a null instance or an unchanged value.
#include <cstdint>
#include <new>

#include "frei0r/Frei0rHeader.h"

#include "frei0r/FilterInstance.h"
#include "frei0r/FilterParameters.h"
// The filter is released with the project and declares the project's version.
#include "version/ProjectVersion.h"

#define SPEKLOR_FREI0R_ENTRY extern "C" __attribute__((visibility("default")))

using speklor::frei0r::FilterInstance;
using speklor::frei0r::kFilterParamCount;

SPEKLOR_FREI0R_ENTRY int f0r_init(void) {
    return 1;
}

SPEKLOR_FREI0R_ENTRY void f0r_deinit(void) {}

SPEKLOR_FREI0R_ENTRY void f0r_get_plugin_info(f0r_plugin_info_t* info) {
    if (info == nullptr)
        return;
    // Hosts derive their names from this one: frei0r-filter-speklor (GStreamer),
    // filter_name=speklor (ffmpeg, by file name), frei0r.speklor (MLT).
    info->name = "Speklor";
    info->author = "Speklor";
    info->plugin_type = F0R_PLUGIN_TYPE_FILTER;
    info->color_model = F0R_COLOR_MODEL_RGBA8888;
    info->frei0r_version = FREI0R_MAJOR_VERSION;
    info->major_version = speklor::kProjectVersionMajor;
    info->minor_version = speklor::kProjectVersionMinor;
    info->num_params = kFilterParamCount;
    info->explanation = "Pseudo-random noise in the alpha channel, static or animated and loopable";
}

SPEKLOR_FREI0R_ENTRY void f0r_get_param_info(f0r_param_info_t* info, int param_index) {
    if (info == nullptr || param_index < 0 || param_index >= kFilterParamCount)
        return;
    const auto& param = speklor::frei0r::Param(param_index);
    info->name = param.name;
    info->type = param.type;
    info->explanation = param.explanation;
}

SPEKLOR_FREI0R_ENTRY f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
    return new (std::nothrow) FilterInstance(width, height);
}

SPEKLOR_FREI0R_ENTRY void f0r_destruct(f0r_instance_t instance) {
    delete static_cast<FilterInstance*>(instance);
}

SPEKLOR_FREI0R_ENTRY void f0r_set_param_value(f0r_instance_t instance, f0r_param_t param,
                                              int param_index) {
    if (instance == nullptr || param == nullptr || param_index < 0 ||
        param_index >= kFilterParamCount)
        return;
    try {
        static_cast<FilterInstance*>(instance)->set(param_index, param);
    } catch (...) {
        // Only the line reporting a bad string allocates; the value is set already.
    }
}

SPEKLOR_FREI0R_ENTRY void f0r_get_param_value(f0r_instance_t instance, f0r_param_t param,
                                              int param_index) {
    if (instance == nullptr || param == nullptr || param_index < 0 ||
        param_index >= kFilterParamCount)
        return;
    static_cast<const FilterInstance*>(instance)->get(param_index, param);
}

SPEKLOR_FREI0R_ENTRY void f0r_update(f0r_instance_t instance, double time,
                                     const std::uint32_t* inframe, std::uint32_t* outframe) {
    if (instance == nullptr)
        return;
    static_cast<const FilterInstance*>(instance)->update(time, inframe, outframe);
}
