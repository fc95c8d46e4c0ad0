// The program run in a real terminal (a tmux pane) with "-terminal": it reads as the SDL screen
// shows the same state, keeps the focus under the terminal's cursor, follows the mouse and the
// terminal's size, and gives the terminal back however it ends or lends it to a game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/setup/su_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/stand_in_game.h"
#include "tests/support/tmux_pane.h"

namespace {

using ost_test::TmuxPane;

std::string Trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The SDL screen's rows, as a terminal shows them: trailing blanks dropped.
std::vector<std::string> SdlRows() {
    TS_PaintDesktop();
    std::vector<std::string> rows;
    for (const std::string& row : ost_test::ScreenLines()) {
        rows.push_back(Trimmed(row));
    }
    return rows;
}

// The pane's rows of the 80 x 25 screen drawn at left, top.
std::vector<std::string> PaneRows(TmuxPane& pane, int left = 0, int top = 0) {
    std::vector<std::string> lines = pane.Lines();
    std::vector<std::string> rows;
    for (int row = top; row < top + TS_SCREEN_H; ++row) {
        const std::string line = row < static_cast<int>(lines.size()) ? lines[row] : "";
        // The left margin is blanks; a row's characters are counted in code points.
        std::size_t start = 0;
        for (int skipped = 0; skipped < left && start < line.size(); ++skipped) {
            start += line[start] == ' ' ? 1 : 0;
        }
        rows.push_back(Trimmed(line.substr(start)));
    }
    return rows;
}

class Terminal : public ost_test::SetupScreenFixture {
  protected:
    void SetUp() override {
        SetupScreenFixture::SetUp();
        if (std::system("command -v tmux >/dev/null") != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }

    // The program with "-terminal" in a pane of that size, at its main menu.
    std::unique_ptr<TmuxPane> Start(int width = 80, int height = 25,
                                    const std::vector<std::string>& env = {},
                                    const std::string& program = ost_test::ProgramPath()) {
        std::vector<std::string> pane_env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
        pane_env.insert(pane_env.end(), env.begin(), env.end());
        auto pane = std::make_unique<TmuxPane>(
            std::vector<std::string>{program, "-game", "doom", "-terminal"}, width, height,
            pane_env);
        EXPECT_TRUE(pane->started());
        EXPECT_TRUE(pane->WaitForText("Main Menu")) << pane->JoinedText();
        return pane;
    }

    // The same main menu on the SDL screen, in this process.
    static void OpenMainMenu() {
        SU_UseGame(&su_games[0]);
        SU_ApplyDesktopTitle();
        SU_LoadGameSettings();
        SU_OpenMainMenu();
    }

    static void ExpectCursorOnFocus(TmuxPane& pane, int left = 0, int top = 0) {
        TS_PaintDesktop();
        int column;
        int row;
        TS_FocusCell(&column, &row);
        ASSERT_GE(column, 0);
        int pane_column;
        int pane_row;
        pane.Cursor(&pane_column, &pane_row);
        EXPECT_EQ(pane_column, column + left);
        EXPECT_EQ(pane_row, row + top);
    }

    // Waits until the pane shows the SDL screen's rows.
    static void ExpectSameRows(TmuxPane& pane, int left = 0, int top = 0) {
        const std::vector<std::string> sdl = SdlRows();
        pane.WaitFor([&] { return PaneRows(pane, left, top) == sdl; }, 5);
        EXPECT_EQ(PaneRows(pane, left, top), sdl) << pane.JoinedText();
    }
};

TEST_F(Terminal, MainMenuAndASettingsWindowReadAsTheSdlScreenWithTheCursorOnTheFocus) {
    std::unique_ptr<TmuxPane> pane = Start();
    OpenMainMenu();
    ExpectSameRows(*pane);
    ExpectCursorOnFocus(*pane);
    EXPECT_EQ(pane->Title(), "Ostrelind Doom Setup ver 3.1.0");

    pane->SendKeys({"Down", "Enter"});
    Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    ASSERT_EQ(TS_TopWindow()->title, "Sound configuration");
    ExpectSameRows(*pane);
    ExpectCursorOnFocus(*pane);

    pane->SendKeys({"Down", "Down"});
    Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN});
    ExpectSameRows(*pane);
    ExpectCursorOnFocus(*pane);
}

