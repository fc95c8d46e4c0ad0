// The base-directory rules of Linux for the preference directory: HOME's data directory stands
// in for an unusable XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "tests/config/config_fixture.h"

namespace {

namespace fs = std::filesystem;
using ost_test::CaptureOutput;
using ost_test::ScopedEnv;

class DirectoriesPosixTest : public ost_test::ConfigTest {};

// By the base-directory rules an empty or relative XDG_DATA_HOME counts as unset: the settings
// go to HOME's data directory, never to the file-system root or wherever the program runs.
TEST_F(DirectoriesPosixTest, EmptyOrRelativeDataHomeCountsAsUnset) {
    const std::string home = dir_.File("home");
    ScopedEnv home_env("HOME", home.c_str());
    const fs::path cwd = fs::current_path();
    fs::create_directory(dir_.File("cwd"));
    fs::current_path(dir_.File("cwd"));
    for (const char* value : {"", "relative/data", "."}) {
        ScopedEnv data_home("XDG_DATA_HOME", value);
        CaptureOutput([] { CFG_SetConfigDir(nullptr); });
        EXPECT_EQ(CFG_ConfigDir(), home + "/.local/share/ostrelind-doom/") << "'" << value << "'";
    }
    EXPECT_TRUE(fs::is_empty(dir_.File("cwd")));
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_directory(home + "/.local/share/ostrelind-doom"));
}

// A preference directory that cannot be made leaves no configuration directory: nothing is read
// or written in the working directory or beside the program, and each save fails naming the
// preference directory and the cause. (Root too: a file stands where a directory must be.)
TEST_F(DirectoriesPosixTest, UnmadePreferenceDirectoryKeepsTheDefaultsAndFailsTheSave) {
    const std::string home = dir_.File("home");
    dir_.Write("home/.local", "not a directory");
    ScopedEnv home_env("HOME", home.c_str());
    ScopedEnv data_home("XDG_DATA_HOME", nullptr);
    const fs::path cwd = fs::current_path();
    fs::create_directory(dir_.File("cwd"));
    fs::current_path(dir_.File("cwd"));
    // What a fallback would have found and written over.
    dir_.Write("cwd/default.cfg", "mouse_sensitivity 9\n");
    int sensitivity = 5;
    CFG_BindVariable("mouse_sensitivity", &sensitivity);
    CFG_SetFileNames("default.cfg", "ostrelind-doom.cfg");
    testing::internal::CaptureStderr();
    CaptureOutput([] {
        CFG_SetConfigDir(nullptr);
        CFG_LoadAll();
    });
    const std::string cause = "the preference directory " + home +
                              "/.local/share/ostrelind-doom/ cannot be made (" + home +
                              "/.local: Not a directory)";
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Settings cannot be kept: " + cause + ". The defaults are used.\n");
    EXPECT_EQ(sensitivity, 5);

    std::string failures;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CFG_SaveAll(&failures));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures, "Failed to save settings to default.cfg: " + cause +
                            "\nFailed to save settings to ostrelind-doom.cfg: " + cause);
    EXPECT_EQ(ost_test::EntryNames(dir_.File("cwd")), std::vector<std::string>{"default.cfg"});
    EXPECT_EQ(ost_test::ReadFile(dir_.File("cwd/default.cfg")), "mouse_sensitivity 9\n");
    fs::current_path(cwd);
}

} // namespace
