#include "gamedata/gd_iwad.h"

#include <algorithm>
#include <string_view>

#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "gamedata/gd_heroic.h"
#include "gamedata/gd_steam.h"

namespace {

struct RegistryValue {
    const char* key_path;
    const char* value_name;
};

// The retail Windows 95 editions; their uninstall command names the install directory.
constexpr RegistryValue kUninstallValues[] = {
    {"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
     "Ultimate Doom for Windows 95",
     "UninstallString"},
    {"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
     "Doom II for Windows 95",
     "UninstallString"},
    {"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
     "Final Doom for Windows 95",
     "UninstallString"},
    {"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
     "Doom Shareware for Windows 95",
     "UninstallString"},
};
constexpr std::string_view kUninstallMarker = "\\uninstl.exe /S ";

struct InstallPathValue {
    const char* key_path;
    const char* value_name;
    // The GOG store's number of the game, under which other launchers list it too; or null.
    const char* gog_number;
};

// The Collector's Edition and the GOG store's games.
constexpr InstallPathValue kInstallPathValues[] = {
    {"Software\\Wow6432Node\\Activision\\DOOM Collector's Edition\\v1.0", "INSTALLPATH", nullptr},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1435848814", "PATH", "1435848814"},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1135892318", "PATH", "1135892318"},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1435848742", "PATH", "1435848742"},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1435827232", "PATH", "1435827232"},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1432899949", "PATH", "1432899949"},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1290366318", "PATH", "1290366318"},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1247951670", "PATH", "1247951670"},
    {"Software\\Wow6432Node\\GOG.com\\Games\\1983497091", "PATH", "1983497091"},
};

constexpr bool KeysEndInTheirGameNumbers() {
    for (const InstallPathValue& entry : kInstallPathValues) {
        if (entry.gog_number != nullptr &&
            !std::string_view(entry.key_path).ends_with(std::string_view(entry.gog_number))) {
            return false;
        }
    }
    return true;
}
static_assert(KeysEndInTheirGameNumbers());
constexpr const char* kInstallSubdirs[] = {
    ".", "Doom2", "Final Doom", "Ultimate Doom", "Plutonia", "TNT", "base/wads",
};

constexpr const char* kSteamSubpaths[] = {
    "steamapps/common/doom 2/base",
    "steamapps/common/doom 2/finaldoombase",
    "steamapps/common/final doom/base",
    "steamapps/common/ultimate doom/base",
    "steamapps/common/heretic shadow of the serpent riders/base",
    "steamapps/common/hexen/base",
    "steamapps/common/hexen deathkings of the dark citadel/base",
    "steamapps/common/DOOM 3 BFG Edition/base/wads",
    "steamapps/common/Strife",
};
constexpr const char kBfgInstruments[] =
    "steamapps/common/DOOM 3 BFG Edition/base/classicmusic/instruments";

static_assert(std::size(kUninstallValues) == 4);
static_assert(std::size(kInstallPathValues) == 9);
static_assert(std::size(kInstallSubdirs) == 7);
static_assert(std::size(kSteamSubpaths) == 9);

std::vector<std::string> search_dirs;
bool search_dirs_built = false;

// Past the limit further directories are left out without a word.
void AddSearchDir(std::string dir) {
    if (search_dirs.size() < GD_MAX_SEARCH_DIRS) {
        search_dirs.push_back(std::move(dir));
    }
}

// Where the games' own installers put them: fixed directories at the root of the current
// drive (on systems whose paths have drives).
constexpr const char* kRootDirs[] = {
    "\\doom2",  "\\plutonia", "\\tnt",      "\\doom_se", "\\doom",    "\\dooms",
    "\\doomsw", "\\heretic",  "\\hrtic_se", "\\hexen",   "\\hexendk", "\\strife",
};
static_assert(std::size(kRootDirs) == 12);

// Every piece between colons, empty ones included.
std::vector<std::string_view> SplitAtColons(std::string_view value) {
    std::vector<std::string_view> pieces;
    for (;;) {
        std::size_t colon = value.find(OST_PATH_LIST_SEPARATOR);
        pieces.push_back(value.substr(0, colon));
        if (colon == std::string_view::npos) {
            return pieces;
        }
        value.remove_prefix(colon + 1);
    }
}

void AddRegistryDirs() {
    for (const RegistryValue& entry : kUninstallValues) {
        std::optional<std::string> text =
            GD_ReadRegistryString(RegistryRoot::LOCAL_MACHINE, entry.key_path, entry.value_name);
        if (!text) {
            continue;
        }
        std::size_t marker = text->find(kUninstallMarker);
        if (marker != std::string::npos) {
            AddSearchDir(text->substr(marker + kUninstallMarker.size()));
        }
    }
    const std::vector<GdHeroicInstall> heroic = GD_HeroicInstalls();
    for (const InstallPathValue& entry : kInstallPathValues) {
        std::vector<std::string> paths;
        if (std::optional<std::string> path = GD_ReadRegistryString(
                RegistryRoot::LOCAL_MACHINE, entry.key_path, entry.value_name)) {
            paths.push_back(std::move(*path));
        }
        // Heroic Games Launcher lists the GOG games it installed under the same numbers.
        for (const GdHeroicInstall& install : heroic) {
            if (entry.gog_number != nullptr && install.game_number == entry.gog_number) {
                paths.push_back(install.install_path);
            }
        }
        for (const std::string& path : paths) {
            for (const char* subdir : kInstallSubdirs) {
                AddSearchDir(PL_JoinIgnoringCase(path, subdir));
            }
        }
    }
}

