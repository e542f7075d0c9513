// A fresh folder per test, named after it and removed afterwards, for runs of the program.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/ProgramRun.h"

namespace speklor::test {

// Runs the program in an empty folder of the test's own, so that relative names in the arguments
// and paths built with at() mean the same files.
class TestFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("speklor-" + std::string(info->test_suite_name()) + "-" +
                   std::to_string(getpid()) + "-" + info->name());
        // A process that died before TearDown may have left its folder under a process id that is
        // now in use again; stale files would upset tests that compare folder contents.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path at(const std::string& name) const { return folder_ / name; }
    ProgramResult run(const std::vector<std::string>& args) const {
        return RunProgram(folder_, args);
    }

    std::filesystem::path folder_;
};

} // namespace speklor::test
