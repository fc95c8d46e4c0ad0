// The main menu as the player sees it, its hidden key sequence, and quitting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/build_config.h"
#include "config/controls.h"
#include "setup/su_game.h"
#include "setup/su_mainmenu.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

using ost_test::FrameText;
using ost_test::PushKey;
using ost_test::ScreenRect;

// Drives the setup program's main menu through painted screen text and pushed keys, and compares
// what a player would see. Open picks a game, loads its settings, opens the menu and paints it;
// Type then feeds scancodes to the top window, and the tests look at the window stack, the screen
// cells and the settings variables. The settings are globals shared by the tests, so a test that
// changes game midway resets the state first. Paths that end the program run inside EXPECT_EXIT,
// in a child process, and are judged by the exit code and by the files left on disk.
class MainMenu : public ost_test::SetupScreenFixture {
  protected:
    // The game has to be chosen before its settings are loaded, and both before the menu opens.
    // The closing paint lets a caller read screen cells at once, as the launch label test does.
    TsWindow* Open(int game) {
        SU_UseGame(&su_games[game]);
        SU_LoadGameSettings();
        SU_OpenMainMenu();
        TS_PaintDesktop();
        return TS_TopWindow();
    }
    // The button row (0 for the first) drawn on the focus bar (grey background); the content
    // begins with the window's separator row.
    static int SelectedRow(TsWindow* window) {
        // The attributes are read from the screen, so it is painted again to show the selection as
        // it stands after the latest keys.
        TS_PaintDesktop();
        for (int row = window->y; row < window->y + window->height; ++row) {
            // The high four bits of a cell's attribute are its background, and 7 is the grey of
            // the bar. Only the first content column is tested, which is enough because the bar
            // covers it.
            if (ost_test::CellAttr(window->x, row) >> 4 == 7) {
                // One is taken off for the separator row at window->y: a bar found at y + 3 is
                // button row 2.
                return row - window->y - 1;
            }
        }
        // No grey row was found; -1 cannot be mistaken for a button row.
        return -1;
    }
};

TEST_F(MainMenu, ElevenRowsWithTheActionsAlongTheBottom) {
    TsWindow* menu = Open(0);
    EXPECT_EQ(FrameText(menu), "┌─────────────────────────────────┐\n"
                               "│            Main Menu            │\n"
                               "├─────────────────────────────────┤\n"
                               "│ Configure Display               │\n"
                               "│ Configure Sound                 │\n"
                               "│ Configure Keyboard              │\n"
                               "│ Configure Mouse                 │\n"
                               "│ Configure Gamepad/Joystick      │\n"
                               "│ Compatibility                   │\n"
                               "│ Save parameters and launch DOOM │\n"
                               "│                                 │\n"
                               "│ Start a Network Game            │\n"
                               "│ Join a Network Game             │\n"
                               "│ Multiplayer Configuration       │\n"
                               "├─────────────────────────────────┤\n"
                               "│ ESC=Quit  F2=Warp  ENTER=Select │\n"
                               "└─────────────────────────────────┘");
    EXPECT_EQ(SelectedRow(menu), 0);
    EXPECT_EQ(TS_WindowHelpAddress(menu), std::string(OST_HELP_SITE) + "setup");
}

TEST_F(MainMenu, LaunchLabelNamesTheGame) {
    // Indexed by the same number as su_games, so the order must match, and a game added there
    // needs a label here or the loop reads past the end.
    const char* labels[] = {"Save parameters and launch DOOM", "Save parameters and launch Heretic",
                            "Save parameters and launch Hexen",
                            "Save parameters and launch STRIFE!"};
    for (int game = 0; game < SU_GAME_COUNT; ++game) {
        // Each game starts from a fresh state, so nothing loaded for the one before can reach the
        // next label.
        ost_test::ResetSetupState({Program()});
        TsWindow* menu = Open(game);
        // The separator is at y and the six Configure and Compatibility rows are at y + 1 to y +
        // 6, which puts the launch button at y + 7.
        const std::string row = ScreenRect(menu->x, menu->y + 7, menu->width, 1);
        // The row comes back padded to the window's width, so the blanks on the right are cut
        // before comparing. A wholly blank row gives npos + 1, which is 0, and so an empty string.
        EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), labels[game]);
        TS_DismissWindow(menu);
    }
}

