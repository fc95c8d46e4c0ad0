// The multiplayer windows' fixture: IWAD files where the search looks, the top window's text,
// and a launch run to its end in a child with the stand-in game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "setup/su_game.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/screen_harness.h"
#include "tests/support/stand_in_game.h"
#include "tests/support/test_files.h"

namespace ost_test {

enum Game { DOOM = 0, HERETIC = 1, HEXEN = 2, STRIFE = 3 };

class NetWindows : public SetupScreenFixture {
  protected:
    // Empty IWAD files where the search looks, then the game chosen and its settings loaded.
    void UseGame(int game, const std::vector<const char*>& iwads) {
        for (const char* iwad : iwads) {
            wads.Write(iwad, "");
        }
        SU_UseGame(&su_games[game]);
        SU_LoadGameSettings();
    }
    static std::string Frame() {
        TS_PaintDesktop();
        return FrameText(TS_TopWindow());
    }
    // The words inside the top window's frame, between its title and its action row.
    static std::vector<std::vector<std::string>> ContentWords() {
        std::vector<std::vector<std::string>> rows;
        std::istringstream frame(Frame());
        std::string line;
        int separators = 0;
        while (std::getline(frame, line)) {
            if (line.rfind("├", 0) == 0) {
                ++separators;
                continue;
            }
            if (separators != 1) {
                continue;
            }
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string word; words >> word;) {
                if (word != "│") {
                    row.push_back(word);
                }
            }
            rows.push_back(row);
        }
        return rows;
    }
    static bool OnScreen(const std::string& text) {
        TS_PaintDesktop();
        return ScreenRect(0, 0, TS_SCREEN_W, TS_SCREEN_H).find(text) != std::string::npos;
    }

    // Runs the launch, which must end the program with 0, with the stand-in game under the
    // game's name: the lines it got, after checking that both files were saved before it ran
    // and that the response file's directory is gone.
    template <typename Launch>
    std::vector<std::string> LaunchedLines(int game, Launch launch) {
        StandInGame stand_in(su_games[game].program_stem);
        const std::string vanilla = ConfigFile(su_games[game].vanilla_file);
        const std::string extended = ConfigFile(su_games[game].extended_file);
        ScopedEnv watch("OST_STAND_IN_WATCH",
                        (vanilla + OST_PATH_LIST_SEPARATOR + extended).c_str());
        ScopedEnv status("OST_STAND_IN_STATUS", "4");
        EXPECT_EXIT(launch(), ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(stand_in.Recorded("exists"), (std::vector<std::string>{vanilla, extended}));
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::path(stand_in.ResponsePath()).parent_path()));
        return stand_in.ResponseLines();
    }

    TempDir wads;
    ScopedEnv wad_dir{"DOOMWADDIR", wads.path().c_str()};
};

} // namespace ost_test
