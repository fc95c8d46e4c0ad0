// A fresh program state for each test: no game chosen, every setting back at its default and
// unbound, the command line "ostrelind-setup", and the user's directories in a temporary tree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "config/controls.h"
#include "gamedata/gd_iwad.h"
#include "setup/su_controller.h"
#include "setup/su_game.h"
#include "setup/su_gameoptions.h"
#include "setup/su_groups.h"
#include "setup/su_launch.h"
#include "setup/su_mainmenu.h"
#include "setup/su_startup.h"
#include "tests/support/screen_harness.h"
#include "tests/support/settings_text.h"
#include "tests/support/test_files.h"
#include "textscreen/textscreen.h"

namespace ost_test {

inline void ResetSetupState(const std::vector<std::string>& args) {
    CFG_ResetStore();
    SU_ResetGameForTests();
    SU_SetGameDirectoryForTests("");
    for (const SuSettingsGroup& group : su_settings_groups) {
        if (group.reset != nullptr) {
            group.reset();
        }
    }
    SU_ResetGameOptions();
    M_SetArgs(args);
    M_RecordProgramDir();
    M_ResetEnvCache();
    GD_ResetSearchDirectoriesForTests();
}

// The user's data, home and temporary directories point into one temporary tree.
struct SetupDirs {
    TempDir data_dir;
    TempDir home_dir;
    TempDir temp_dir;
    TempDir work_dir;
    ScopedEnv data_home{"XDG_DATA_HOME", data_dir.path().c_str()};
    ScopedEnv app_data{"APPDATA", data_dir.path().c_str()};
    ScopedEnv data_dirs{"XDG_DATA_DIRS", (data_dir.path() / "none").c_str()};
    ScopedEnv home{"HOME", home_dir.path().c_str()};
    ScopedEnv temp{"TEMP", temp_dir.path().c_str()};
    ScopedEnv wad_dir{"DOOMWADDIR", nullptr};
    ScopedEnv wad_path{"DOOMWADPATH", nullptr};

    // The program's path as the tests start it. Where the settings lie beside the program, it
    // lies where the preference directory would be, so both systems find the files in one place.
    std::string Program() const {
        if (OST_WINDOWS) {
            std::filesystem::create_directories(data_dir.path() / "ostrelind-doom");
            return (data_dir.path() / "ostrelind-doom" / "ostrelind-setup.exe").string();
        }
        return "/opt/ostrelind/ostrelind-setup";
    }

    // The program under another name, beside Program().
    std::string ProgramNamed(const std::string& name) const {
        return (std::filesystem::path(Program()).parent_path() / name).string();
    }

    // Where CFG_SetConfigDir(nullptr) puts the files.
    std::string ConfigFile(const char* name) const {
        return (data_dir.path() / "ostrelind-doom" / name).string();
    }
};

class SetupFixture : public ::testing::Test, public SetupDirs {
  protected:
    void SetUp() override { ResetSetupState({Program()}); }
    void TearDown() override { ResetSetupState({"ostrelind-setup"}); }
};

// A window's frame as a player sees it in the games of the mask (bit n for su_games[n]), after
// as many Page Downs.
inline constexpr int kDoomGame = SU_DOOM;
inline constexpr int kHereticGame = SU_HERETIC;
inline constexpr int kHexenGame = SU_HEXEN;
inline constexpr int kStrifeGame = SU_STRIFE;
struct WindowFrameCase {
    const char* name;
    int games;
    TsSignalHandler open;
    int page_downs;
    const char* frame;
};

// The same with the real screen open on the dummy driver, keys typed as a player types them and
// the saved files read back; windows are dismissed afterwards.
class SetupScreenFixture : public ScreenTest, public SetupDirs {
  protected:
    void SetUp() override {
        ResetSetupState({Program()});
        ScreenTest::SetUp();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        ResetSetupState({"ostrelind-setup"});
    }

