// The rerun of a test inside a private network namespace (Linux only).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/net_namespace.h"

namespace ost_test {

// Starts the current test again inside a private network namespace and takes its result.
inline void RerunInNetNamespace(const NetNamespaceOptions& options = {}) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    const int status = RunInNetNamespace({"/proc/self/exe", filter}, options);
    if (status == NET_NAMESPACE_UNAVAILABLE) {
        GTEST_SKIP() << "no private network namespace can be made here";
    }
    EXPECT_EQ(status, 0) << "the test failed inside its network namespace (output above)";
}

// The test body below runs only inside its own network namespace.
#define OST_IN_NET_NAMESPACE(...)                                                                  \
    if (!ost_test::InNetNamespace()) {                                                             \
        ost_test::RerunInNetNamespace(__VA_ARGS__);                                                \
        return;                                                                                    \
    }

} // namespace ost_test