// Enter has to stay last: the next test drops the final entry to stop one key short of the end.
constexpr SDL_Scancode kSequence[] = {
    SDL_SCANCODE_UP,   SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,   SDL_SCANCODE_DOWN,
    SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_B,    SDL_SCANCODE_A,     SDL_SCANCODE_RETURN,
};

TEST_F(MainMenu, HiddenSequenceActsOnTheWindowThenShowsTheSmiley) {
    TsWindow* menu = Open(1);
    std::vector<SDL_Scancode> keys(std::begin(kSequence), std::end(kSequence) - 1);
    Type(keys);
    // Up at the top row stays there instead of wrapping, so Up, Up, Down, Down goes 0, 0, 1, 2.
    // Wrapping round the menu would not end on row 2.
    EXPECT_EQ(SelectedRow(menu), 2) << "the arrows still moved the selection";
    EXPECT_EQ(TS_TopWindow(), menu);

    Type({SDL_SCANCODE_RETURN});
    TsWindow* box = TS_TopWindow();
    // Row 2 is "Configure Keyboard", so an Enter that was not caught would open that window; the
    // frame compared next tells the two apart.
    ASSERT_NE(box, menu) << "the final Enter opens the message box instead of a button";
    EXPECT_EQ(FrameText(box), "┌───────────┐\n"
                              "│     ☺     │\n"
                              "├───────────┤\n"
                              "│ ESC=Close │\n"
                              "└───────────┘");
    // One key and one sound option stand for the whole set here, showing that the sequence applies
    // the settings as well as opening the box.
    EXPECT_EQ(key_up, 'w');
    EXPECT_EQ(su_sound.snd_dmxoption, "-opl3 -reverse");

    // Typed again, it shows again.
    TS_DismissWindow(box);
    // All eleven keys are needed again, since completing the sequence leaves no partial progress
    // behind.
    Type(std::vector<SDL_Scancode>(std::begin(kSequence), std::end(kSequence)));
    EXPECT_NE(TS_TopWindow(), menu);
}

TEST_F(MainMenu, AWrongKeyStartsTheSequenceOver) {
    TsWindow* menu = Open(0);
    // The hook takes the TSK_ codes a window receives, not SDL scancodes. Calling it directly
    // keeps the menu's own handling of the keys out of the result.
    const int up = TSK_UP, down = TSK_DOWN, left = TSK_LEFT, right = TSK_RIGHT;
    // Up, Up, Up, Down, ...: the third Up breaks the run and does not start a new one.
    for (int key :
         {up, up, up, down, down, left, right, left, right, int('b'), int('a'), int(TSK_ENTER)}) {
        // The third Up arrives where Down is expected and puts the progress back to nothing, so
        // the rest of this run, Enter included, matches nothing and returns 0. A matcher that
        // still counted the last two Ups would reach the end here and return 1.
        EXPECT_EQ(SU_MainMenuKeyHook(menu, key, nullptr), 0);
    }
    for (int key : {up, up, down, down, left, right, left, right, int('b'), int('a')}) {
        EXPECT_EQ(SU_MainMenuKeyHook(menu, key, nullptr), 0);
    }
    // 1 tells the window that the key has been used up; the ten keys before it return 0 and so
    // pass on to the window.
    EXPECT_EQ(SU_MainMenuKeyHook(menu, TSK_ENTER, nullptr), 1);
    // The menu and the message box.
    EXPECT_EQ(TS_WindowCount(), 2);
}