    // Real key presses one at a time, each handled by the desktop on a freshly drawn screen, as
    // a player types them.
    static void Type(const std::vector<SDL_Scancode>& keys) {
        for (SDL_Scancode key : keys) {
            TS_PaintDesktop();
            PushKey(key);
            RunQueue();
        }
    }
    // Lets the desktop handle every queued event.
    static void RunQueue() {
        while (TS_DesktopStep() &&
               SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        }
    }
    // A real left click on the first cell of the text on screen; skip passes over as many rows
    // that show it first.
    static void ClickOn(const char* text, int skip = 0) {
        TS_PaintDesktop();
        for (int row = 0; row < TS_SCREEN_H; ++row) {
            std::string bytes;
            for (int column = 0; column < TS_SCREEN_W; ++column) {
                bytes += static_cast<char>(ost_test::CellChar(column, row));
            }
            const std::size_t at = bytes.find(text);
            if (at != std::string::npos && skip-- == 0) {
                ost_test::PushCellClick(static_cast<int>(at), row);
                RunQueue();
                return;
            }
        }
        ADD_FAILURE() << text << " is not on the screen";
    }
    // The value written for the setting in the saved file, or "(absent)".
    static std::string Saved(const std::string& path, const std::string& name) {
        return WrittenValue(ReadFile(path), name);
    }

    // The game (0 Doom ... 3 Strife) chosen afresh with empty files, or a vanilla file of the
    // given text, as a new program run has it: the message keys, which Strife does not bind,
    // hold none.
    void UseGameAfresh(int game, const char* vanilla_text = nullptr) {
        ResetSetupState({Program()});
        std::filesystem::remove_all(data_dir.path() / "ostrelind-doom");
        if (vanilla_text != nullptr) {
            data_dir.Write(std::string("ostrelind-doom/") + su_games[game].vanilla_file,
                           vanilla_text);
        }
        key_multi_msg = 0;
        std::fill(std::begin(key_multi_msgplayer), std::end(key_multi_msgplayer), 0);
        SU_UseGame(&su_games[game]);
        SU_LoadGameSettings();
    }

    // Opens each case's window for each game of its mask, pages down as often as asked and
    // compares the window's whole frame; every window has the help page given.
    void ExpectWindowFrames(std::span<const WindowFrameCase> cases, const char* help_page) {
        for (const WindowFrameCase& c : cases) {
            for (int game = 0; game < SU_GAME_COUNT; ++game) {
                if ((c.games & (1 << game)) == 0) {
                    continue;
                }
                SCOPED_TRACE(std::string(c.name) + " for " + su_games[game].title);
                UseGameAfresh(game);
                c.open(nullptr, nullptr);
                TsWindow* window = TS_TopWindow();
                for (int i = 0; i < c.page_downs; ++i) {
                    Type({SDL_SCANCODE_PAGEDOWN});
                }
                TS_PaintDesktop();
                EXPECT_EQ(FrameText(window), c.frame);
                const std::string help = TS_WindowHelpAddress(window);
                EXPECT_EQ(help.substr(help.rfind('/') + 1), help_page);
                DismissAllWindows();
            }
        }
    }

    // Setting name to written value for every line of the two saved files that the step
    // changed.
    template <typename Step>
    std::map<std::string, std::string> ChangedSettings(int game, Step step) const {
        const std::string vanilla = ConfigFile(su_games[game].vanilla_file);
        const std::string extended = ConfigFile(su_games[game].extended_file);
        CFG_SaveAll();
        const std::vector<std::string> before = Lines(ReadFile(vanilla) + ReadFile(extended));
        step();
        CFG_SaveAll();
        const std::string after = ReadFile(vanilla) + ReadFile(extended);
        std::map<std::string, std::string> changed;
        for (const std::string& line : Lines(after)) {
            if (std::find(before.begin(), before.end(), line) == before.end()) {
                const std::string name = line.substr(0, line.find(' '));
                changed[name] = WrittenValue(after, name);
            }
        }
        return changed;
    }
};

} // namespace ost_test
