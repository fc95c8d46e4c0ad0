// The mouse windows: their text for each game, the rule that one button serves one action,
// the spin controls' ranges, and buttons captured through the windows and saved.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/controls.h"
#include "setup/su_game.h"
#include "setup/su_mouse.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

using MouseWindows = ost_test::SetupScreenFixture;

using ost_test::kDoomGame;
using ost_test::kHereticGame;
using ost_test::kHexenGame;
using ost_test::kStrifeGame;

// The extra window has four rows for Doom, six for Heretic (the last holding only "Use
// artifact") and Hexen, five for Strife (the last holding only "Jump").
const ost_test::WindowFrameCase kFrames[] = {
    {"Mouse", kDoomGame | kHereticGame | kHexenGame | kStrifeGame, SU_MouseWindow, 0,
     "┌────────────────────────────────────┐\n"
     "│        Mouse configuration         │\n"
     "├────────────────────────────────────┤\n"
     "│ (•) Enable mouse                   │\n"
     "│ (•) Allow vertical mouse movement  │\n"
     "│ (•) Grab mouse in windowed mode    │\n"
     "│ (•) Double click acts as \"use\"     │\n"
     "├─ Mouse motion ─────────────────────┤\n"
     "│ Speed                   ←      5 → │\n"
     "│ Acceleration            ←    2.0 → │\n"
     "│ Acceleration threshold  ←     10 → │\n"
     "├─ Buttons ──────────────────────────┤\n"
     "│ Fire/Attack             LEFT       │\n"
     "│ Use                     (none)     │\n"
     "│ More controls...                   │\n"
     "├────────────────────────────────────┤\n"
     "│ ESC=Close   T=Test    ENTER=Select │\n"
     "└────────────────────────────────────┘"},
    {"ExtraDoom", kDoomGame, SU_ExtraMouseButtonsWindow, 0,
     "┌───────────────────────────────────────────────────────┐\n"
     "│               Additional mouse buttons                │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ Move forward    MID        Strafe left     (none)     │\n"
     "│ Move backward   (none)     Strafe right    (none)     │\n"
     "│ Previous weapon (none)     Strafe on       RIGHT      │\n"
     "│ Next weapon     (none)     Run             WHEEL UP   │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ ESC=Close                                ENTER=Select │\n"
     "└───────────────────────────────────────────────────────┘"},
    {"ExtraHeretic", kHereticGame, SU_ExtraMouseButtonsWindow, 0,
     "┌───────────────────────────────────────────────────────┐\n"
     "│               Additional mouse buttons                │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ Move forward    MID        Strafe left     (none)     │\n"
     "│ Move backward   (none)     Strafe right    (none)     │\n"
     "│ Previous weapon (none)     Strafe on       RIGHT      │\n"
     "│ Next weapon     (none)     Run             WHEEL UP   │\n"
     "│ Inventory left  (none)     Inventory right (none)     │\n"
     "│ Use artifact    (none)                                │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ ESC=Close                                ENTER=Select │\n"
     "└───────────────────────────────────────────────────────┘"},
    {"ExtraHexen", kHexenGame, SU_ExtraMouseButtonsWindow, 0,
     "┌───────────────────────────────────────────────────────┐\n"
     "│               Additional mouse buttons                │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ Move forward    MID        Strafe left     (none)     │\n"
     "│ Move backward   (none)     Strafe right    (none)     │\n"
     "│ Previous weapon (none)     Strafe on       RIGHT      │\n"
     "│ Next weapon     (none)     Run             WHEEL UP   │\n"
     "│ Inventory left  (none)     Inventory right (none)     │\n"
     "│ Use artifact    (none)     Jump            (none)     │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ ESC=Close                                ENTER=Select │\n"
     "└───────────────────────────────────────────────────────┘"},
    {"ExtraStrife", kStrifeGame, SU_ExtraMouseButtonsWindow, 0,
     "┌───────────────────────────────────────────────────────┐\n"
     "│               Additional mouse buttons                │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ Move forward    MID        Strafe left     (none)     │\n"
     "│ Move backward   (none)     Strafe right    (none)     │\n"
     "│ Previous weapon (none)     Strafe on       RIGHT      │\n"
     "│ Next weapon     (none)     Run             WHEEL UP   │\n"
     "│ Jump            (none)                                │\n"
     "├───────────────────────────────────────────────────────┤\n"
     "│ ESC=Close                                ENTER=Select │\n"
     "└───────────────────────────────────────────────────────┘"},
};

