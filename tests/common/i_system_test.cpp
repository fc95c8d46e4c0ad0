#include "common/i_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/m_argv.h"
#include "common/platform.h"
#include "tests/support/death_test.h"

namespace {

using ost_test::StderrIs;

// Shows the box as a line on standard error, where the death test can see it.
void BoxToStderr(const char* title, const char* text) {
    // The closing bar marks where the text ends, so a cut text or a stray newline shows.
    std::fprintf(stderr, "[box %s] %s|\n", title, text);
}

// Its own tag tells the installed system box from the test's hook.
void SystemBoxToStderr(const char* title, const char* text) {
    std::fprintf(stderr, "[system box %s] %s|\n", title, text);
}

void ShutDownToStderr() {
    std::fputs("[shut down]\n", stderr);
}

// Raises a second error while the first is still being shown.
void BoxCallsIError(const char*, const char*) {
    I_Error("again");
}

// Death tests fork: the hook and the arguments set here are the child's too.
class FatalError : public testing::Test {
  protected:
    // The hooks would otherwise stay for the next test. The arguments are not put back, so a test
    // sets those it depends on.
    void TearDown() override {
        I_SetErrorBoxHook(nullptr);
        I_SetSystemErrorBox(nullptr, nullptr);
    }
};

// A hook is installed, so the lack of a box line shows that the option won. Its capitals show that
// case does not count.
TEST_F(FatalError, NoguiPrintsTheMessageAndABlankLineOnly) {
    I_SetErrorBoxHook(BoxToStderr);
    M_SetArgs(std::vector<std::string>{"prog", "-NOGUI"});
    EXPECT_EXIT(I_Error("Bad %s %d", "thing", 42), testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("Bad thing 42\n\n"));
}

TEST_F(FatalError, BoxShowsAtMost511BytesUnderTheVersionTitle) {
    I_SetErrorBoxHook(BoxToStderr);
    M_SetArgs(std::vector<std::string>{"prog"});
    // 603 bytes: standard error gets them all, while the box gets the first 511, all "m", and
    // loses the "END".
    const std::string message = std::string(600, 'm') + "END";
    EXPECT_EXIT(
        I_Error("%s", message.c_str()), testing::ExitedWithCode(ost_test::kFatalStatus),
        StderrIs(message + "\n\n[box Ostrelind Doom 3.1.0] " + message.substr(0, 511) + "|\n"));
    EXPECT_EXIT(I_Error("short"), testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("short\n\n[box Ostrelind Doom 3.1.0] short|\n"));
}

// The screen installs the system's box and shutdown; a test's box stands in for the box only,
// and "-nogui" keeps every box away but still shuts down.
TEST_F(FatalError, SystemBoxAndShutDownAreTheInstalledOnes) {
    I_SetSystemErrorBox(SystemBoxToStderr, ShutDownToStderr);
    M_SetArgs(std::vector<std::string>{"prog"});
    EXPECT_EXIT(I_Error("one"), testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("one\n\n[system box Ostrelind Doom 3.1.0] one|\n[shut down]\n"));
    I_SetErrorBoxHook(BoxToStderr);
    EXPECT_EXIT(I_Error("two"), testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("two\n\n[box Ostrelind Doom 3.1.0] two|\n[shut down]\n"));
    M_SetArgs(std::vector<std::string>{"prog", "-nogui"});
    EXPECT_EXIT(I_Error("three"), testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("three\n\n[shut down]\n"));
}

// The second call prints only the warning, not its own "again", and the status stays the fatal
// one.
TEST_F(FatalError, RecursionIsCaught) {
    I_SetErrorBoxHook(BoxCallsIError);
    M_SetArgs(std::vector<std::string>{"prog"});
    EXPECT_EXIT(I_Error("first"), testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("first\n\nWarning: recursive call to I_Error detected.\n"));
}

// With no hook set, the program's own box code runs. The variables are removed inside the fatal
// statement, so a forked child loses them and the parent keeps them.
TEST_F(FatalError, RealBoxWithoutADisplayStillExits) {
    M_SetArgs(std::vector<std::string>{"prog"});
    EXPECT_EXIT(
        {
            PL_SetEnv("DISPLAY", nullptr);
            PL_SetEnv("WAYLAND_DISPLAY", nullptr);
            I_Error("no display");
        },
        testing::ExitedWithCode(ost_test::kFatalStatus), StderrIs("no display\n\n"));
}

TEST_F(FatalError, ReallocKeepsContentsAndFailsLoudly) {
    char* block = static_cast<char*>(I_Realloc(nullptr, 4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 4);
    // Growing from 4 bytes to 1 MiB may well move the block, so the old pointer is replaced. The
    // four bytes copied include the closing NUL.
    block = static_cast<char*>(I_Realloc(block, 1 << 20));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");
    // For size 0 the C library may give null or a small block; free accepts both. The call must
    // not count as a failure.
    std::free(I_Realloc(block, 0));

    M_SetArgs(std::vector<std::string>{"prog", "-nogui"});
    // Half the address range, more than an allocator can give, so the failure is certain.
    const std::size_t huge = SIZE_MAX / 2;
    // A sanitizer may add its own warning in front; the message must end the output.
    EXPECT_EXIT(I_Realloc(nullptr, huge), testing::ExitedWithCode(ost_test::kFatalStatus),
                "I_Realloc: failed on reallocation of " + std::to_string(huge) + " bytes\n\n$");
}

} // namespace
