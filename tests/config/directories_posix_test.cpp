// The base-directory rules of Linux for the preference directory: HOME's data directory stands
// in for an unusable XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace
