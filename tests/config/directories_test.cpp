#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/build_config.h"
#include "common/m_argv.h"
#include "config/config.h"
#include "tests/config/config_fixture.h"

namespace {

namespace fs = std::filesystem;
using ost_test::CaptureOutput;
using ost_test::ReadFile;
using ost_test::ScopedEnv;
using ost_test::SetArgs;

class DirectoriesTest : public ost_test::ConfigTest {
  protected:
    std::string PrefDir() const { return dir_.File("data") + "/ostrelind-doom/"; }
    ScopedEnv xdg_{"XDG_DATA_HOME", dir_.File("data").c_str()};
};

TEST_F(DirectoriesTest, ConfigurationDirectoryIsThePreferenceDirectory) {
    SetArgs({dir_.File("bin/setup"), "-nogui"});
    const std::string out = CaptureOutput([] { CFG_SetConfigDir(nullptr); });
    EXPECT_EQ(CFG_ConfigDir(), PrefDir());
    EXPECT_TRUE(fs::is_directory(PrefDir()));
    EXPECT_EQ(out, "Using " + PrefDir() + " for configuration and saves\n");
}

// By the base-directory rules an empty or relative XDG_DATA_HOME counts as unset: the settings
// go to HOME's data directory, never to the file-system root or wherever the program runs.
TEST_F(DirectoriesTest, EmptyOrRelativeDataHomeCountsAsUnset) {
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

TEST_F(DirectoriesTest, GivenDirectoryIsCreatedAndTheProgramDirectoryIsNotAnnounced) {
    const std::string given = dir_.File("conf") + "/";
    std::string out = CaptureOutput([&] { CFG_SetConfigDir(given.c_str()); });
    EXPECT_EQ(out, "Using " + given + " for configuration and saves\n");
    EXPECT_TRUE(fs::is_directory(given));

    SetArgs({dir_.File("setup")});
    out = CaptureOutput([] { CFG_SetConfigDir(M_ProgramDir().c_str()); });
    EXPECT_EQ(CFG_ConfigDir(), dir_.path().string() + "/");
    EXPECT_EQ(out, "");
}

TEST_F(DirectoriesTest, ConfigFilesLieInTheConfigurationDirectory) {
    int channels = 8;
    CFG_BindVariable("snd_channels", &channels);
    CFG_SetFileNames("hexen.cfg", "ostrelind-hexen.cfg");
    CaptureOutput([] {
        CFG_SetConfigDir(nullptr);
        CFG_LoadAll();
        CFG_SaveAll();
    });
    EXPECT_EQ(ReadFile(PrefDir() + "hexen.cfg"), "snd_channels                  8\n");
    EXPECT_EQ(ReadFile(PrefDir() + "ostrelind-hexen.cfg"), "autoload_path                 \"\"\n");
}

TEST_F(DirectoriesTest, SaveDirectory) {
    const std::string fresh = dir_.File("saves/new");
    fs::create_directory(dir_.File("saves"));
    const struct {
        const char* label;
        std::vector<std::string> args;
        std::string config_dir;
        std::string expected;
        std::string output;
    } cases[] = {
        {"-savedir naming a new directory",
         {"setup", "-savedir", fresh},
         dir_.File("conf/"),
         fresh + "/",
         "Save directory changed to " + fresh + "/.\n"},
        {"-savedir naming an existing directory",
         {"setup", "-savedir", dir_.File("saves")},
         dir_.File("conf/"),
         dir_.File("saves") + "/",
         "Save directory changed to " + dir_.File("saves") + "/.\n"},
        {"-cdrom", {"setup", "-cdrom"}, dir_.File("conf/"), dir_.File("conf/"), ""},
        {"the program's own directory", {dir_.File("setup")}, dir_.File(""), "", ""},
        {"another configuration directory",
         {dir_.File("bin/setup")},
         dir_.File("conf/"),
         dir_.File("conf/savegames/hexen.wad/"),
         ""},
        {"-savedir as the last argument", {dir_.File("setup"), "-savedir"}, dir_.File(""), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        M_SetArgs(c.args);
        M_RecordProgramDir();
        CaptureOutput([&] { CFG_SetConfigDir(c.config_dir.c_str()); });
        std::string result;
        const std::string out = CaptureOutput([&] { result = CFG_MakeSaveDir("hexen.wad"); });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(out, c.output);
        if (!result.empty()) {
            EXPECT_TRUE(fs::is_directory(result)) << result;
        }
    }
}

std::string ExpectedReadme() {
    return std::string("Extract music packs into this directory in .flac or .ogg format;\n"
                       "they will be automatically loaded based on filename to replace the\n"
                       "in-game music with high quality versions.\n"
                       "\n"
                       "For more information check here:\n"
                       "\n"
                       "  <") +
           OST_MUSIC_PACK_DOC + ">\n\n";
}

TEST_F(DirectoriesTest, MusicPackDirectoryAndReadme) {
    std::string music_pack_path;
    CFG_BindVariable("music_pack_path", &music_pack_path);
    const std::string packs = PrefDir() + "music-packs";
    fs::create_directories(packs);
    dir_.Write("data/ostrelind-doom/music-packs/README.txt", "stale text");

    M_SetMusicPackDir();
    EXPECT_EQ(music_pack_path, packs);
    EXPECT_EQ(ReadFile(packs + "/README.txt"), ExpectedReadme());
    EXPECT_EQ(ost_test::WrittenValue(CFG_SaveText(ConfigFileId::EXTENDED), "music_pack_path"),
              "\"" + packs + "\"");
}

TEST_F(DirectoriesTest, MusicPackDirectoryIsMadeWhenTheSettingIsNotBound) {
    M_SetMusicPackDir();
    EXPECT_EQ(ReadFile(PrefDir() + "music-packs/README.txt"), ExpectedReadme());
}

TEST_F(DirectoriesTest, AChosenMusicPackDirectoryIsKept) {
    std::string music_pack_path = dir_.File("my-music");
    CFG_BindVariable("music_pack_path", &music_pack_path);
    M_SetMusicPackDir();
    EXPECT_EQ(music_pack_path, dir_.File("my-music"));
    EXPECT_FALSE(fs::exists(PrefDir() + "music-packs"));
}

TEST_F(DirectoriesTest, NoPreferenceDirectory) {
    ScopedEnv no_xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv no_home("HOME", nullptr);
    std::string music_pack_path;
    CFG_BindVariable("music_pack_path", &music_pack_path);
    const std::string out = CaptureOutput([] { M_SetMusicPackDir(); });
    EXPECT_EQ(out, "M_SetMusicPackDir: SDL_GetPrefPath failed, music pack directory not set\n");
    EXPECT_EQ(music_pack_path, "");

    // Settings then stay beside the program, and standard error says so.
    SetArgs({dir_.File("setup")});
    testing::internal::CaptureStderr();
    const std::string announced = CaptureOutput([] { CFG_SetConfigDir(nullptr); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "No preference directory (neither XDG_DATA_HOME nor HOME is an absolute path): "
              "settings are saved in " +
                  M_ProgramDir() + "\n");
    EXPECT_EQ(CFG_ConfigDir(), M_ProgramDir());
    EXPECT_EQ(announced, "");
}

} // namespace
