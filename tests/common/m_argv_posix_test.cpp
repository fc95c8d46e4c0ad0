// Response files that tell no size in advance, as Linux has them: a pipe, and files in /proc.
#include "common/m_argv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Args = std::vector<std::string>;

// What tells no size in advance is read to its end: a pipe, and a file in /proc, whose size
// reads as 0.
TEST(ResponseFilesPosix, PipesAndFilesOfUnknownSizeAreReadToTheEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string text = "-warp 1 -skill 4\n";
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fds[1]);
    const std::string from_pipe = "/proc/self/fd/" + std::to_string(fds[0]);
    M_SetArgs(Args{"prog", "@" + from_pipe, "-z"});
    testing::internal::CaptureStdout();
    M_ExpandResponseFiles();
    testing::internal::GetCapturedStdout();
    close(fds[0]);
    EXPECT_EQ(M_Args(), (Args{"prog", "-warp", "1", "-skill", "4", "-z"}));

    // This process's own command line, NUL-separated: its first argument is this program.
    M_SetArgs(Args{"prog", "@/proc/self/cmdline"});
    testing::internal::CaptureStdout();
    M_ExpandResponseFiles();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(M_ArgCount(), 2);
    EXPECT_NE(std::string(M_Arg(1)).find("common_tests"), std::string::npos) << M_Arg(1);
}

} // namespace
