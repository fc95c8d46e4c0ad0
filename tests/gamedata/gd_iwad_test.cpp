#include "gamedata/gd_iwad.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "tests/support/registry_value.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using ost_test::ScopedEnv;
using ost_test::TempDir;
using Names = std::vector<std::string>;

constexpr int kAllMissions = (1 << GD_MISSION_COUNT) - 1;
// Where Steam lies in the test's tree: found through XDG_DATA_HOME on Linux, through the registry
// on Windows.
constexpr const char* kSteam = OST_WINDOWS ? "Steam" : "xdg-home/Steam";
const std::string kSteamCommon = std::string(kSteam) + "/steamapps/common";
// The games' folders under steamapps/common searched in every Steam folder, in order.
constexpr const char* kSteamGames[] = {
    "doom 2/base",
    "doom 2/finaldoombase",
    "final doom/base",
    "ultimate doom/base",
    "heretic shadow of the serpent riders/base",
    "hexen/base",
    "hexen deathkings of the dark citadel/base",
    "DOOM 3 BFG Edition/base/wads",
    "Strife",
};

// A search-path value of the given directories, as this system separates them.
std::string PathList(std::initializer_list<std::string> dirs) {
    std::string list;
    for (const std::string& dir : dirs) {
        if (&dir != dirs.begin()) {
            list += OST_PATH_LIST_SEPARATOR;
        }
        list += dir;
    }
    return list;
}

// A path of the tables, written with "/", as this system writes it.
std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', OST_DIR_SEPARATOR);
    return path;
}

// Runs each search in a tree of its own: the current directory, the program's directory, HOME,
// the data directories and the registered Steam install all lie in a temporary directory, and
// the environment variables that feed the search are cleared, so nothing of this machine's own
// setup is found.
class GdIwadTest : public ::testing::Test {
  protected:
    GdIwadTest()
        : home_("HOME", tmp_.File("home").c_str()),
          data_home_("XDG_DATA_HOME", tmp_.File("xdg-home").c_str()),
          data_dirs_("XDG_DATA_DIRS", (tmp_.File("sys1") + ":" + tmp_.File("sys2")).c_str()),
          doomwaddir_("DOOMWADDIR", nullptr), doomwadpath_("DOOMWADPATH", nullptr) {}

    void SetUp() override {
        fs::create_directories(tmp_.path() / "cwd");
        fs::create_directories(tmp_.path() / "home");
        old_cwd_ = fs::current_path();
        fs::current_path(tmp_.path() / "cwd");
        std::string program = tmp_.File("bin/ostrelind-setup");
        char* argv[] = {program.data()};
        M_SetArgs(1, argv);
        M_RecordProgramDir();
        Rebuild();
    }

    void TearDown() override {
        fs::current_path(old_cwd_);
        Rebuild();
    }

    // The environment cache and the directory list are both made once per run.
    static void Rebuild() {
        M_ResetEnvCache();
        GD_ResetSearchDirectoriesForTests();
    }

    std::string Touch(const std::string& relative) const { return tmp_.Write(relative, "IWAD"); }

    // The directories the list closes with after the given ones: the data directories of the
    // fixture's XDG variables on Linux, the fixed root directories on Windows.
    Names Closing() const {
        if (OST_WINDOWS) {
            return {"\\doom2",  "\\plutonia", "\\tnt",      "\\doom_se", "\\doom",    "\\dooms",
                    "\\doomsw", "\\heretic",  "\\hrtic_se", "\\hexen",   "\\hexendk", "\\strife"};
        }
        return {tmp_.File("xdg-home") + "/games/doom", tmp_.File("sys1") + "/games/doom",
                tmp_.File("sys1") + "/doom", tmp_.File("sys2") + "/games/doom",
                tmp_.File("sys2") + "/doom"};
    }

    static Names Found(int mask) {
        Names names;
        for (const IwadInfo* iwad : GD_FindIwads(mask)) {
            names.push_back(iwad->file_name);
        }
        return names;
    }

