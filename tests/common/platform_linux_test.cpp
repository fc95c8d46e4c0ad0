#include "common/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "common/m_misc.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using ost_test::ReadFile;
using ost_test::ScopedEnv;
using ost_test::TempDir;

TEST(RunProgram, PassesArgumentsVerbatimAndReturnsTheStatus) {
    TempDir dir;
    const std::string out = dir.File("args.txt");
    // The arguments would mean something to a shell; the program must get them as they are.
    const int status =
        PL_RunProgram("/bin/sh", {"/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"$0\"; exit 7", out,
                                  "a b", "$HOME", ";", "*", ""});
    EXPECT_EQ(status, 7);
    EXPECT_EQ(ReadFile(out), "a b\n$HOME\n;\n*\n\n");
}

TEST(RunProgram, FailuresAndSignalsGiveMinusOne) {
    TempDir dir;
    EXPECT_EQ(PL_RunProgram("/bin/sh", {"/bin/sh", "-c", "kill -9 $$"}), -1);
    EXPECT_EQ(PL_RunProgram(dir.File("absent"), {"absent"}), -1);
    const std::string not_executable = dir.Write("plain", "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(PL_RunProgram(not_executable, {not_executable}), -1);
    EXPECT_EQ(PL_RunProgram("/bin/true", {"/bin/true"}), 0);
}

TEST(OwnExecutable, IsThisTestProgram) {
    const std::string path = PL_OwnExecutablePath();
    EXPECT_EQ(fs::path(path).filename(), "common_tests");
    EXPECT_TRUE(fs::path(path).is_absolute());
    EXPECT_TRUE(fs::exists(path));
}

class ShellOpen : public testing::Test {
  protected:
    // A stand-in xdg-open first on PATH that records its arguments and exits with status.
    void FakeXdgOpen(int status) {
        const std::string script =
            dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + dir.File("opened") +
                                          "\"\nexit " + std::to_string(status) + "\n");
        chmod(script.c_str(), 0755);
    }
    void TearDown() override { PL_SetShellOpenHook(nullptr); }

    TempDir dir;
    ScopedEnv path{"PATH", dir.File("bin").c_str()};
};

TEST_F(ShellOpen, SpawnsXdgOpenWithTheTargetAsItsOneArgument) {
    FakeXdgOpen(0);
    EXPECT_EQ(PL_ShellOpen("https://ostrelind-doom.org/wiki/setup display"), 1);
    EXPECT_EQ(ReadFile(dir.File("opened")), "https://ostrelind-doom.org/wiki/setup display\n");
    EXPECT_EQ(PL_ShellOpen("-music packs"), 1);
    EXPECT_EQ(ReadFile(dir.File("opened")), "./-music packs\n") << "never taken as an option";
}

TEST_F(ShellOpen, RefusedWhenXdgOpenFailsOrIsMissing) {
    FakeXdgOpen(3);
    EXPECT_EQ(PL_ShellOpen("/some/folder"), 0);
    fs::remove(dir.File("bin/xdg-open"));
    EXPECT_EQ(PL_ShellOpen("/some/folder"), 0);
}

