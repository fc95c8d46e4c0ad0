/*
 * Checks which two files CFG_LoadAll reads and CFG_SaveAll later writes, with and without the
 * -config and -extraconfig arguments. SetUp binds one setting of each file and names the files and
 * their directory; a test then writes its input, sets arguments if it needs them, and loads.
 * Loading settles the paths for later saves, so arguments have to be set before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/config.h"
#include "tests/config/config_fixture.h"

namespace {

namespace fs = std::filesystem;
using ost_test::CaptureOutput;
using ost_test::ReadFile;
using ost_test::SetArgs;

class LoadAllTest : public ost_test::ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        CFG_BindVariable("snd_channels", &channels_);
        CFG_BindVariable("key_pause", &pause_);
        CFG_SetFileNames("default.cfg", "ostrelind-doom.cfg");
        // The announcement of the directory is captured here, so that it does not mix with the
        // output the tests compare.
        CaptureOutput([&] { CFG_SetConfigDir(dir_.File("conf/").c_str()); });
    }

    // Runs the code in the test's directory.
    template <typename F>
    void InDirectory(F&& code) {
        // The working directory belongs to the whole process, so the old one is put back for later
        // tests; the code passed in must return normally for that.
        const fs::path old = fs::current_path();
        fs::current_path(dir_.path());
        code();
        fs::current_path(old);
    }

    int channels_ = 8;
    int pause_ = 255;
};

TEST_F(LoadAllTest, ConfigWithABareFileNameIsUsedAsGiven) {
    dir_.Write("my.cfg", "snd_channels 5\n");
    // This file must be neither read nor changed: 6 in channels_ or a rewritten line would show
    // that the default path was used.
    dir_.Write("conf/default.cfg", "snd_channels 6\n");
    SetArgs({"setup", "-config", "my.cfg"});
    std::string out;
    InDirectory([&] {
        out = CaptureOutput([] { CFG_LoadAll(); });
        channels_ = 7;
        // The bare name is resolved again when saving, so the save has to happen in the same
        // working directory as the load.
        CFG_SaveAll();
    });
    EXPECT_EQ(out, "\tdefault file: my.cfg\nsaving config in my.cfg\n");
    EXPECT_EQ(ReadFile(dir_.File("my.cfg")), "snd_channels                  7\n");
    EXPECT_EQ(ReadFile(dir_.File("conf/default.cfg")), "snd_channels 6\n");
}

TEST_F(LoadAllTest, DefaultPathsAreInTheConfigurationDirectory) {
    dir_.Write("conf/default.cfg", "snd_channels 6\n");
    dir_.Write("conf/ostrelind-doom.cfg", "key_pause 1\nautoload_path \"/mods\"\n");
    const std::string out = CaptureOutput([] { CFG_LoadAll(); });
    EXPECT_EQ(out, "saving config in " + dir_.File("conf/default.cfg") + "\n");
    EXPECT_EQ(channels_, 6);
    // The file holds scan code 1, which becomes key 27 in the program and is written as 1 again
    // below.
    EXPECT_EQ(pause_, 27);
    ASSERT_NE(CFG_GetStringValue("autoload_path"), nullptr);
    EXPECT_EQ(*CFG_GetStringValue("autoload_path"), "/mods");
    CFG_SaveAll();
    EXPECT_EQ(ReadFile(dir_.File("conf/ostrelind-doom.cfg")),
              "autoload_path                 \"/mods\"\n"
              "key_pause                     1\n");
}

TEST_F(LoadAllTest, ExtraConfigNamesTheExtendedFile) {
    const std::string extra = dir_.Write("extra.cfg", "key_pause 0x1C\n");
    SetArgs({"setup", "-extraconfig", extra});
    const std::string out = CaptureOutput([] { CFG_LoadAll(); });
    EXPECT_EQ(out, "saving config in " + dir_.File("conf/default.cfg") +
                       "\n        extra configuration file: " + extra + "\n");
    // 0x1C is scan code 28, which stands for key 13.
    EXPECT_EQ(pause_, 13);
}

TEST_F(LoadAllTest, ConfigAsTheLastArgumentIsIgnored) {
    // -extraconfig takes the next argument as its value, even though it looks like an option. That
    // leaves -config last and without a value, so the main file keeps its default path.
    SetArgs({"setup", "-extraconfig", "-config"});
    const std::string out = CaptureOutput([] { CFG_LoadAll(); });
    EXPECT_EQ(out, "saving config in " + dir_.File("conf/default.cfg") +
                       "\n        extra configuration file: -config\n");
}

TEST_F(LoadAllTest, MissingFilesLeaveDefaultsAndAreWrittenOnSave) {
    CaptureOutput([] { CFG_LoadAll(); });
    EXPECT_EQ(channels_, 8);
    EXPECT_EQ(pause_, 255);
    // The save creates the file that was missing, filled with the defaults.
    CFG_SaveAll();
    EXPECT_EQ(ReadFile(dir_.File("conf/default.cfg")), "snd_channels                  8\n");
}

TEST_F(LoadAllTest, SaveAllAsWritesElsewhereAndKeepsThePaths) {
    CaptureOutput([] { CFG_LoadAll(); });
    channels_ = 4;
    CFG_SaveAllAs(dir_.File("tmp.cfg").c_str(), dir_.File("extratmp.cfg").c_str());
    EXPECT_EQ(ReadFile(dir_.File("tmp.cfg")), "snd_channels                  4\n");
    EXPECT_EQ(ReadFile(dir_.File("extratmp.cfg")),
              "autoload_path                 \"\"\nkey_pause                     69\n");
    // Nothing has been written to the usual path so far; the plain save below goes there, not to
    // tmp.cfg.
    EXPECT_FALSE(fs::exists(dir_.File("conf/default.cfg")));
    CFG_SaveAll();
    EXPECT_EQ(ReadFile(dir_.File("conf/default.cfg")), "snd_channels                  4\n");
}

} // namespace