    TempDir tmp_;
    ScopedEnv home_;
    ScopedEnv data_home_;
    ScopedEnv data_dirs_;
    ScopedEnv doomwaddir_;
    ScopedEnv doomwadpath_;
    fs::path old_cwd_;
#if defined(_WIN32)
    ost_test::RegistryValue steam_{"Software\\Wow6432Node\\Valve\\Steam", "InstallPath",
                                   tmp_.File(kSteam)};
#endif
};

TEST_F(GdIwadTest, CurrentDirectoryNeedsNoList) {
    Touch("cwd/heretic.wad");
    Touch("cwd/HERETIC1.WAD");
    EXPECT_EQ(Found(GD_MissionMask(MISSION_HERETIC)), (Names{"heretic.wad", "heretic1.wad"}));
    EXPECT_FALSE(GD_SearchDirectoriesBuilt());

    // A miss in the current directory goes on to the list.
    EXPECT_EQ(Found(GD_MissionMask(MISSION_HEXEN)), Names{});
    EXPECT_TRUE(GD_SearchDirectoriesBuilt());
}

TEST_F(GdIwadTest, SpellingsThatDifferInCase) {
    struct Case {
        const char* on_disk;
        bool found;
    };
    // The variants tried: as written, lower, upper, upper with a lower extension, capitalised.
    // Windows file names ignore case: there every spelling is found.
    constexpr Case kCases[] = {
        {"doom2.wad", true}, {"DOOM2.WAD", true},  {"DOOM2.wad", true},
        {"Doom2.wad", true}, {"dOOM2.WAD", false}, {"doom2.WAD", false},
    };
    ScopedEnv waddir("DOOMWADDIR", tmp_.File("waddir").c_str());
    for (const Case& c : kCases) {
        for (const char* dir : {"cwd", "waddir"}) {
            std::string path = Touch(std::string(dir) + "/" + c.on_disk);
            Rebuild();
            EXPECT_EQ(Found(GD_MissionMask(MISSION_DOOM2)),
                      c.found || OST_WINDOWS ? Names{"doom2.wad"} : Names{})
                << dir << "/" << c.on_disk;
            fs::remove(path);
        }
    }
}

TEST_F(GdIwadTest, ListInSearchOrder) {
    ScopedEnv waddir("DOOMWADDIR", tmp_.File("waddir").c_str());
    ScopedEnv path("DOOMWADPATH", PathList({tmp_.File("a"), tmp_.File("b"), ""}).c_str());
    // Empty and relative data directories are not valid base directories.
    ScopedEnv dirs("XDG_DATA_DIRS", (tmp_.File("sys1") + "::share:" + tmp_.File("sys2")).c_str());
    Rebuild();
    Names expected = {".", tmp_.File("bin"), tmp_.File("waddir"), tmp_.File("a"), tmp_.File("b"),
                      ""};
    for (const std::string& dir : Closing()) {
        expected.push_back(dir);
    }
    EXPECT_EQ(GD_SearchDirectories(), expected);
}

TEST_F(GdIwadTest, DoomWadPathPieces) {
    struct Case {
        const char* value;
        Names pieces;
    };
    const Case kCases[] = {
        {"/a:/b:", {"/a", "/b", ""}},
        {"/a::/b", {"/a", "", "/b"}},
        // The Windows environment holds no empty value: setting one unsets the variable.
        {"", OST_WINDOWS ? Names{} : Names{""}},
        {":", {"", ""}},
        {"/only", {"/only"}},
        {"relative/dir", {"relative/dir"}},
    };
    for (const Case& c : kCases) {
        std::string value = c.value;
        std::replace(value.begin(), value.end(), ':', OST_PATH_LIST_SEPARATOR);
        ScopedEnv path("DOOMWADPATH", value.c_str());
        Rebuild();
        const std::vector<std::string>& dirs = GD_SearchDirectories();
        ASSERT_GE(dirs.size(), 2 + c.pieces.size()) << c.value;
        EXPECT_EQ(Names(dirs.begin() + 2, dirs.begin() + 2 + c.pieces.size()), c.pieces)
            << '"' << c.value << '"';
        EXPECT_EQ(dirs[2 + c.pieces.size()], Closing().front()) << c.value;
    }
}