// The values go into the program variables whether or not the game binds them.
TEST_F(MainMenu, HiddenSettingsReachEveryVariable) {
    SU_ApplyHiddenSettings();
    // The values are copied when the array is built, so this has to come after the settings are
    // applied.
    const int keys[] = {key_up,         key_down,    key_strafeleft, key_straferight,
                        key_jump,       key_lookup,  key_lookdown,   key_lookcenter,
                        key_flyup,      key_flydown, key_flycenter,  key_prevweapon,
                        key_nextweapon, key_invleft, key_invright,   key_message_refresh,
                        key_mission,    key_invPop,  key_invKey};
    // Matched with keys by position: both lists hold 19 entries, and a variable added to one needs
    // its value at the same place in the other.
    const int expected[] = {'w',      's',        'a',        'd',     '/', TSK_PGUP, TSK_PGDN,
                            TSK_HOME, TSK_INSERT, TSK_DELETE, TSK_END, ',', '.',      '[',
                            ']',      '\'',       'i',        'o',     'p'};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(keys[i], expected[i]) << i;
    }
    const int players[] = {'g', 'h', 'j', 'k', 'v', 'b', 'n', 'm'};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(key_multi_msgplayer[i], players[i]) << i;
    }
    EXPECT_EQ(mouseb_prevweapon, 4);
    EXPECT_EQ(mouseb_nextweapon, 3);
    EXPECT_EQ(su_sound.snd_musicdevice, 3);
    EXPECT_EQ(joyb_speed, 29);
    EXPECT_EQ(su_compat.vanilla_savegame_limit, 0);
    EXPECT_EQ(su_keyboard.vanilla_keyboard_mapping, 0);
    EXPECT_EQ(su_compat.vanilla_demo_limit, 0);
    EXPECT_EQ(su_display.graphical_startup, 0);
    EXPECT_EQ(su_display.show_endoom, 0);
    EXPECT_EQ(dclick_use, 0);
    EXPECT_EQ(su_mouse.novert, 1);
    EXPECT_EQ(su_display.png_screenshots, 1);
}

TEST_F(MainMenu, EscapeAsksAndEscapeAgainOnlyClosesTheQuestion) {
    TsWindow* menu = Open(0);
    Type({SDL_SCANCODE_ESCAPE});
    TsWindow* question = TS_TopWindow();
    ASSERT_NE(question, menu);
    EXPECT_EQ(FrameText(question), "┌──────────────────────────┐\n"
                                   "│      Exiting setup.      │\n"
                                   "│      Save settings?      │\n"
                                   "│           Yes            │\n"
                                   "│           No             │\n"
                                   "├──────────────────────────┤\n"
                                   "│        ESC=Abort         │\n"
                                   "└──────────────────────────┘");
    // The frame's top line is at y and the two lines of text follow, so "Yes" is on y + 3. Only
    // the background is compared, whatever the text colour.
    EXPECT_EQ(ost_test::CellAttr(question->x + 9, question->y + 3) >> 4, 7) << "Yes is selected";

    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(TS_TopWindow(), menu);
    // The window's close request arrives as Escape and asks in the same way.
    ost_test::PushQuit();
    TS_DesktopStep();
    // The question is open once more, and the program has not ended by itself.
    EXPECT_NE(TS_TopWindow(), menu);
}

// One answer to the exit question: the keys typed once it is open, and whether both settings files
// should exist afterwards.
struct QuitCase {
    const char* label;
    std::vector<SDL_Scancode> keys;
    bool saves;
};

// GoogleTest finds this by argument lookup and prints the label in its messages, where it would
// otherwise dump the struct's bytes.
void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.label;
}