// The game mask in each entry says where its frame applies: one frame of the main window serves
// all four games, while the extra window needs one for each.
TEST_F(MouseWindows, ShowEachGamesButtons) {
    ExpectWindowFrames(kFrames, "setup-mouse");
}

// A button number may be held by one action at a time. Each case writes a number into one
// variable, lets the resolver clear the other holders to -1, and compares the full set of settings
// that changed.
TEST_F(MouseWindows, AButtonGivenToAnActionLeavesEveryOther) {
    struct ConflictCase {
        const char* name;
        // Index into su_games: 0 is Doom, 1 Heretic, 2 Hexen.
        int game;
        // Held before the change, then the change itself.
        std::vector<std::pair<int*, int>> before;
        int* variable;
        int button;
        // Setting names and their new values as text. The comparison is exact, so a setting
        // cleared by mistake fails the case just as a missing one does.
        std::map<std::string, std::string> changed;
    };
    // The cases build on the default buttons: Fire holds 0 (left), Strafe on 1 (right), Move
    // forward 2 (middle) and Run 3 (wheel up), with -1 for none. In the turn-left case Move
    // forward already holds 2, so writing 2 again is no change and only mouseb_turnleft is listed.
    const ConflictCase cases[] = {
        {"Fire/Attack given Strafe on's button",
         0,
         {},
         &mouseb_fire,
         1,
         {{"mouseb_fire", "1"}, {"mouseb_strafe", "-1"}}},
        // No window shows the turn buttons, yet they give way too.
        {"Move forward given the turn-left button",
         0,
         {{&mouseb_turnleft, 2}},
         &mouseb_forward,
         2,
         {{"mouseb_turnleft", "-1"}}},
        {"Use given Run's wheel",
         0,
         {},
         &mouseb_use,
         3,
         {{"mouseb_use", "3"}, {"mouseb_speed", "-1"}}},
        {"Hexen's jump given the left button",
         2,
         {},
         &mouseb_jump,
         0,
         {{"mouseb_jump", "0"}, {"mouseb_fire", "-1"}}},
        {"Heretic's inventory left given the middle button",
         1,
         {},
         &mouseb_invleft,
         2,
         {{"mouseb_invleft", "2"}, {"mouseb_forward", "-1"}}},
        {"a button nobody holds", 0, {}, &mouseb_backward, 7, {{"mouseb_backward", "7"}}},
        // Most buttons hold none already; clearing takes nothing from them or anyone.
        {"cleared entries clear nothing", 0, {}, &mouseb_fire, -1, {{"mouseb_fire", "-1"}}},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the defaults, so a button moved by one case cannot upset the
        // next.
        UseGameAfresh(c.game);
        // Set after the reset, which would otherwise undo them, and outside the measured change,
        // so that they count as the starting state. The turn-left case needs this: its -1 is a
        // change only when measured from the 2 set here.
        for (const auto& [variable, value] : c.before) {
            *variable = value;
        }
        EXPECT_EQ(ChangedSettings(c.game,
                                  [&] {
                                      *c.variable = c.button;
                                      // The new number is written first and the resolver is then
                                      // given the variable's address: the address says which
                                      // holder keeps the button, and the value there says which
                                      // number the others must give up.
                                      SU_ResolveButtonConflict(nullptr, c.variable);
                                  }),
                  c.changed);
    }
}