TEST_F(GdIwadTest, PieceNamingTheIwadItself) {
    Touch("store/doom2.wad");
    ScopedEnv path("DOOMWADPATH",
                   PathList({tmp_.File("elsewhere"), tmp_.File("store/DOOM2.WAD")}).c_str());
    Rebuild();
    // Only the IWAD the piece names counts; the other Doom II files are not in that directory.
    EXPECT_EQ(Found(GD_MissionMask(MISSION_DOOM2)), Names{"doom2.wad"});
    EXPECT_EQ(Found(GD_MissionMask(MISSION_TNT)), Names{});

    // A piece naming an IWAD that is not there finds nothing.
    ScopedEnv missing("DOOMWADPATH", tmp_.File("store/TNT.WAD").c_str());
    Rebuild();
    EXPECT_EQ(Found(kAllMissions), Names{});
}

// A directory named like an IWAD is no game; a link to an IWAD file is. A list entry that is a
// directory named like the IWAD is still searched as a directory.
TEST_F(GdIwadTest, OnlyFilesCountAsIwads) {
    ScopedEnv waddir("DOOMWADDIR", tmp_.File("waddir").c_str());
    const struct {
        const char* label;
        std::function<void()> make;
        bool found;
    } cases[] = {
        {"a directory in the current directory",
         [&] { fs::create_directories(tmp_.File("cwd/doom2.wad")); }, false},
        {"a directory in a search directory, in capitals",
         [&] { fs::create_directories(tmp_.File("waddir/DOOM2.WAD")); }, false},
#if !defined(_WIN32)
        // Symbolic links need rights of their own on Windows.
        {"a link to a file",
         [&] {
             Touch("store/real.wad");
             fs::create_directories(tmp_.File("waddir"));
             fs::create_symlink(tmp_.File("store/real.wad"), tmp_.File("waddir/doom2.wad"));
         },
         true},
        {"a link to a directory",
         [&] {
             fs::create_directories(tmp_.File("store/folder"));
             fs::create_directories(tmp_.File("waddir"));
             fs::create_symlink(tmp_.File("store/folder"), tmp_.File("waddir/doom2.wad"));
         },
         false},
#endif
    };
    for (const auto& c : cases) {
        c.make();
        Rebuild();
        EXPECT_EQ(Found(GD_MissionMask(MISSION_DOOM2)), c.found ? Names{"doom2.wad"} : Names{})
            << c.label;
        for (const char* made : {"cwd/doom2.wad", "waddir", "store"}) {
            fs::remove_all(tmp_.File(made));
        }
    }

    // A DOOMWADPATH piece that is a directory named doom2.wad is searched as a directory.
    Touch("games/doom2.wad/doom2.wad");
    ScopedEnv path("DOOMWADPATH", tmp_.File("games/doom2.wad").c_str());
    Rebuild();
    EXPECT_EQ(Found(GD_MissionMask(MISSION_DOOM2)), Names{"doom2.wad"});
}

TEST_F(GdIwadTest, MasksGiveTheirMissionsInTableOrder) {
    ScopedEnv waddir("DOOMWADDIR", tmp_.File("waddir").c_str());
    Rebuild();
    Names all;
    for (const IwadInfo& iwad : GD_IwadTable()) {
        all.push_back(iwad.file_name);
    }
    // Made in reverse so that the file system's order cannot stand in for the table's.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Touch("waddir/" + *it);
    }

    struct Case {
        int mask;
        Names names;
    };
    const Case kCases[] = {
        {GD_MissionMask(MISSION_HERETIC), {"heretic.wad", "heretic1.wad"}},
        {GD_MissionMask(MISSION_HEXEN), {"hexen.wad"}},
        {GD_MissionMask(MISSION_STRIFE), {"strife1.wad"}},
        {63,
         {"doom2.wad", "plutonia.wad", "tnt.wad", "doom.wad", "doom1.wad", "doom2f.wad", "chex.wad",
          "hacx.wad", "freedoom2.wad", "freedoom1.wad", "freedm.wad"}},
        {GD_MissionMask(MISSION_STRIFE) | GD_MissionMask(MISSION_TNT), {"tnt.wad", "strife1.wad"}},
        {GD_MissionMask(MISSION_DOOM), {"doom.wad", "doom1.wad", "freedoom1.wad"}},
        {kAllMissions, all},
        {0, {}},
        {1 << GD_MISSION_COUNT, {}},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(Found(c.mask), c.names) << "mask " << c.mask;
    }

    fs::remove(tmp_.path() / "waddir/heretic.wad");
    EXPECT_EQ(Found(GD_MissionMask(MISSION_HERETIC)), Names{"heretic1.wad"});
}

