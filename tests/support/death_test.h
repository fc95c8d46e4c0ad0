// Death tests here compare the child's whole standard error.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/platform.h"

namespace ost_test {

// The status a fatal error ends the program with, -1, as the system reports it.
inline constexpr int kFatalStatus = OST_WINDOWS ? -1 : 255;

// A plain string given to EXPECT_EXIT would be taken as a regular expression to search for; a
// matcher made from it compares the text exactly.
inline testing::Matcher<const std::string&> StderrIs(const std::string& text) {
    return text;
}

} // namespace ost_test
