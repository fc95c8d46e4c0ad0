/*
 * Starts the built program as a child process and checks what a caller of the command line sees:
 * the exit status and the exact text on each output stream. Each test passes its arguments to one
 * shared runner, which puts the program's path first and keeps the child's environment and working
 * directory inside a temporary tree. The tests fix an order of events: version and help on the
 * command line come before response files, and response files before everything else.
 */
#include "setup/su_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/platform.h"
#include "tests/support/child_process.h"
#include "tests/support/death_test.h"
#include "tests/support/test_files.h"

namespace {

using ost_test::ChildOptions;
using ost_test::ChildResult;
using ost_test::ProgramPath;
using ost_test::RunChild;
using ost_test::TempDir;
using ost_test::TextMode;

// Runs the built program with no display and no user files within reach.
class Entry : public testing::Test {
  protected:
    ChildResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), ProgramPath());
        ChildOptions options;
        options.env = {"DISPLAY",
                       "WAYLAND_DISPLAY",
                       "SDL_VIDEODRIVER",
                       "XDG_DATA_HOME=" + dir.File("data"),
                       "APPDATA=" + dir.File("data"),
                       "HOME=" + dir.File("home"),
                       "TEMP=" + dir.path().string(),
                       "DOOMWADDIR",
                       "DOOMWADPATH"};
        options.dir = dir.path().string();
        options.timeout_seconds = 30;
        ChildResult result = RunChild(args, options);
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_FALSE(result.timed_out) << result.err;
        return result;
    }

    TempDir dir;
};

TEST_F(Entry, VersionPrintsTheBannerAndExits) {
    for (const char* option : {"-version", "--version"}) {
        // The response file does not exist, and a missing one ends with status 1, so status 0
        // shows that it was not looked for.
        const ChildResult result = Run({"-nogui", option, "@never-read.rsp"});
        EXPECT_EQ(result.status, 0) << option;
        EXPECT_EQ(result.out, TextMode("Ostrelind Doom 3.1.0\n")) << option;
        EXPECT_EQ(result.err, "") << option;
    }
}

// The usage is printed before anything else happens: no response file is read, no game chosen,
// no directory made.
TEST_F(Entry, HelpPrintsTheUsageAndExitsBeforeAnythingStarts) {
    for (const char* option : {"-help", "--help", "-HELP"}) {
        // Both other arguments would stop the run if they were acted on: "nosuch" is no game and
        // the response file is missing.
        const ChildResult result = Run({"-game", "nosuch", option, "@never-read.rsp"});
        EXPECT_EQ(result.status, 0) << option;
        EXPECT_EQ(result.err, "") << option;
        // rfind with position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(result.out.rfind("Usage: ostrelind-setup", 0), 0u) << result.out;
        for (const char* part :
             {"-game GAME", "-config FILE", "-extraconfig FILE", "-savedir DIR", "-cdrom",
              "-port PORT", "-nogui", "-version, --version", "-help, --help", "@FILE", "FILE...",
              "Games: doom, heretic, hexen, strife.", "Settings are kept in",
              "IWADs are looked for", "ostrelind-setup(6)"}) {
            EXPECT_NE(result.out.find(part), std::string::npos) << part << "\n" << result.out;
        }
        // Both sides are booleans: "-terminal" must be listed off Windows and must be missing on
        // it.
        EXPECT_EQ(result.out.find("-terminal") != std::string::npos, !OST_WINDOWS) << result.out;
        EXPECT_FALSE(std::filesystem::exists(dir.File("data"))) << option;
    }
}

TEST_F(Entry, VersionInsideAResponseFileIsNotHonoured) {
    const std::string rsp = dir.Write("version.rsp", "-version\n");
    const ChildResult result = Run({"-nogui", "@" + rsp});
    EXPECT_EQ(result.out.find("Ostrelind Doom 3.1.0"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.rfind(TextMode("Found response file " + rsp + "!\n"), 0), 0u)
        << result.out;
}

TEST_F(Entry, MissingResponseFileEndsWithStatusOne) {
    const ChildResult result = Run({"@" + dir.File("absent.rsp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, TextMode("\nNo such response file!"));
}

TEST_F(Entry, FatalErrorsPrintTheMessageAndABlankLineAndExitWithTheFatalStatus) {
    // The quote before 1 is left open to the end of the file.
    const std::string rsp = dir.Write("bad.rsp", "-warp \"1");
    const std::string message = TextMode("Quotes unclosed in response file '" + rsp + "'\n\n");
    // Without -nogui the box is tried too; with no display it cannot show and the run ends.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-nogui", "@" + rsp}, std::vector<std::string>{"@" + rsp}}) {
        const ChildResult result = Run(args);
        EXPECT_EQ(result.status, ost_test::kFatalStatus);
        EXPECT_EQ(result.err, message);
        // The file is announced on standard output before its text is parsed, so this line appears
        // although parsing fails.
        EXPECT_EQ(result.out, TextMode("Found response file " + rsp + "!\n"));
    }
}

} // namespace