TEST_F(GdIwadTest, EntriesBeyondTheLimitAreLeftOut) {
    // ".", the program's directory and 126 pieces fill the list; the rest and the data
    // directories after them are dropped.
    std::string value;
    for (int i = 0; i < 200; ++i) {
        if (i > 0) {
            value += OST_PATH_LIST_SEPARATOR;
        }
        value += tmp_.File("p" + std::to_string(i));
    }
    ScopedEnv path("DOOMWADPATH", value.c_str());
    Rebuild();
    Touch("p125/doom2.wad");
    Touch("p126/tnt.wad");
    Touch("xdg-home/games/doom/heretic.wad");

    const std::vector<std::string>& dirs = GD_SearchDirectories();
    ASSERT_EQ(dirs.size(), static_cast<std::size_t>(GD_MAX_SEARCH_DIRS));
    EXPECT_EQ(dirs.back(), tmp_.File("p125"));
    EXPECT_EQ(Found(kAllMissions), Names{"doom2.wad"});
}

// The sources after the environment's: the data directories on Linux; on Windows the installs
// the registry names and Steam's (the fixed root directories lie outside any test's tree).
TEST_F(GdIwadTest, EverySourceIsSearched) {
    ScopedEnv waddir("DOOMWADDIR", tmp_.File("waddir").c_str());
    ScopedEnv path("DOOMWADPATH", PathList({tmp_.File("a"), tmp_.File("b")}).c_str());
#if defined(_WIN32)
    const std::string uninstall = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\"
                                  "Uninstall\\Final Doom for Windows 95";
    ost_test::RegistryValue retail(uninstall, "UninstallString",
                                   tmp_.File("retail") + "\\uninstl.exe /S " + tmp_.File("retail"));
    ost_test::RegistryValue gog("Software\\Wow6432Node\\GOG.com\\Games\\1435848742", "PATH",
                                tmp_.File("gog"));
    Touch("retail/chex.wad");
    Touch("gog/Final Doom/hacx.wad");
    Touch(kSteamCommon + "/Strife/strife1.wad");
#else
    Touch("xdg-home/games/doom/chex.wad");
    Touch("sys1/games/doom/hacx.wad");
    Touch("sys2/doom/freedm.wad");
    Touch("sys2/games/doom/strife1.wad");
#endif
    Rebuild();
    Touch("bin/plutonia.wad");
    Touch("waddir/tnt.wad");
    Touch("b/doom1.wad");
    const Names expected =
        OST_WINDOWS
            ? Names{"plutonia.wad", "tnt.wad", "doom1.wad", "chex.wad", "hacx.wad", "strife1.wad"}
            : Names{"plutonia.wad", "tnt.wad",    "doom1.wad",  "chex.wad",
                    "hacx.wad",     "freedm.wad", "strife1.wad"};
    EXPECT_EQ(Found(kAllMissions), expected);
}