// The cursor of an input box being edited stands on its edit position.
TEST_F(Terminal, CursorStandsOnTheEditPositionOfAnInputBox) {
    std::unique_ptr<TmuxPane> pane = Start();
    OpenMainMenu();
    // Multiplayer Configuration, then its player name box.
    const std::vector<std::string> keys = {"Up", "Enter", "Enter", "x"};
    pane->SendKeys(keys);
    Type({SDL_SCANCODE_UP, SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN});
    ost_test::PushTypedText("x");
    RunQueue();
    ExpectSameRows(*pane);
    ExpectCursorOnFocus(*pane);
}

TEST_F(Terminal, ALargerTerminalShowsTheScreenCentredAndASmallerOneSaysWhatItNeeds) {
    std::unique_ptr<TmuxPane> pane = Start(100, 30);
    OpenMainMenu();
    ExpectSameRows(*pane, 10, 2);
    ExpectCursorOnFocus(*pane, 10, 2);

    pane->Resize(60, 20);
    EXPECT_TRUE(pane->WaitForText("This needs a terminal of 80 x 25; this one is 60 x 20."))
        << pane->JoinedText();
    // Keys typed meanwhile still count.
    pane->SendKeys({"Down"});
    Type({SDL_SCANCODE_DOWN});
    pane->Resize(80, 25);
    ExpectSameRows(*pane);
    ExpectCursorOnFocus(*pane);
}

TEST_F(Terminal, AClickChoosesAndTheWheelMovesTheSelection) {
    std::unique_ptr<TmuxPane> pane = Start();
    OpenMainMenu();
    TS_PaintDesktop();
    const std::vector<std::string> rows = SdlRows();
    int row = 0;
    while (row < TS_SCREEN_H && rows[row].find("Configure Sound") == std::string::npos) {
        ++row;
    }
    ASSERT_LT(row, TS_SCREEN_H);
    pane->SendMouse(0, 30, row);
    EXPECT_TRUE(pane->WaitForText("Sound configuration")) << pane->JoinedText();
    Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});

    // The wheel scrolls through the choices as the SDL screen's does.
    pane->SendMouse(65, 30, 10);
    pane->SendMouse(65, 30, 10);
    ost_test::PushMouseMotion(ost_test::CellCentre(30, 10).x, ost_test::CellCentre(30, 10).y);
    ost_test::PushWheel(0, -1);
    ost_test::PushWheel(0, -1);
    RunQueue();
    ExpectSameRows(*pane);
}

struct Restored {
    std::string alternate;
    std::string mouse;
    std::string cursor;
};

Restored TerminalModes(TmuxPane& pane) {
    return {pane.Format("#{alternate_on}"), pane.Format("#{mouse_any_flag}"),
            pane.Format("#{cursor_flag}")};
}

// ended: tmux itself hides the cursor of a pane whose program ended.
void ExpectRestored(TmuxPane& pane, bool ended = false) {
    const Restored modes = TerminalModes(pane);
    EXPECT_EQ(modes.alternate, "0") << "the program's screen is still up";
    EXPECT_EQ(modes.mouse, "0") << "mouse reports are still on";
    if (!ended) {
        EXPECT_EQ(modes.cursor, "1") << "the cursor is still hidden";
    }
}

TEST_F(Terminal, CtrlCAndTheEndingSignalsGiveTheTerminalBack) {
    struct Case {
        const char* label;
        int signal_number;
    };
    for (const Case& c : {Case{"Ctrl+C", 0}, Case{"SIGTERM", SIGTERM}, Case{"SIGHUP", SIGHUP}}) {
        std::unique_ptr<TmuxPane> pane = Start();
        EXPECT_EQ(TerminalModes(*pane).alternate, "1") << c.label;
        if (c.signal_number == 0) {
            pane->SendKeys({"C-c"});
        } else {
            const std::string pid = pane->Format("#{pane_pid}");
            ASSERT_EQ(kill(std::stoi(pid), c.signal_number), 0) << c.label;
        }
        ASSERT_TRUE(pane->WaitFor([&] { return pane->Dead(); })) << c.label;
        ExpectRestored(*pane, true);
    }
}

