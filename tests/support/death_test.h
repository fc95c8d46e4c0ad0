// Death tests here compare the child's whole standard error.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ost_test {

// A plain string given to EXPECT_EXIT would be taken as a regular expression to search for; a
// matcher made from it compares the text exactly.
inline testing::Matcher<const std::string&> StderrIs(const std::string& text) {
    return text;
}

} // namespace ost_test