TEST_F(GdIwadTest, DataDirectoryDefaults) {
    struct Case {
        const char* data_home;
        const char* data_dirs;
        Names tail;
    };
    const std::string home = tmp_.File("home");
    const Case kCases[] = {
        {nullptr,
         nullptr,
         {home + "/.local/share/games/doom", "/usr/local/share/games/doom", "/usr/local/share/doom",
          "/usr/share/games/doom", "/usr/share/doom"}},
        {"",
         "",
         {home + "/.local/share/games/doom", "/usr/local/share/games/doom", "/usr/local/share/doom",
          "/usr/share/games/doom", "/usr/share/doom"}},
        {"relative",
         "/opt/data",
         {home + "/.local/share/games/doom", "/opt/data/games/doom", "/opt/data/doom"}},
        {"/data/home", ":", {"/data/home/games/doom"}},
    };
    for (const Case& c : kCases) {
        ScopedEnv data_home("XDG_DATA_HOME", c.data_home);
        ScopedEnv data_dirs("XDG_DATA_DIRS", c.data_dirs);
        Rebuild();
        const std::vector<std::string>& dirs = GD_SearchDirectories();
        ASSERT_EQ(dirs.size(), 2 + c.tail.size());
        EXPECT_EQ(Names(dirs.begin() + 2, dirs.end()), c.tail)
            << "XDG_DATA_HOME " << (c.data_home ? c.data_home : "unset") << ", XDG_DATA_DIRS "
            << (c.data_dirs ? c.data_dirs : "unset");
    }

    // Without HOME the user's directory is simply not searched.
    ScopedEnv no_home("HOME", nullptr);
    ScopedEnv data_home("XDG_DATA_HOME", nullptr);
    Rebuild();
    EXPECT_EQ(GD_SearchDirectories()[2], tmp_.File("sys1") + "/games/doom");
}

TEST_F(GdIwadTest, SteamSubpaths) {
    ScopedEnv path("DOOMWADPATH", tmp_.File("a").c_str());
    fs::create_directories(tmp_.File(kSteamCommon));
    Rebuild();
    Touch(kSteamCommon + "/doom 2/finaldoombase/PLUTONIA.WAD");
    Touch(kSteamCommon + "/hexen deathkings of the dark citadel/base/hexen.wad");
    Touch(kSteamCommon + "/DOOM 3 BFG Edition/base/wads/DOOM.WAD");
    Touch(kSteamCommon + "/Strife/strife1.wad");
    // Only the listed sub-paths: not the Steam directory itself nor other games' folders.
    Touch(std::string(kSteam) + "/doom2.wad");
    Touch(kSteamCommon + "/heretic/base/heretic.wad");

    Names expected = {".", tmp_.File("bin"), tmp_.File("a")};
    for (const char* subpath : kSteamGames) {
        expected.push_back(
            M_PathJoin(tmp_.File(kSteam), Native("steamapps/common/" + std::string(subpath))));
    }
    expected.push_back(Closing().front());
    Names dirs = GD_SearchDirectories();
    ASSERT_GE(dirs.size(), expected.size());
    EXPECT_EQ(Names(dirs.begin(), dirs.begin() + expected.size()), expected);
    EXPECT_EQ(Found(kAllMissions), (Names{"plutonia.wad", "doom.wad", "hexen.wad", "strife1.wad"}));
}

TEST_F(GdIwadTest, GusPatchOffer) {
    const std::string instruments =
        M_PathJoin(tmp_.File(kSteam),
                   Native("steamapps/common/DOOM 3 BFG Edition/base/classicmusic/instruments"));
    struct Case {
        const char* setting;
        bool steam;
        const char* patch_file;
        std::string expected;
    };
    const Case kCases[] = {
        {"", true, "ACBASS.PAT", instruments},
        {"/my/patches", true, "ACBASS.PAT", "/my/patches"},
        {"", true, "OTHER.PAT", ""},
        {"", true, nullptr, ""},
        {"", false, nullptr, ""},
    };
    for (const Case& c : kCases) {
        fs::remove_all(tmp_.File(kSteam));
        if (c.steam) {
            fs::create_directories(instruments);
        }
        if (c.patch_file != nullptr) {
            tmp_.Write(fs::relative(instruments, tmp_.path()).string() + "/" + c.patch_file,
                       "patch");
        }
        Rebuild();
        std::string setting = c.setting;
        bool offered = GD_OfferGusPatchPath(&setting);
        EXPECT_EQ(offered, setting != c.setting) << c.setting;
        EXPECT_EQ(setting, c.expected)
            << "setting \"" << c.setting << "\", patch " << (c.patch_file ? c.patch_file : "none");
    }
    EXPECT_FALSE(GD_OfferGusPatchPath(nullptr));
}