// MainMenu already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Quit : public MainMenu, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(Quit, ExitsWithZeroSavingOnlyWhenAsked) {
    Open(0);
    Type({SDL_SCANCODE_ESCAPE});
    // The keys are typed in a child process, because the answer ends the program. The empty
    // pattern accepts whatever the child writes to stderr.
    EXPECT_EXIT(Type(GetParam().keys), ::testing::ExitedWithCode(0), "");
    // The child's files outlive it, so the parent can look for them. The "No" case relies on
    // neither file being there beforehand.
    EXPECT_EQ(std::filesystem::exists(ConfigFile("default.cfg")), GetParam().saves);
    EXPECT_EQ(std::filesystem::exists(ConfigFile("ostrelind-doom.cfg")), GetParam().saves);
}

// A save that fails keeps the program, and the question, on screen: the player sees why in an
// "Error" box, and can still quit without saving.
TEST_F(MainMenu, AFailedSaveShowsAnErrorAndKeepsTheQuestion) {
    TsWindow* menu = Open(0);
    // A directory in the file's place cannot be written over, whoever runs the test.
    const std::string path = ConfigFile("default.cfg");
    std::filesystem::create_directory(path);
    Type({SDL_SCANCODE_ESCAPE});
    TsWindow* question = TS_TopWindow();
    // Capturing has to begin before the Enter that tries to save, as the message goes to stderr as
    // well as into the box.
    testing::internal::CaptureStderr();
    Type({SDL_SCANCODE_RETURN});
    // The ending is the system's own text for opening a directory for writing.
    const std::string line = "Failed to save settings to " + path + ": Is a directory";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + "\n");
    TsWindow* box = TS_TopWindow();
    ASSERT_NE(box, question);
    ASSERT_TRUE(box->title.has_value());
    EXPECT_EQ(*box->title, "Error");
    TS_PaintDesktop();
    const std::string frame = FrameText(box);
    // The text's rows, between the title's separator and the action row's.
    std::vector<std::string> rows;
    std::istringstream frame_rows(frame);
    int separators = 0;
    for (std::string row; std::getline(frame_rows, row);) {
        if (row.starts_with("├")) {
            ++separators;
        } else if (separators == 1) {
            // The frame character takes three bytes in UTF-8, so with its blank the prefix is four
            // bytes, not two.
            row = row.substr(std::string("│ ").size());
            // The set is searched byte by byte, so it strips the blanks and the three bytes of the
            // right-hand frame character together.
            row.erase(row.find_last_not_of(" │") + 1);
            rows.push_back(row);
        }
    }
    // Broken at blanks to fit the screen; the path starts a row of its own where the whole line
    // would not fit.
    std::string joined;
    for (const std::string& row : rows) {
        // size() counts bytes, which equals columns as long as the path is plain ASCII.
        EXPECT_LE(row.size(), 74u) << frame;
        joined += (joined.empty() ? "" : " ") + row;
    }
    // Joining the rows with single blanks must give back the whole message, so wrapping has
    // neither lost nor split a word.
    EXPECT_EQ(joined, line) << frame;
    ASSERT_FALSE(rows.empty());
    // The words around the path take 43 characters, so a path of 31 gives 74 and stays on one row,
    // while one of 32 gives 75 and breaks before the path. Comparing two bools covers both cases,
    // as the length depends on where the test directory is.
    EXPECT_EQ(rows[0] == "Failed to save settings to", line.size() > 74) << frame;
    EXPECT_EQ(rows.size() > 1 && rows[1].starts_with(path), line.size() > 74) << frame;
    EXPECT_TRUE(std::filesystem::exists(ConfigFile("ostrelind-doom.cfg")))
        << "the other file is saved all the same";

    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(TS_TopWindow(), question);
    // In the child, Down moves from "Yes" to "No" and Enter quits with 0 despite the earlier
    // failure.
    EXPECT_EXIT(Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_NE(menu, question);
}

// The label becomes the end of the test's name, so labels must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, Quit,
    ::testing::Values(QuitCase{"EnterSaves", {SDL_SCANCODE_RETURN}, true},
                      QuitCase{"NoDoesNotSave", {SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}, false}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