// A game tried from a settings window gets the terminal to itself and the screen comes back
// after; a launch gives the terminal to the game for good.
TEST_F(Terminal, TestAndLaunchGiveTheTerminalToTheGame) {
    ost_test::StandInGame stand_in("ostrelind-doom");
    const std::filesystem::path program = stand_in.bin.path() / "ostrelind-setup";
    std::filesystem::copy_file(ost_test::ProgramPath(), program);
    std::unique_ptr<TmuxPane> pane = Start(
        80, 25, {"OST_STAND_IN_RECORD=" + stand_in.record, "OST_STAND_IN_PROMPT=game running"},
        program.string());

    // Configure Keyboard, then its Test action.
    pane->SendKeys({"Down", "Down", "Enter"});
    ASSERT_TRUE(pane->WaitForText("Keyboard configuration")) << pane->JoinedText();
    pane->SendKeys({"t"});
    ASSERT_TRUE(pane->WaitForText("game running")) << pane->JoinedText();
    ExpectRestored(*pane);
    EXPECT_EQ(pane->JoinedText().find("Keyboard configuration"), std::string::npos);
    pane->SendKeys({"Enter"});
    ASSERT_TRUE(pane->WaitForText("Keyboard configuration")) << pane->JoinedText();
    EXPECT_EQ(TerminalModes(*pane).alternate, "1");
    EXPECT_EQ(stand_in.Recorded("line").front(), "-testcontrols");

    // The screen answers keys again; then the launch.
    pane->SendKeys({"Escape"});
    ASSERT_TRUE(pane->WaitFor(
        [&] { return pane->JoinedText().find("Keyboard configuration") == std::string::npos; }));
    pane->SendKeys({"Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(pane->WaitForText("game running")) << pane->JoinedText();
    ExpectRestored(*pane);
    pane->SendKeys({"Enter"});
    ASSERT_TRUE(pane->WaitFor([&] { return pane->Dead(); }));
    ExpectRestored(*pane, true);
    // The option that chose the terminal is the program's own.
    const std::vector<std::string> lines = stand_in.ResponseLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "-terminal"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "-game"), 1);
}

TEST_F(Terminal, KeyCapturePromptSaysWhichKeysThisTerminalCannotReport) {
    std::unique_ptr<TmuxPane> pane = Start();
    pane->SendKeys({"Down", "Down", "Enter"});
    ASSERT_TRUE(pane->WaitForText("Keyboard configuration"));
    pane->SendKeys({"Enter"});
    EXPECT_TRUE(pane->WaitForText("This terminal cannot report Shift, Ctrl or Alt alone."))
        << pane->JoinedText();
    // Every other key is taken.
    pane->SendKeys({"Home"});
    EXPECT_TRUE(pane->WaitForText("Move Forward   HOME")) << pane->JoinedText();
}

// The environment variable chooses the terminal too; without a terminal to draw in, it fails
// as a screen that cannot open does.
TEST_F(Terminal, TheEnvironmentChoosesItAndAProgramWithoutATerminalCannotOpenIt) {
    auto pane = std::make_unique<TmuxPane>(
        std::vector<std::string>{ost_test::ProgramPath(), "-game", "doom"}, 80, 25,
        std::vector<std::string>{"LANG=C.UTF-8", "TEXTSCREEN_BACKEND=terminal"});
    EXPECT_TRUE(pane->WaitForText("Main Menu")) << pane->JoinedText();

    ost_test::ChildOptions options;
    options.timeout_seconds = 10;
    const ost_test::ChildResult result =
        ost_test::RunChild({ost_test::ProgramPath(), "-game", "doom", "-terminal"}, options);
    EXPECT_EQ(result.status, 255);
    EXPECT_TRUE(result.err.ends_with("Failed to initialize GUI\n")) << result.err;
}

// A window that cannot open, where the program runs in a terminal, names the option.
TEST_F(Terminal, FailedWindowInATerminalNamesTheOption) {
    auto pane = std::make_unique<TmuxPane>(
        std::vector<std::string>{ost_test::ProgramPath(), "-game", "doom"}, 80, 25,
        std::vector<std::string>{"LANG=C.UTF-8", "SDL_VIDEODRIVER=no-such"});
    ASSERT_TRUE(pane->WaitFor([&] { return pane->Dead(); })) << pane->JoinedText();
    EXPECT_NE(pane->JoinedText().find("Failed to initialize GUI\n"
                                      "\"-terminal\" would run it in this terminal."),
              std::string::npos)
        << pane->JoinedText();
}

} // namespace