#if !defined(_WIN32)
// Nine sub-paths of each of the given Steam folders.
Names SteamSearchDirs(std::initializer_list<std::string> folders) {
    Names dirs;
    for (const std::string& folder : folders) {
        for (const char* game : kSteamGames) {
            dirs.push_back(folder + "/steamapps/common/" + game);
        }
    }
    return dirs;
}

// A library folder list as Steam writes it: the root itself first, then the given folders.
std::string LibraryFolders(const std::string& root, std::initializer_list<std::string> folders) {
    std::string text = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + root +
                       "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"2300\"\t\t\"1\"\n\t\t}\n\t}\n";
    int number = 1;
    for (const std::string& folder : folders) {
        text += "\t\"" + std::to_string(number++) + "\"\n\t{\n\t\t\"path\"\t\t\"" + folder +
                "\"\n\t\t\"label\"\t\t\"\"\n\t}\n";
    }
    return text + "}\n";
}

// Every root form and the libraries their lists name, each real directory once: the native
// root with two more libraries, Steam's link to that root, and the Flatpak root whose list
// names one of the same libraries again.
TEST_F(GdIwadTest, SteamRootsAndTheirLibraries) {
    const std::string native = tmp_.File("xdg-home/Steam");
    const std::string flatpak =
        tmp_.File("home/.var/app/com.valvesoftware.Steam/.local/share/Steam");
    const std::string games = tmp_.File("games");
    const std::string more = tmp_.File("more games");
    tmp_.Write("xdg-home/Steam/steamapps/libraryfolders.vdf",
               LibraryFolders(native, {games, more, tmp_.File("unplugged"), "relative/lib"}));
    tmp_.Write("home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
               "libraryfolders.vdf",
               LibraryFolders(flatpak, {tmp_.File("games/."), more}));
    fs::create_directories(tmp_.File("home/.steam"));
    fs::create_directory_symlink(native, tmp_.File("home/.steam/steam"));
    fs::create_directories(tmp_.File("cwd/relative/lib"));
    // Steam's letter case, which differs from the table's.
    Touch("more games/steamapps/common/Doom 2/base/DOOM2.WAD");
    Touch("games/steamapps/common/Hexen/base/HEXEN.WAD");
    Touch("home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Strife/"
          "strife1.wad");
    Touch("games/steamapps/common/DOOM 3 BFG Edition/base/classicmusic/instruments/ACBASS.PAT");
    fs::create_directories(native);
    Rebuild();

    Names expected = {".", tmp_.File("bin")};
    for (const std::string& dir : SteamSearchDirs({native, games, more, flatpak})) {
        expected.push_back(dir);
    }
    // The folders that exist, in their own letter case.
    expected[2 + 9 + 5] = games + "/steamapps/common/Hexen/base";
    expected[2 + 18 + 0] = more + "/steamapps/common/Doom 2/base";
    expected[2 + 18 + 1] = more + "/steamapps/common/Doom 2/finaldoombase";
    for (const std::string& dir : Closing()) {
        expected.push_back(dir);
    }
    EXPECT_EQ(GD_SearchDirectories(), expected);
    EXPECT_EQ(Found(kAllMissions), (Names{"doom2.wad", "hexen.wad", "strife1.wad"}));

    // The GUS instruments are offered from whichever Steam folder holds them.
    std::string gus;
    EXPECT_TRUE(GD_OfferGusPatchPath(&gus));
    EXPECT_EQ(gus, games + "/steamapps/common/DOOM 3 BFG Edition/base/classicmusic/instruments");
}

