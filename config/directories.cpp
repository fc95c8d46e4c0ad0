/*
 * Chooses the directory for settings and derives from it where saved games go; music packs get a
 * place of their own under the preference directory. CFG_SetConfigDir comes first, as CFG_LoadAll
 * and CFG_MakeSaveDir read the directory it stores. File names are appended to that directory
 * without a separator, so the stored text has to end in one.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "common/build_config.h"
#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "config/store.h"

namespace {

// One preference directory for all four games.
constexpr const char kPrefApplication[] = "ostrelind-doom";

std::string g_config_dir;
// Set only when no preference directory was found. CFG_LoadAll takes it as the reason to refuse
// saving.
std::string g_config_dir_problem;

std::optional<std::string> PreferenceDirectory(std::string* problem = nullptr) {
    return PL_PreferenceDirectory(kPrefApplication, problem);
}

std::string ReadmeText() {
    return M_StringJoin("Extract music packs into this directory in .flac or .ogg format;\n"
                        "they will be automatically loaded based on filename to replace the\n"
                        "in-game music with high quality versions.\n"
                        "\n"
                        "For more information check here:\n"
                        "\n"
                        "  <",
                        OST_MUSIC_PACK_DOC, ">\n\n");
}

} // namespace

// On Linux the program's own directory is not writable once installed, so settings live in the
// user's preference directory, and nowhere else: without one the defaults are used and saving
// fails, naming the cause. On Windows they lie beside the program.
void CFG_SetConfigDir(const char* directory) {
    // A reason left by an earlier call would otherwise outlive a directory that is now found.
    g_config_dir_problem.clear();
    if (directory != nullptr) {
        g_config_dir = directory;
    } else if (PL_SettingsBesideProgram()) {
        g_config_dir = M_ProgramDir();
    } else {
        std::string problem;
        // A problem can come with or without a directory. Without one it is stored and the files
        // are neither read nor written; with one it is only printed, so loading still goes ahead
        // and a save is still tried.
        g_config_dir = PreferenceDirectory(&problem).value_or(std::string());
        if (g_config_dir.empty()) {
            g_config_dir_problem = problem;
            std::fprintf(stderr, "Settings cannot be kept: %s. The defaults are used.\n",
                         problem.c_str());
        } else if (!problem.empty()) {
            std::fprintf(stderr, "Settings cannot be saved: %s\n", problem.c_str());
        }
    }
    if (g_config_dir.empty()) {
        return;
    }
    if (g_config_dir != M_ProgramDir()) {
        std::printf("Using %s for configuration and saves\n", g_config_dir.c_str());
    }
    M_CreateDir(g_config_dir.c_str());
}

const std::string& CFG_ConfigDir() {
    return g_config_dir;
}

const std::string& CFG_ConfigDirProblem() {
    return g_config_dir_problem;
}

// An empty result means that no separate save directory was made. Otherwise "doom.wad" gives
// "savegames/doom.wad/" under the configuration directory, which keeps the saves of each game file
// apart.
std::string CFG_MakeSaveDir(const char* iwad_name) {
    if (int i = M_FindArgWithValues("-savedir", 1); i != 0) {
        const char* directory = M_Arg(i + 1);
        if (!M_PathExists(directory)) {
            M_CreateDir(directory);
        }
        std::string result = M_StringJoin(directory, OST_DIR_SEPARATOR_S);
        std::printf("Save directory changed to %s.\n", result.c_str());
        return result;
    }
    // Tested before the comparison below, so the configuration directory itself is returned, with
    // no subdirectory for the game.
    if (M_HasArg("-cdrom")) {
        return g_config_dir;
    }
    if (g_config_dir.empty() || g_config_dir == M_ProgramDir()) {
        return {};
    }
    std::string savegames = M_StringJoin(g_config_dir, "savegames");
    // Parent first, then the game's own directory inside it.
    M_CreateDir(savegames.c_str());
    std::string result =
        M_StringJoin(savegames, OST_DIR_SEPARATOR_S, iwad_name, OST_DIR_SEPARATOR_S);
    M_CreateDir(result.c_str());
    return result;
}

// Belongs after CFG_LoadAll, so that a path from the user's file is seen and left alone.
void M_SetMusicPackDir() {
    const std::string* current = CFG_GetStringValue("music_pack_path");
    if (current != nullptr && !current->empty()) {
        return;
    }
    // Asked for afresh instead of using g_config_dir, which may be the program's directory or one
    // the caller gave.
    std::optional<std::string> pref = PreferenceDirectory();
    if (!pref) {
        std::printf("M_SetMusicPackDir: SDL_GetPrefPath failed, music pack directory not set\n");
        return;
    }
    std::string directory = M_StringJoin(*pref, "music-packs");
    M_CreateDir(pref->c_str());
    M_CreateDir(directory.c_str());
    // Does nothing when the setting is not bound; the directory and its README are made all the
    // same.
    CFG_SetFromText("music_pack_path", directory.c_str());
    // Rewritten each time, through a temporary file so an interrupted write leaves no torn README.
    std::string readme = M_PathJoin(directory, "README.txt");
    M_ReplaceFile(readme.c_str(), ReadmeText());
}

void CFG_ResetDirectories() {
    g_config_dir.clear();
    g_config_dir_problem.clear();
}
