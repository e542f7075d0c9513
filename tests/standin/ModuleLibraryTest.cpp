// Loading a module file: the built module's entries, and clear errors that name the file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "standin/HostError.h"
#include "standin/ModuleLibrary.h"
#include "tests/support/BuiltModule.h"

namespace speklor::standin {
namespace {

namespace fs = std::filesystem;

// Turns the loader's exception into its text, so the cases can search it for the path and the
// reason. Only HostError is caught; another exception would fail the test.
std::string LoadError(const fs::path& path) {
    try {
        ModuleLibrary library(path);
    } catch (const HostError& error) {
        return error.what();
    }
    return "";
}

TEST(ModuleLibrary, FindsBothEntriesOfTheBuiltModule) {
    ModuleLibrary library(test::BuiltModulePath());
    EXPECT_NE(library.entry("FilterMain"), nullptr);
    EXPECT_NE(library.entry("main_new"), nullptr);
    EXPECT_NE(library.entry("FilterMain"), library.entry("main_new"));
    // findEntry answers a missing name with null, where entry throws.
    EXPECT_EQ(library.findEntry("EffectDispatch"), nullptr) << "nothing else is visible";

    // The loaded module and its path must go along with the move; only the new object is used from
    // here on.
    ModuleLibrary moved(std::move(library));
    EXPECT_NE(moved.entry("main_new"), nullptr);
    EXPECT_EQ(moved.path(), test::BuiltModulePath());
}

TEST(ModuleLibrary, MissingEntryNamesFileAndEntry) {
    ModuleLibrary library(test::BuiltModulePath());
    try {
        library.entry("PluginMain");
        FAIL() << "no error";
    } catch (const HostError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(test::BuiltModulePath().string()), std::string::npos) << what;
        EXPECT_NE(what.find("'PluginMain'"), std::string::npos) << what;
    }
    // The system lookup stops at a NUL; the name with it is still not an export's.
    EXPECT_THROW(library.entry(std::string_view("main_new\0x", 10)), HostError);
}

TEST(ModuleLibrary, FilesThatAreNoModule) {
    // The time stamp keeps the folder apart from those of other runs.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path folder = fs::temp_directory_path() / ("speklor-loader-" + std::to_string(stamp));
    fs::create_directories(folder);
    const fs::path text = folder / "Text.kdx";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(text) << "not a library\n";
    const fs::path missing = folder / "Missing.kdx";

    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {missing, "no such file"},
        {folder, "not a regular file"},
        {text, "cannot load module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::string what = LoadError(c.path);
        EXPECT_NE(what.find(c.path.string()), std::string::npos) << what;
        EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
    // Reached even when a case fails, because the loop uses EXPECT and goes on.
    fs::remove_all(folder);
}

} // namespace
} // namespace speklor::standin
