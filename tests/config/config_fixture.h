// A fresh configuration store and command line for each test, and helpers to read what a test
// wrote.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/m_argv.h"
#include "config/config.h"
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

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The setting names of a written file, in order.
inline std::vector<std::string> NamesIn(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        names.push_back(line.substr(0, line.find(' ')));
    }
    return names;
}

// The value written for a setting (from column 31), or "(absent)".
inline std::string WrittenValue(const std::string& text, const std::string& name) {
    for (const std::string& line : Lines(text)) {
        if (line.compare(0, name.size() + 1, name + " ") == 0) {
            return line.size() > 30 ? line.substr(30) : "(short line: " + line + ")";
        }
    }
    return "(absent)";
}

} // namespace ost_test