// A hostile list names no directory it does not name whole, and the search goes on past it.
TEST_F(GdIwadTest, HostileLibraryListAddsOnlyWhatItNames) {
    const std::string native = tmp_.File("xdg-home/Steam");
    std::string hostile = "libraryfolders { 0 { path \"" + tmp_.File("named") + "\" } ";
    hostile += std::string(200'000, '{') + " \"path\" \"" + tmp_.File("deep") + "\" ";
    hostile += std::string(400'000, '}') + " x { 1 { \"path\" \"" + tmp_.File("cut");
    tmp_.Write("xdg-home/Steam/steamapps/libraryfolders.vdf", hostile);
    for (const char* dir : {"named", "deep", "cut", "cu"}) {
        fs::create_directories(tmp_.File(dir));
    }
    Rebuild();
    Names expected = {".", tmp_.File("bin")};
    for (const std::string& dir : SteamSearchDirs({native, tmp_.File("named")})) {
        expected.push_back(dir);
    }
    expected.push_back(Closing().front());
    const Names dirs = GD_SearchDirectories();
    ASSERT_GE(dirs.size(), expected.size());
    EXPECT_EQ(Names(dirs.begin(), dirs.begin() + expected.size()), expected);

    // A list that is a directory adds nothing.
    fs::remove(tmp_.File("xdg-home/Steam/steamapps/libraryfolders.vdf"));
    fs::create_directories(tmp_.File("xdg-home/Steam/steamapps/libraryfolders.vdf"));
    Rebuild();
    EXPECT_EQ(GD_SearchDirectories().size(), 2 + 9 + Closing().size());
}

// Heroic's lists, native and Flatpak: the two GOG games of the first are searched in the order
// of the GOG game numbers, not the list's; a malformed list and games of other numbers add
// nothing.
TEST_F(GdIwadTest, GogGamesThatHeroicInstalled) {
    const std::string tnt = tmp_.File("Heroic/Final Doom");
    const std::string ultimate = tmp_.File("Heroic/Ultimate Doom");
    tmp_.Write("home/.config/heroic/gog_store/installed.json",
               R"({"installed":[{"appName":"1435848742","install_path":")" + tnt +
                   R"(","platform":"windows","is_dlc":false},)"
                   R"({"appName":"2000000000","install_path":")" +
                   tmp_.File("Heroic/Other") + R"("},{"appName":"1435848814","install_path":")" +
                   ultimate + R"("}]})");
    tmp_.Write("home/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
               R"({"installed":[{"appName":"1435827232","install_path":")" +
                   tmp_.File("Heroic/Broken") + R"("})");
    Touch("Heroic/Final Doom/TNT/tnt.wad");
    Touch("Heroic/Ultimate Doom/base/wads/doom.wad");
    Touch("Heroic/Other/chex.wad");
    Touch("Heroic/Broken/hacx.wad");
    Rebuild();

    Names expected = {".", tmp_.File("bin")};
    for (const std::string& path : {ultimate, tnt}) {
        for (const char* subdir :
             {".", "Doom2", "Final Doom", "Ultimate Doom", "Plutonia", "TNT", "base/wads"}) {
            expected.push_back(path + "/" + subdir);
        }
    }
    for (const std::string& dir : Closing()) {
        expected.push_back(dir);
    }
    EXPECT_EQ(GD_SearchDirectories(), expected);
    EXPECT_EQ(Found(kAllMissions), (Names{"tnt.wad", "doom.wad"}));
}
#endif

TEST_F(GdIwadTest, InstalledFreedoomFound) {
    // Debian's package puts the IWADs in /usr/share; scripts/test unpacks the same files into
    // /usr/local/share so that no game engine comes with them. Both are default data dirs.
    const char* found_dir = nullptr;
    for (const char* dir : {"/usr/local/share/games/doom", "/usr/share/games/doom"}) {
        if (fs::is_regular_file(fs::path(dir) / "freedoom1.wad") &&
            fs::is_regular_file(fs::path(dir) / "freedoom2.wad")) {
            found_dir = dir;
            break;
        }
    }
    if (found_dir == nullptr) {
        GTEST_SKIP() << "freedoom1.wad and freedoom2.wad are in neither /usr/local/share/games/doom"
                        " nor /usr/share/games/doom: run scripts/test as root (it unpacks them"
                        " from Debian's freedoom package) to run this check";
    }
    // The system's default data directories, as an ordinary desktop session has them.
    ScopedEnv data_dirs("XDG_DATA_DIRS", nullptr);
    Rebuild();
    Names doom = Found(63);
    auto phase2 = std::find(doom.begin(), doom.end(), "freedoom2.wad");
    auto phase1 = std::find(doom.begin(), doom.end(), "freedoom1.wad");
    ASSERT_NE(phase2, doom.end());
    ASSERT_NE(phase1, doom.end());
    EXPECT_LT(phase2, phase1);
}

} // namespace
