// A home the program cannot write, run in a terminal (a tmux pane): as an unprivileged user
// whose home belongs to someone else, and as root in a home mounted read-only. The settings are
// then kept nowhere: the defaults show, a save fails naming the preference directory and why,
// and nothing is written beside the program, in the working directory or anywhere in the home.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using ost_test::TempDir;
using ost_test::TmuxPane;

struct HomeCase {
    const char* label;
    // The command that starts the program (its path and options follow), and the cause the
    // failed save names.
    std::vector<std::string> wrapper;
    const char* cause;
};

TEST(ReadOnlyHome, TheDefaultsShowAndASaveFailsNamingThePreferenceDirectory) {
    if (getuid() != 0 || std::system("command -v tmux setpriv unshare >/dev/null") != 0) {
        GTEST_SKIP() << "needs root (to become another user and to mount), tmux, setpriv and "
                        "unshare";
    }
    TempDir tmp;
    // Every directory on the way may be passed through by the other user.
    fs::permissions(tmp.path(), fs::perms::all);
    const std::string home = tmp.File("home");
    const std::string bin = tmp.File("bin");
    const std::string cwd = tmp.File("cwd");
    for (const std::string& dir : {home, bin, cwd}) {
        fs::create_directories(dir);
    }
    // Open to everyone: a program that fell back to its own or the working directory could
    // write there.
    fs::permissions(bin, fs::perms::all);
    fs::permissions(cwd, fs::perms::all);
    const std::string program = bin + "/ostrelind-setup";
    fs::copy_file(ost_test::ProgramPath(), program);

    const std::string mount_read_only = "mount --bind \"$0\" \"$0\" && "
                                        "mount -o remount,bind,ro \"$0\" \"$0\" && "
                                        "cd \"$1\" && shift && exec \"$@\"";
    const HomeCase runs[] = {
        {"a user whose home belongs to root",
         {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sh", "-c",
          "cd \"$0\" && exec \"$@\"", cwd},
         "Permission denied"},
        {"root in a home mounted read-only",
         {"unshare", "-m", "sh", "-c", mount_read_only, home, cwd},
         "Read-only file system"},
    };
    for (const HomeCase& run : runs) {
        std::vector<std::string> argv = run.wrapper;
        argv.insert(argv.end(), {program, "-game", "doom", "-terminal"});
        TmuxPane pane(
            argv, 80, 25,
            {"LANG=C.UTF-8", "HOME=" + home, "XDG_DATA_HOME=", "DOOMWADDIR", "DOOMWADPATH"});
        ASSERT_TRUE(pane.started()) << run.label;
        ASSERT_TRUE(pane.WaitForText("Main Menu")) << run.label << "\n" << pane.JoinedText();
        // Quit, saving.
        pane.SendKeys({"Escape"});
        ASSERT_TRUE(pane.WaitForText("Save settings?")) << run.label << "\n" << pane.JoinedText();
        pane.SendKeys({"Enter"});
        ASSERT_TRUE(pane.WaitForText("Error")) << run.label << "\n" << pane.JoinedText();
        for (const std::string& part :
             {std::string("Failed to save settings to default.cfg"),
              home + "/.local/share/ostrelind-doom/", std::string(run.cause)}) {
            EXPECT_NE(pane.JoinedText().find(part), std::string::npos)
                << run.label << ": " << part << "\n"
                << pane.JoinedText();
        }
        EXPECT_EQ(ost_test::EntryNames(bin), std::vector<std::string>{"ostrelind-setup"})
            << run.label;
        EXPECT_TRUE(fs::is_empty(cwd)) << run.label;
        EXPECT_TRUE(fs::is_empty(home)) << run.label;
    }
}

} // namespace