// An opener stays as long as what it opened: it counts as started once it has not failed for a
// moment, is never waited for longer, and is reaped whenever it ends, failing or not.
TEST_F(ShellOpen, NeverWaitsLongerThanTheOpenersFirstMoments) {
    struct OpenerCase {
        const char* label;
        const char* body;
        int accepted;
        // Still running when the call returns; the test ends it if it would run on.
        bool outlives_the_call;
        bool killed_by_the_test;
    };
    constexpr OpenerCase kCases[] = {
        {"StaysLikeABrowser", "exec /bin/sleep 5", 1, true, true},
        {"FailsLate", "/bin/sleep 1; exit 1", 1, true, false},
        {"FailsSoon", "/bin/sleep 0.1; exit 1", 0, false, false},
        {"SignalledSoon", "kill -9 $$", 0, false, false},
    };
    for (const OpenerCase& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string pid_file = dir.File("pid");
        fs::remove(pid_file);
        const std::string script = dir.Write("bin/xdg-open", "#!/bin/sh\necho $$ > \"" + pid_file +
                                                                 "\"\n" + c.body + "\n");
        chmod(script.c_str(), 0755);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(PL_ShellOpen("https://ostrelind-doom.org/wiki/setup"), c.accepted);
        const auto waited = std::chrono::steady_clock::now() - start;
        // A loaded machine may be slow to come back, never as slow as the opener's own time.
        EXPECT_LT(waited, std::chrono::seconds(2));
        if (c.outlives_the_call) {
            EXPECT_GE(waited, std::chrono::milliseconds(240));
        }
        const std::string pid = ost_test::ReadFile(pid_file);
        ASSERT_FALSE(pid.empty());
        if (c.killed_by_the_test) {
            kill(std::stoi(pid), SIGKILL);
        }
        // Gone altogether once it ends: no zombie is left for the life of the program.
        const fs::path proc = "/proc/" + pid.substr(0, pid.find('\n'));
        for (int tries = 0; tries < 200 && fs::exists(proc); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        EXPECT_FALSE(fs::exists(proc)) << "not reaped";
    }
}

TEST_F(ShellOpen, HookReplacesTheDesktop) {
    static std::string seen;
    PL_SetShellOpenHook([](const char* target) {
        seen = target;
        return 1;
    });
    EXPECT_EQ(PL_ShellOpen("setup-display"), 1);
    EXPECT_EQ(seen, "setup-display");
    EXPECT_FALSE(fs::exists(dir.File("opened")));
}

class PrivateTemp : public testing::Test {
  protected:
    void SetUp() override { M_ResetEnvCache(); }
    void TearDown() override { M_ResetEnvCache(); }

    // Makes a directory and checks it is private and under base.
    void ExpectUnder(const fs::path& base) {
        const std::optional<std::string> made = PL_MakePrivateTempDir();
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(fs::path(*made).parent_path(), base);
        EXPECT_TRUE(M_HasPrefix(fs::path(*made).filename().c_str(), "ostrelind-"));
        struct stat st;
        ASSERT_EQ(stat(made->c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        PL_RemoveDir(*made);
        EXPECT_FALSE(fs::exists(*made));
    }

    TempDir temp;
    TempDir tmpdir;
};

TEST_F(PrivateTemp, PrefersTempThenTmpdirThenSlashTmp) {
    {
        ScopedEnv a("TEMP", temp.path().c_str());
        ScopedEnv b("TMPDIR", tmpdir.path().c_str());
        ExpectUnder(temp.path());
    }
    M_ResetEnvCache();
    {
        ScopedEnv a("TEMP", "");
        ScopedEnv b("TMPDIR", tmpdir.path().c_str());
        ExpectUnder(tmpdir.path());
    }
    M_ResetEnvCache();
    {
        ScopedEnv a("TEMP", nullptr);
        ScopedEnv b("TMPDIR", nullptr);
        ExpectUnder("/tmp");
    }
    M_ResetEnvCache();
    ScopedEnv missing("TEMP", temp.File("absent").c_str());
    EXPECT_FALSE(PL_MakePrivateTempDir().has_value());
}

TEST_F(PrivateTemp, RemovesItsFilesButNothingElse) {
    ScopedEnv a("TEMP", temp.path().c_str());
    const std::optional<std::string> made = PL_MakePrivateTempDir();
    ASSERT_TRUE(made.has_value());
    ost_test::TempDir unrelated;
    const std::string keep = unrelated.Write("keep.txt", "mine");
    M_SaveBuffer((*made + "/ostrelin.rsp").c_str(), "-warp 1", 7);
    ASSERT_EQ(symlink(keep.c_str(), (*made + "/link").c_str()), 0);
    PL_RemoveDir(unrelated.path().string());
    EXPECT_TRUE(fs::exists(keep)) << "only directories made here are removed";
    PL_RemoveDir(*made);
    EXPECT_FALSE(fs::exists(*made));
    EXPECT_EQ(ReadFile(keep), "mine") << "a link inside is removed, not what it names";
}

// Every place a Steam install lives, each real directory once and in the installers' order.
TEST(SteamRoots, EveryInstallThatExistsOnceInOrder) {
    TempDir tmp;
    const std::string home = tmp.File("home");
    ScopedEnv home_env("HOME", home.c_str());
    ScopedEnv data_env("XDG_DATA_HOME", nullptr);
    const std::string native = home + "/.local/share/Steam";
    const std::string link = home + "/.steam/steam";
    const std::string debian = home + "/.steam/debian-installation";
    const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
    const std::string snap = home + "/snap/steam/common/.local/share/Steam";
    using Roots = std::vector<std::string>;
    EXPECT_EQ(PL_SteamRoots(), Roots{});

    // Each form found alone.
    for (const std::string& root : {native, link, debian, flatpak, snap}) {
        fs::create_directories(root);
        EXPECT_EQ(PL_SteamRoots(), Roots{root});
        fs::remove_all(home);
    }

    for (const std::string& root : {debian, flatpak, snap, native}) {
        fs::create_directories(root);
    }
    // Steam's own link to its root names the native install again.
    fs::create_directories(home + "/.steam");
    fs::create_directory_symlink(native, link);
    EXPECT_EQ(PL_SteamRoots(), (Roots{native, debian, flatpak, snap}));

    // A file where a root would be is none; a link that leads nowhere neither.
    fs::remove_all(flatpak);
    tmp.Write("home/.var/app/com.valvesoftware.Steam/.local/share/Steam", "not a directory");
    fs::remove_all(snap);
    fs::create_directory_symlink(tmp.File("gone"), snap);
    EXPECT_EQ(PL_SteamRoots(), (Roots{native, debian}));

    // The user's data directory moves the first root (Steam's link then names a root of its
    // own); a relative one counts as unset.
    fs::create_directories(tmp.File("data/Steam"));
    {
        ScopedEnv moved("XDG_DATA_HOME", tmp.File("data").c_str());
        EXPECT_EQ(PL_SteamRoots(), (Roots{tmp.File("data/Steam"), link, debian}));
    }
    {
        ScopedEnv relative("XDG_DATA_HOME", "data");
        EXPECT_EQ(PL_SteamRoots(), (Roots{native, debian}));
    }
    // Without an absolute HOME only the data directory's root can be had.
    ScopedEnv moved("XDG_DATA_HOME", tmp.File("data").c_str());
    ScopedEnv relative_home("HOME", "home");
    EXPECT_EQ(PL_SteamRoots(), Roots{tmp.File("data/Steam")});
}

// Installers and the tables that name their folders disagree on letter case.
TEST(JoinIgnoringCase, SpellsEachPartAsTheDiskDoes) {
    TempDir tmp;
    fs::create_directories(tmp.File("steamapps/common/Doom 2/base"));
    fs::create_directories(tmp.File("steamapps/common/doom 2/BASE"));
    fs::create_directories(tmp.File("steamapps/common/HEXEN/Base"));
    fs::create_directories(tmp.File("steamapps/common/Hexen"));
    const std::string root = tmp.path().string();
    struct Case {
        const char* relative;
        const char* joined;
    };
    constexpr Case kCases[] = {
        // An exact spelling wins; otherwise the first match in byte order.
        {"steamapps/common/doom 2/base", "steamapps/common/doom 2/BASE"},
        {"SteamApps/Common/DOOM 2/base", "steamapps/common/Doom 2/base"},
        {"steamapps/common/hexen/base", "steamapps/common/HEXEN/Base"},
        // From the first part that is nowhere, the rest stays as written.
        {"steamapps/common/strife/BASE", "steamapps/common/strife/BASE"},
        {"steamapps/common/Hexen/wads/x", "steamapps/common/Hexen/wads/x"},
        {".", "."},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(PL_JoinIgnoringCase(root, c.relative), root + "/" + c.joined) << c.relative;
    }
    EXPECT_EQ(PL_JoinIgnoringCase(tmp.File("absent"), "Doom2"), tmp.File("absent/Doom2"));
}

TEST(HeroicLists, NativeThenFlatpakWhenTheyAreFiles) {
    TempDir tmp;
    ScopedEnv home_env("HOME", tmp.File("home").c_str());
    const std::string native = "home/.config/heroic/gog_store/installed.json";
    const std::string flatpak =
        "home/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json";
    using Lists = std::vector<std::string>;
    EXPECT_EQ(PL_HeroicInstalledLists(), Lists{});
    fs::create_directories(tmp.File(native));
    tmp.Write(flatpak, "{}");
    EXPECT_EQ(PL_HeroicInstalledLists(), Lists{tmp.File(flatpak)});
    fs::remove(tmp.File(native));
    tmp.Write(native, "{}");
    EXPECT_EQ(PL_HeroicInstalledLists(), (Lists{tmp.File(native), tmp.File(flatpak)}));
}

} // namespace