// Takes the same rule through the window: a click on the field opens a prompt, and the next mouse
// button pressed becomes the setting.
TEST_F(MouseWindows, ClickedFieldTakesTheNextButtonFromItsHolder) {
    UseGameAfresh(0);
    SU_MouseWindow(nullptr, nullptr);
    // Fire holds button 0 by default, so its field is the one reading LEFT in this window.
    ClickOn("LEFT");
    // The prompt has no title, which tells it from the mouse window beneath. Without it the button
    // pushed below would go to the wrong window, so the test stops here.
    ASSERT_EQ(TS_TopWindow()->title, std::nullopt);
    // The check below reads screen cells, which show the prompt only after a paint.
    TS_PaintDesktop();
    EXPECT_NE(ost_test::ScreenRect(0, 0, 80, 25).find("Press the new mouse button..."),
              std::string::npos);
    // SDL numbers the right button 3 while the settings call it 1, so this also covers the
    // translation between the two.
    ost_test::PushMouseButton(SDL_BUTTON_RIGHT);
    RunQueue();
    // The button press closes the prompt by itself, leaving the mouse window on top again.
    EXPECT_EQ(TS_TopWindow()->title, "Mouse configuration");
    EXPECT_EQ(mouseb_fire, 1);
    // Strafe on held button 1 by default and loses it, although its field is in the extra window,
    // which is not open.
    EXPECT_EQ(mouseb_strafe, -1);
    TS_PaintDesktop();
    // The field has to show the new name as well as store it; the blanks after RIGHT are the
    // field's padding.
    EXPECT_NE(ost_test::FrameText(TS_TopWindow()).find("│ Fire/Attack             RIGHT      │"),
              std::string::npos);
}

// Starts each control at a limit, presses the arrow that leads outward, and expects the saved
// value to be unchanged.
TEST_F(MouseWindows, SpinControlsKeepTheirRanges) {
    struct RangeCase {
        const char* name;
        // Separators are not counted, as the selection skips them: the four checkboxes are 0 to 3,
        // so Speed is 4, Acceleration 5 and the threshold 6.
        int down; // rows below "Enable mouse"
        SDL_Scancode key;
        const char* setting;
        const char* start;
        // Text as the file holds it, which can differ from the text set: an acceleration given as
        // "5.0" is written back as "5.000000".
        const char* saved;
    } const cases[] = {
        {"speed at its top", 4, SDL_SCANCODE_RIGHT, "mouse_sensitivity", "256", "256"},
        {"speed at its bottom", 4, SDL_SCANCODE_LEFT, "mouse_sensitivity", "1", "1"},
        {"speed inside", 4, SDL_SCANCODE_RIGHT, "mouse_sensitivity", "5", "6"},
        {"acceleration at its top", 5, SDL_SCANCODE_RIGHT, "mouse_acceleration", "5.0", "5.000000"},
        {"acceleration at its bottom", 5, SDL_SCANCODE_LEFT, "mouse_acceleration", "1.0",
         "1.000000"},
        {"threshold at its top", 6, SDL_SCANCODE_RIGHT, "mouse_threshold", "32", "32"},
        {"threshold at its bottom", 6, SDL_SCANCODE_LEFT, "mouse_threshold", "0", "0"},
    };
    // The "speed inside" case going from 5 to 6 shows that the arrow does reach the control.
    // Without it, a key press that did nothing would pass all the other cases.
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseGameAfresh(0);
        // Set before the window opens, so that the control starts from this value; a setting name
        // or text that is refused stops the test here.
        ASSERT_TRUE(CFG_SetFromText(c.setting, c.start));
        SU_MouseWindow(nullptr, nullptr);
        // The window opens on "Enable mouse", so a count of 4 means four Downs and lands on Speed.
        Type(std::vector<SDL_Scancode>(c.down, SDL_SCANCODE_DOWN));
        Type({c.key});
        Type({SDL_SCANCODE_ESCAPE});
        CFG_SaveAll();
        // The speed is kept in default.cfg, the acceleration and threshold in the game's extended
        // file, so the value has to be looked for in the right one.
        const bool vanilla = std::string(c.setting) == "mouse_sensitivity";
        // Read back from disk, so the check covers the value's way into the file as well as the
        // control.
        EXPECT_EQ(Saved(ConfigFile(vanilla ? "default.cfg" : "ostrelind-doom.cfg"), c.setting),
                  c.saved);
    }
}

} // namespace