void AddSteamDirs() {
    for (const std::string& steam : GD_SteamDirectories()) {
        for (const char* subpath : kSteamSubpaths) {
            AddSearchDir(PL_JoinIgnoringCase(steam, subpath));
        }
    }
}

// Where distributions and users put game data: the user's data directory first, then the
// system's.
void AddDataDirs() {
    if (std::optional<std::string> data_home = PL_UserDataHome()) {
        AddSearchDir(M_PathJoin(*data_home, "games/doom"));
    }

    const char* data_dirs = M_EnvValue("XDG_DATA_DIRS");
    const char* dirs =
        data_dirs != nullptr && data_dirs[0] != '\0' ? data_dirs : "/usr/local/share:/usr/share";
    for (std::string_view piece : SplitAtColons(dirs)) {
        std::string dir(piece);
        // The convention accepts only absolute base directories; a relative one would search
        // wherever the program happens to run.
        if (PL_IsAbsolutePath(dir.c_str())) {
            AddSearchDir(M_PathJoin(dir, "games/doom"));
            AddSearchDir(M_PathJoin(dir, "doom"));
        }
    }
}

void BuildSearchDirs() {
    if (search_dirs_built) {
        return;
    }
    AddSearchDir(".");
    // Recorded from argument 0, or from the program's own path when it has no directory part.
    const std::string& program_dir = M_ProgramDir();
    AddSearchDir(program_dir.size() > 1 && program_dir.back() == OST_DIR_SEPARATOR
                     ? program_dir.substr(0, program_dir.size() - 1)
                     : program_dir);
    if (const char* doomwaddir = M_EnvValue("DOOMWADDIR")) {
        AddSearchDir(doomwaddir);
    }
    if (const char* doomwadpath = M_EnvValue("DOOMWADPATH")) {
        // Empty pieces count too: each stands for a directory of its own.
        for (std::string_view piece : SplitAtColons(doomwadpath)) {
            AddSearchDir(std::string(piece));
        }
    }
    AddRegistryDirs();
    AddSteamDirs();
    if (!PL_SearchesDataDirectories()) {
        for (const char* dir : kRootDirs) {
            AddSearchDir(dir);
        }
    } else {
        AddDataDirs();
    }
    search_dirs_built = true;
}

bool HasSeparator(std::string_view path) {
    return path.find_first_of("/\\") != path.npos;
}

// Only a file counts: a directory named like an IWAD is not a game.
bool IwadFileAt(const std::string& path) {
    const std::optional<std::string> found = M_FindFileAnyCase(path.c_str());
    return found && PL_IsRegularFile(found->c_str());
}

bool FoundInDir(const std::string& dir, const char* file_name) {
    // A list entry may name the IWAD file itself, as a DOOMWADPATH piece may.
    if (HasSeparator(dir) && M_EqualIgnoringCase(M_PathFileName(dir.c_str()), file_name) &&
        IwadFileAt(dir)) {
        return true;
    }
    return IwadFileAt(M_PathJoin(dir, file_name));
}

bool FindIwad(const char* file_name) {
    if (IwadFileAt(file_name)) {
        return true;
    }
    BuildSearchDirs();
    for (const std::string& dir : search_dirs) {
        if (FoundInDir(dir, file_name)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<const IwadInfo*> GD_FindIwads(int mission_mask) {
    std::vector<const IwadInfo*> found;
    for (const IwadInfo& iwad : GD_IwadTable()) {
        if ((mission_mask & GD_MissionMask(iwad.mission)) != 0 && FindIwad(iwad.file_name)) {
            found.push_back(&iwad);
        }
    }
    return found;
}

std::optional<std::string> GD_ReadRegistryString(RegistryRoot, const char* key_path,
                                                 const char* value_name) {
    return PL_ReadRegistryString(key_path, value_name);
}

bool GD_OfferGusPatchPath(std::string* gus_patch_path) {
    if (gus_patch_path == nullptr || !gus_patch_path->empty()) {
        return false;
    }
    // The first Steam folder, root or library, that holds the BFG Edition's instruments.
    for (const std::string& steam : GD_SteamDirectories()) {
        std::string candidate = PL_JoinIgnoringCase(steam, kBfgInstruments);
        if (M_PathExists(M_PathJoin(candidate, "ACBASS.PAT").c_str())) {
            *gus_patch_path = std::move(candidate);
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& GD_SearchDirectories() {
    BuildSearchDirs();
    return search_dirs;
}

bool GD_SearchDirectoriesBuilt() {
    return search_dirs_built;
}

void GD_ResetSearchDirectoriesForTests() {
    search_dirs.clear();
    search_dirs_built = false;
}
