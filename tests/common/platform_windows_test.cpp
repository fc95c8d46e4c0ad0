/*
 * Checks the Windows side of the platform layer against the live system: the registry, the MIDI
 * device list, child processes, file attributes and the environment. Paths pass between
 * std::filesystem, which holds UTF-16 here, and the tested functions, which take UTF-8 in plain
 * char strings, through one small helper. Registry values and environment variables are mostly set
 * by scoped objects, while the search list and the cached environment are reset by hand around the
 * tests that change them. The registry tests need write access to HKEY_LOCAL_MACHINE.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "gamedata/gd_iwad.h"
#include "gamedata/gd_mission.h"
#include "tests/support/registry_value.h"
#include "tests/support/stand_in_game.h"
#include "tests/support/test_files.h"

namespace {

using ost_test::RegistryValue;
using ost_test::TempDir;

// path::string() would convert to the process's code page and could lose characters, so the bytes
// come from u8string() and are copied one by one from char8_t to char. Ü, for instance, becomes
// two chars.
std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(PlatformWindows, DirectoriesUseTheSystemsSeparator) {
    EXPECT_EQ(OST_DIR_SEPARATOR, '\\');
    EXPECT_EQ(M_PathJoin("C:\\games", "doom2.wad"), "C:\\games\\doom2.wad");
}

TEST(PlatformWindows, OwnPathIsTheRunningProgram) {
    const std::string own = PL_OwnExecutablePath();
    EXPECT_TRUE(std::filesystem::path(own).is_absolute()) << own;
    // The leading backslash makes the suffix cover the whole file name, so the test depends on the
    // binary being called common_tests.exe.
    EXPECT_TRUE(M_HasSuffix(own.c_str(), "\\common_tests.exe")) << own;
}

TEST(PlatformWindows, RegistryStringsAreReadOthersAreNot) {
    // The same key as in the calls below, in wide characters for the direct Win32 call.
    const wchar_t* key = L"Software\\Wow6432Node\\Ostrelind\\Test";
    RegistryValue value("Software\\Wow6432Node\\Ostrelind\\Test", "Path", "C:\\Games\\Ünïcode");
    EXPECT_EQ(PL_ReadRegistryString("Software\\Wow6432Node\\Ostrelind\\Test", "Path"),
              "C:\\Games\\Ünïcode");
    EXPECT_EQ(PL_ReadRegistryString("Software\\Wow6432Node\\Ostrelind\\Test", "Missing"),
              std::nullopt);
    EXPECT_EQ(PL_ReadRegistryString("Software\\Wow6432Node\\Ostrelind\\None", "Path"),
              std::nullopt);

    HKEY handle;
    // RegOpenKeyExW opens a key but does not create one, so this relies on the value written above
    // having made it. KEY_WOW64_64KEY selects the 64-bit view, in which Wow6432Node is an ordinary
    // part of the path.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_WRITE | KEY_WOW64_64KEY, &handle),
              ERROR_SUCCESS);
    const DWORD number = 7;
    RegSetValueExW(handle, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(handle);
    // The value exists but is a REG_DWORD, and a number must give the same empty answer as a
    // missing name or a missing key, not a converted text.
    EXPECT_EQ(PL_ReadRegistryString("Software\\Wow6432Node\\Ostrelind\\Test", "Number"),
              std::nullopt);
}

// The store installs the games register themselves with lead the search to their files, joined
// with the system's separator.
TEST(PlatformWindows, SteamAndGogInstallsAreFoundThroughTheRegistry) {
    TempDir dir;
    const std::string gog = Utf8(dir.path() / "GOG Doom");
    const std::string steam = Utf8(dir.path() / "Steam");
    // Four bytes are enough here, as the searches below are expected to find the file by its place
    // and name.
    dir.Write("GOG Doom/Doom2/doom2.wad", "IWAD");
    dir.Write("Steam/steamapps/common/hexen/base/hexen.wad", "IWAD");
    RegistryValue gog_value("Software\\Wow6432Node\\GOG.com\\Games\\1435848742", "PATH", gog);
    RegistryValue steam_value("Software\\Wow6432Node\\Valve\\Steam", "InstallPath", steam);

    // The list has to be built anew after both registry values are in place; one kept from an
    // earlier search would not hold the temporary directories.
    GD_ResetSearchDirectoriesForTests();
    const std::vector<std::string>& dirs = GD_SearchDirectories();
    // Compares whole strings, so an entry joined with a forward slash would not be found.
    const auto listed = [&](const std::string& path) {
        return std::find(dirs.begin(), dirs.end(), path) != dirs.end();
    };
    EXPECT_TRUE(listed(gog + "\\Doom2"));
    // No such folder was made in the temporary directory: the list holds candidates, whether or
    // not they exist on disk.
    EXPECT_TRUE(listed(gog + "\\base\\wads"));
    EXPECT_TRUE(listed(steam + "\\steamapps\\common\\hexen\\base"));
    EXPECT_TRUE(listed("\\doom2"));

    // The mask limits the search to one mission, so hexen.wad does not show up here although its
    // directory is in the same list.
    const std::vector<const IwadInfo*> doom2 = GD_FindIwads(GD_MissionMask(MISSION_DOOM2));
    ASSERT_EQ(doom2.size(), 1u);
    EXPECT_STREQ(doom2[0]->file_name, "doom2.wad");
    const std::vector<const IwadInfo*> hexen = GD_FindIwads(GD_MissionMask(MISSION_HEXEN));
    ASSERT_EQ(hexen.size(), 1u);
    EXPECT_STREQ(hexen[0]->file_name, "hexen.wad");
    // Drops the entries that point into the temporary directory before later tests search. The
    // reference dirs must not be used after this.
    GD_ResetSearchDirectoriesForTests();
}

TEST(PlatformWindows, MidiDevicesAreTheSystemsOwn) {
    // A machine without MIDI outputs gives 0; the loop is then skipped and only the count and the
    // out-of-range index are tested.
    const int count = PL_MidiOutputCount();
    EXPECT_EQ(count, static_cast<int>(midiOutGetNumDevs()));
    for (int device = 0; device < count; ++device) {
        const std::optional<std::string> name = PL_MidiOutputName(device);
        ASSERT_TRUE(name.has_value()) << device;
        EXPECT_FALSE(name->empty());
        EXPECT_LE(name->size(), 31u);
        std::printf("MIDI output %d: %s\n", device, name->c_str());
    }
    EXPECT_EQ(PL_MidiOutputName(count + 5), std::nullopt);
}

// Every argument arrives as it was given, whatever blanks, quotes and backslashes it holds.
TEST(PlatformWindows, ChildGetsItsArgumentsExactly) {
    ost_test::StandInGame game("ostrelind-doom");
    const std::string path = Utf8(game.bin.path() / "ostrelind-doom.exe");
    // Windows hands a child one command line, which the child splits again, so each entry tries a
    // quoting rule. An empty argument vanishes unless it is quoted, and a backslash matters only
    // before a quote: by the usual rule n backslashes and a quote are written as 2n+1 backslashes
    // and the quote, so the one in back\"q becomes three.
    const std::vector<std::string> arguments = {
        path,        "plain", "with blank", "quote\"inside", "trailing\\", "\\\\server\\share\\",
        "back\\\"q", "",      "tab\there",
    };
    EXPECT_EQ(PL_RunProgram(path, arguments), 0);
    EXPECT_EQ(game.Recorded("arg"),
              std::vector<std::string>(arguments.begin() + 1, arguments.end()));

    ost_test::ScopedEnv status("OST_STAND_IN_STATUS", "3");
    EXPECT_EQ(PL_RunProgram(path, {path}), 3);
    EXPECT_EQ(PL_RunProgram(Utf8(game.bin.path() / "missing.exe"), {"missing"}), -1);
}

// The look before a launch and a start that fails anyway name the system's reason.
TEST(PlatformWindows, ProgramThatCannotStartHasAReason) {
    ost_test::StandInGame game("ostrelind-doom");
    const std::string path = Utf8(game.bin.path() / "ostrelind-doom.exe");
    EXPECT_TRUE(PL_CheckProgram(path).ok);
    const std::string missing = Utf8(game.bin.path() / "missing.exe");
    const PlFileStatus absent = PL_CheckProgram(missing);
    EXPECT_FALSE(absent.ok);
    EXPECT_FALSE(absent.reason.empty());
    std::string failure;
    EXPECT_EQ(PL_RunProgram(missing, {missing}, &failure), -1);
    // The two texts are compared with each other and not with a fixed string, because system
    // messages depend on the language of Windows.
    EXPECT_EQ(failure, absent.reason);
    // A directory exists at this path, so a check for mere existence would wrongly accept it.
    const PlFileStatus folder = PL_CheckProgram(Utf8(game.bin.path()));
    EXPECT_FALSE(folder.ok);
    EXPECT_FALSE(folder.reason.empty());
    std::printf("missing: %s; folder: %s\n", absent.reason.c_str(), folder.reason.c_str());
}

// Windows has no permission bits: a file the user marked read-only is never replaced, and the
// failed replacement leaves nothing behind.
TEST(PlatformWindows, ReadOnlyFileIsNeverReplaced) {
    TempDir dir;
    const std::string path = dir.Write("default.cfg", "old");
    ASSERT_NE(SetFileAttributesW((dir.path() / "default.cfg").c_str(), FILE_ATTRIBUTE_READONLY), 0);
    std::string reason;
    EXPECT_EQ(M_ReplaceFile(path.c_str(), "new", &reason), 0);
    EXPECT_EQ(reason, std::system_category().message(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ost_test::ReadFile(path), "old");
    // A replacement that goes through a temporary file must remove it on failure, so the directory
    // still holds just the one entry.
    EXPECT_EQ(ost_test::EntryNames(dir.path()), std::vector<std::string>{"default.cfg"});
}

TEST(PlatformWindows, NonAsciiFileNamesRoundTrip) {
    TempDir dir;
    // The name mixes characters of two, three and four UTF-8 bytes. The emoji lies beyond the
    // 16-bit range and takes a surrogate pair in UTF-16, which a conversion working on single
    // units would break.
    const std::string name = Utf8(dir.path() / "Ünïcødé-ファイル-😀.cfg");
    // The system's own conversion and the portable one agree.
    const std::optional<std::u16string> portable =
        ConvertMultiByteToWide(name.c_str(), OST_CODE_PAGE_UTF8);
    ASSERT_TRUE(portable.has_value());
    const std::wstring system = std::filesystem::path(std::u8string(name.begin(), name.end()));
    // wchar_t has 16 bits on Windows, so the units can be copied one to one into a u16string.
    EXPECT_EQ(std::u16string(system.begin(), system.end()), *portable);
    EXPECT_EQ(ConvertWideToMultiByte(portable->c_str(), OST_CODE_PAGE_UTF8), name);

    ASSERT_TRUE(M_ReplaceFile(name.c_str(), "snd_channels 4\n"));
    // Looks the file up by its wide name, which shows that it was created under the intended name
    // and not under its UTF-8 bytes misread in another code page.
    EXPECT_TRUE(std::filesystem::exists(system));
    std::string bytes;
    EXPECT_TRUE(PL_ReadRegularFile(name.c_str(), bytes).ok);
    EXPECT_EQ(bytes, "snd_channels 4\n");
    EXPECT_TRUE(PL_IsRegularFile(name.c_str()));
    EXPECT_TRUE(M_PathExists(name.c_str()));
    M_DeleteFile(name.c_str());
    EXPECT_FALSE(std::filesystem::exists(system));
}

TEST(PlatformWindows, EnvironmentNamesIgnoreCase) {
    ost_test::ScopedEnv env("OST_Mixed_Case", "värde");
    // Values are cached, so the cache must be emptied after the variable is set; the second reset
    // keeps this value from reaching later tests.
    M_ResetEnvCache();
    ASSERT_NE(M_EnvValue("ost_mixed_case"), nullptr);
    EXPECT_STREQ(M_EnvValue("ost_mixed_case"), "värde");
    M_ResetEnvCache();
}

TEST(PlatformWindows, PrivateTempDirectoryLiesUnderTempAndGoesWithItsFiles) {
    TempDir temp;
    ost_test::ScopedEnv env("TEMP", temp.path());
    M_ResetEnvCache();
    const std::optional<std::string> made = PL_MakePrivateTempDir();
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(M_HasPrefix(made->c_str(), (Utf8(temp.path()) + "\\ostrelind-").c_str())) << *made;
    // Puts a file into the directory, as PL_RemoveDir has to cope with one that is not empty.
    ASSERT_TRUE(M_ReplaceFile((*made + "\\ostrelin.rsp").c_str(), "-iwad doom2.wad\n"));
    PL_RemoveDir(*made);
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(std::u8string(made->begin(), made->end()))));
    M_ResetEnvCache();
}

} // namespace
