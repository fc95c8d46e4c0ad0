// A fresh configuration store and command line for each test, and helpers to read what a test
// wrote.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/m_argv.h"
#include "config/config.h"
#include "tests/support/settings_text.h"
#include "tests/support/test_files.h"

namespace ost_test {

inline void SetArgs(std::initializer_list<std::string> arguments) {
    M_SetArgs(std::vector<std::string>(arguments));
    M_RecordProgramDir();
}

class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CFG_ResetStore();
        SetArgs({"setup", "-nogui"});
    }
    void TearDown() override {
        CFG_ResetStore();
        SetArgs({"setup"});
    }

    TempDir dir_;
};

// Runs a piece of code with standard output captured; gives what it printed.
template <typename F>
std::string CaptureOutput(F&& code) {
    ::testing::internal::CaptureStdout();
    code();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// The setting names of a written file, in order.
inline std::vector<std::string> NamesIn(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

} // namespace ost_test
