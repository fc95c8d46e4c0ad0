/*
 * Checks where settings, saved games and music packs end up for given program arguments and
 * environment variables. The tests work in the fixture's temporary directory, call the
 * configuration code, and compare the directory it reports, the text it prints and what then lies
 * on disk. Where the program's own directory matters, the arguments must be set first, because
 * that directory decides the Windows default, whether the choice is announced and whether saved
 * games get a directory of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/build_config.h"
#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "tests/config/config_fixture.h"

namespace {

namespace fs = std::filesystem;
using ost_test::CaptureOutput;
using ost_test::ReadFile;
using ost_test::ScopedEnv;
using ost_test::SetArgs;

// The user's preference directory lies in a temporary data home: "XDG_DATA_HOME" on Linux,
// "APPDATA" on Windows.
class DirectoriesTest : public ost_test::ConfigTest {
  protected:
    static constexpr const char* kDataHome = OST_WINDOWS ? "APPDATA" : "XDG_DATA_HOME";
    // The configuration and save directories are reported with a separator at the end, so expected
    // values need one too. File names can then be appended directly, as in config_dir +
    // "hexen.cfg".
    static std::string WithSeparator(const std::string& dir) { return dir + OST_DIR_SEPARATOR; }
    std::string PrefDir() const {
        return WithSeparator(M_PathJoin(dir_.File("data"), "ostrelind-doom"));
    }
    // dir_ belongs to the base class and so exists before this member is made. The variable is in
    // place before a test body runs, which is what makes PrefDir() the expected path.
    ScopedEnv data_home_{kDataHome, dir_.File("data").c_str()};
};

// Linux keeps the settings in the preference directory, since an installed program's directory
// is not writable; Windows keeps them beside the program.
TEST_F(DirectoriesTest, ConfigurationDirectoryWhenNoneIsGiven) {
    // The program lies in bin and the data home in data, so the two possible defaults cannot be
    // mistaken for each other.
    SetArgs({dir_.File("bin/setup"), "-nogui"});
    testing::internal::CaptureStderr();
    const std::string out = CaptureOutput([] { CFG_SetConfigDir(nullptr); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    if (OST_WINDOWS) {
        EXPECT_EQ(CFG_ConfigDir(), WithSeparator(dir_.File("bin")));
        EXPECT_TRUE(fs::is_directory(dir_.File("bin")));
        EXPECT_EQ(out, "");
    } else {
        EXPECT_EQ(CFG_ConfigDir(), PrefDir());
        EXPECT_TRUE(fs::is_directory(PrefDir()));
        EXPECT_EQ(out, "Using " + PrefDir() + " for configuration and saves\n");
    }
}

TEST_F(DirectoriesTest, GivenDirectoryIsCreatedAndTheProgramDirectoryIsNotAnnounced) {
    const std::string given = WithSeparator(dir_.File("conf"));
    std::string out = CaptureOutput([&] { CFG_SetConfigDir(given.c_str()); });
    EXPECT_EQ(out, "Using " + given + " for configuration and saves\n");
    EXPECT_TRUE(fs::is_directory(given));

    // With the program at setup in the temporary directory, M_ProgramDir() is that directory
    // itself. Choosing it changes the configuration directory but prints nothing.
    SetArgs({dir_.File("setup")});
    out = CaptureOutput([] { CFG_SetConfigDir(M_ProgramDir().c_str()); });
    EXPECT_EQ(CFG_ConfigDir(), WithSeparator(dir_.path().string()));
    EXPECT_EQ(out, "");
}

TEST_F(DirectoriesTest, ConfigFilesLieInTheConfigurationDirectory) {
    int channels = 8;
    CFG_BindVariable("snd_channels", &channels);
    CFG_SetFileNames("hexen.cfg", "ostrelind-hexen.cfg");
    SetArgs({dir_.File("bin/setup"), "-nogui"});
    // CFG_LoadAll settles the paths that CFG_SaveAll writes to, so the directory has to be chosen
    // before it. Neither file exists yet, so channels keeps its 8 for the save.
    CaptureOutput([] {
        CFG_SetConfigDir(nullptr);
        CFG_LoadAll();
        CFG_SaveAll();
    });
    const std::string config_dir = OST_WINDOWS ? WithSeparator(dir_.File("bin")) : PrefDir();
    EXPECT_EQ(ReadFile(config_dir + "hexen.cfg"), "snd_channels                  8\n");
    // The test binds nothing to autoload_path, yet it is written after CFG_LoadAll, with an empty
    // text as its value.
    EXPECT_EQ(ReadFile(config_dir + "ostrelind-hexen.cfg"), "autoload_path                 \"\"\n");
}

// A -savedir with a value wins and is announced; -cdrom gives the configuration directory itself.
// Otherwise the program's own directory gives an empty result, and any other one gets
// savegames/hexen.wad below it. A -savedir without a value counts as not given, so the last row
// ends like the one for the program's own directory.
TEST_F(DirectoriesTest, SaveDirectory) {
    const std::string fresh = M_PathJoin(dir_.File("saves"), "new");
    const std::string conf = WithSeparator(dir_.File("conf"));
    // Only the parent is made here: "saves" serves as the existing directory, while "saves/new"
    // has to be created by CFG_MakeSaveDir.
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
         conf,
         WithSeparator(fresh),
         "Save directory changed to " + WithSeparator(fresh) + ".\n"},
        {"-savedir naming an existing directory",
         {"setup", "-savedir", dir_.File("saves")},
         conf,
         WithSeparator(dir_.File("saves")),
         "Save directory changed to " + WithSeparator(dir_.File("saves")) + ".\n"},
        {"-cdrom", {"setup", "-cdrom"}, conf, conf, ""},
        {"the program's own directory",
         {dir_.File("setup")},
         WithSeparator(dir_.path().string()),
         "",
         ""},
        {"another configuration directory",
         {dir_.File("bin/setup")},
         conf,
         WithSeparator(M_PathJoin(conf + "savegames", "hexen.wad")),
         ""},
        {"-savedir as the last argument",
         {dir_.File("setup"), "-savedir"},
         WithSeparator(dir_.path().string()),
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The program directory is taken from the arguments, so it must be recorded again for each
        // row before CFG_SetConfigDir and CFG_MakeSaveDir run.
        M_SetArgs(c.args);
        M_RecordProgramDir();
        // This output is dropped, so that the comparison below sees only what CFG_MakeSaveDir
        // prints.
        CaptureOutput([&] { CFG_SetConfigDir(c.config_dir.c_str()); });
        std::string result;
        const std::string out = CaptureOutput([&] { result = CFG_MakeSaveDir("hexen.wad"); });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(out, c.output);
        // An empty result names no directory, so there is nothing to look for on disk.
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
    // The directory and an outdated README exist beforehand: the call must accept the first and
    // replace the text of the second.
    fs::create_directories(packs);
    dir_.Write("data/ostrelind-doom/music-packs/README.txt", "stale text");

    M_SetMusicPackDir();
    EXPECT_EQ(music_pack_path, packs);
    EXPECT_EQ(ReadFile(M_PathJoin(packs, "README.txt")), ExpectedReadme());
    // The chosen path also reaches the extended settings file, in quotes like other texts.
    EXPECT_EQ(ost_test::WrittenValue(CFG_SaveText(ConfigFileId::EXTENDED), "music_pack_path"),
              "\"" + packs + "\"");
}

TEST_F(DirectoriesTest, MusicPackDirectoryIsMadeWhenTheSettingIsNotBound) {
    M_SetMusicPackDir();
    EXPECT_EQ(ReadFile(PrefDir() + "music-packs/README.txt"), ExpectedReadme());
}

// A path that is not empty counts as the user's choice: it stays as it is, and the default
// directory is not even created.
TEST_F(DirectoriesTest, AChosenMusicPackDirectoryIsKept) {
    std::string music_pack_path = dir_.File("my-music");
    CFG_BindVariable("music_pack_path", &music_pack_path);
    M_SetMusicPackDir();
    EXPECT_EQ(music_pack_path, dir_.File("my-music"));
    EXPECT_FALSE(fs::exists(PrefDir() + "music-packs"));
}

TEST_F(DirectoriesTest, NoPreferenceDirectory) {
    // Both variables have to go, since HOME alone would still lead to a data directory on Linux.
    ScopedEnv no_data_home(kDataHome, nullptr);
    ScopedEnv no_home("HOME", nullptr);
    std::string music_pack_path;
    CFG_BindVariable("music_pack_path", &music_pack_path);
    const std::string out = CaptureOutput([] { M_SetMusicPackDir(); });
    EXPECT_EQ(out, "M_SetMusicPackDir: SDL_GetPrefPath failed, music pack directory not set\n");
    EXPECT_EQ(music_pack_path, "");

    // On Windows settings then stay beside the program; on Linux, where that directory is not
    // the user's, there is no configuration directory and standard error says why.
    SetArgs({dir_.File("setup")});
    testing::internal::CaptureStderr();
    const std::string announced = CaptureOutput([] { CFG_SetConfigDir(nullptr); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              OST_WINDOWS ? ""
                          : "Settings cannot be kept: no preference directory (neither "
                            "XDG_DATA_HOME nor HOME is an absolute path). The defaults are "
                            "used.\n");
    EXPECT_EQ(CFG_ConfigDir(), OST_WINDOWS ? M_ProgramDir() : "");
    EXPECT_EQ(announced, "");
}

} // namespace
