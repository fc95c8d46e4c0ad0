// The gamepad windows as a player sees them for each game and kind of controller, and choosing
// the controller by pressing one of its buttons, with real SDL virtual joysticks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "common/build_config.h"
#include "config/controls.h"
#include "setup/su_controller.h"
#include "setup/su_gamepad.h"
#include "setup/su_mainmenu.h"
#include "setup/su_startup.h"
#include "tests/setup/su_pad_fixture.h"

namespace {

using ost_test::VirtualPad;

// A plain joystick that the program has no layout for. Picking it leads through calibration by
// hand, and its name, axes, buttons and hats appear in the message printed then.
const VirtualPad kStick = {.name = "Homemade Stick", .axes = 4, .buttons = 8, .hats = 1};
// Same axes and hats as the stick above, but this name has a row in the program's table of
// profiles, so picking it needs no calibration.
const VirtualPad kDualAction = {
    .name = "Logitech Dual Action", .axes = 4, .buttons = 12, .hats = 1};
// Opened through SDL's game controller interface, unlike the two above. The vendor and product
// numbers decide its type, while the plain name is what the Controller row shows.
const VirtualPad kXbox = {.name = "Virtual Pad",
                          .axes = 6,
                          .buttons = 15,
                          .vendor = ost_test::kXbox360Vendor,
                          .product = ost_test::kXbox360Product,
                          .game_controller = true};

// What the player sees while the program waits for a button. Tests compare the whole frame with it
// to tell that the prompt is still open and no device has been accepted.
constexpr const char* kSelectionPrompt = "┌───────────────────────────────┐\n"
                                         "│ Gamepad/Joystick calibration  │\n"
                                         "├───────────────────────────────┤\n"
                                         "│                               │\n"
                                         "│ Center the D-pad or joystick, │\n"
                                         "│ and press a button.           │\n"
                                         "│                               │\n"
                                         "├───────────────────────────────┤\n"
                                         "│           ESC=Abort           │\n"
                                         "└───────────────────────────────┘";

// The default joystick settings for Doom, with no device attached. Buttons are shown counting from
// 1 and axes from 0: joyb_fire is 0 and reads "BUTTON #1", while axis 1 reads "AXIS #1". Doom has
// no row for looking, none for jumping and no further controls.
constexpr const char* kStickDoom = "┌───────────────────────────────────────────────────────────┐\n"
                                   "│              Gamepad/Joystick configuration               │\n"
                                   "├───────────────────────────────────────────────────────────┤\n"
                                   "│ Controller        None set                                │\n"
                                   "├─ Axes ────────────────────────────────────────────────────┤\n"
                                   "│ Forward/backward  AXIS #1                                 │\n"
                                   "│ Turn left/right   AXIS #0                                 │\n"
                                   "│ Strafe left/right (none)                                  │\n"
                                   "│ Analog settings                                           │\n"
                                   "├─ Buttons ─────────────────────────────────────────────────┤\n"
                                   "│ Fire/Attack       BUTTON #1  Strafe Left       (none)     │\n"
                                   "│ Use               BUTTON #4  Strafe Right      (none)     │\n"
                                   "│ Previous weapon   (none)     Strafe            BUTTON #2  │\n"
                                   "│ Next weapon       (none)     Run               BUTTON #3  │\n"
                                   "│ Activate menu     (none)     Toggle Automap    (none)     │\n"
                                   "├───────────────────────────────────────────────────────────┤\n"
                                   "│ ESC=Close               T=Test               ENTER=Select │\n"
                                   "└───────────────────────────────────────────────────────────┘";

// Heretic adds the look axis and "More controls...". Its ten buttons fill five rows of two, so
// that entry stands alone on a sixth.
constexpr const char* kStickHeretic =
    "┌───────────────────────────────────────────────────────────┐\n"
    "│              Gamepad/Joystick configuration               │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ Controller        None set                                │\n"
    "├─ Axes ────────────────────────────────────────────────────┤\n"
    "│ Forward/backward  AXIS #1                                 │\n"
    "│ Turn left/right   AXIS #0                                 │\n"
    "│ Strafe left/right (none)                                  │\n"
    "│ Look up/down      (none)                                  │\n"
    "│ Analog settings                                           │\n"
    "├─ Buttons ─────────────────────────────────────────────────┤\n"
    "│ Fire/Attack       BUTTON #1  Strafe Left       (none)     │\n"
    "│ Use               BUTTON #4  Strafe Right      (none)     │\n"
    "│ Previous weapon   (none)     Strafe            BUTTON #2  │\n"
    "│ Next weapon       (none)     Run               BUTTON #3  │\n"
    "│ Activate menu     (none)     Toggle Automap    (none)     │\n"
    "│ More controls...                                          │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ ESC=Close               T=Test               ENTER=Select │\n"
    "└───────────────────────────────────────────────────────────┘";

// Jump is an eleventh button in Hexen and moves the ones after it on by one cell. "More
// controls..." then takes the twelfth cell and completes the last row.
constexpr const char* kStickHexen =
    "┌───────────────────────────────────────────────────────────┐\n"
    "│              Gamepad/Joystick configuration               │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ Controller        None set                                │\n"
    "├─ Axes ────────────────────────────────────────────────────┤\n"
    "│ Forward/backward  AXIS #1                                 │\n"
    "│ Turn left/right   AXIS #0                                 │\n"
    "│ Strafe left/right (none)                                  │\n"
    "│ Look up/down      (none)                                  │\n"
    "│ Analog settings                                           │\n"
    "├─ Buttons ─────────────────────────────────────────────────┤\n"
    "│ Fire/Attack       BUTTON #1  Strafe Left       (none)     │\n"
    "│ Use               BUTTON #4  Strafe Right      (none)     │\n"
    "│ Previous weapon   (none)     Strafe            BUTTON #2  │\n"
    "│ Next weapon       (none)     Run               BUTTON #3  │\n"
    "│ Jump              (none)     Activate menu     (none)     │\n"
    "│ Toggle Automap    (none)     More controls...             │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ ESC=Close               T=Test               ENTER=Select │\n"
    "└───────────────────────────────────────────────────────────┘";

// Strife has Jump as well but no "More controls...", so the cell beside Toggle Automap stays
// blank.
constexpr const char* kStickStrife =
    "┌───────────────────────────────────────────────────────────┐\n"
    "│              Gamepad/Joystick configuration               │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ Controller        None set                                │\n"
    "├─ Axes ────────────────────────────────────────────────────┤\n"
    "│ Forward/backward  AXIS #1                                 │\n"
    "│ Turn left/right   AXIS #0                                 │\n"
    "│ Strafe left/right (none)                                  │\n"
    "│ Look up/down      (none)                                  │\n"
    "│ Analog settings                                           │\n"
    "├─ Buttons ─────────────────────────────────────────────────┤\n"
    "│ Fire/Attack       BUTTON #1  Strafe Left       (none)     │\n"
    "│ Use               BUTTON #4  Strafe Right      (none)     │\n"
    "│ Previous weapon   (none)     Strafe            BUTTON #2  │\n"
    "│ Next weapon       (none)     Run               BUTTON #3  │\n"
    "│ Jump              (none)     Activate menu     (none)     │\n"
    "│ Toggle Automap    (none)                                  │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ ESC=Close               T=Test               ENTER=Select │\n"
    "└───────────────────────────────────────────────────────────┘";

// The game controller layout for Doom. Axes and buttons carry the names printed on the pad instead
// of numbers, and the row that swaps the sticks appears. "None set" is right even so, because the
// test applies the layout without any device.
constexpr const char* kPadDoom = "┌───────────────────────────────────────────────────────────┐\n"
                                 "│              Gamepad/Joystick configuration               │\n"
                                 "├───────────────────────────────────────────────────────────┤\n"
                                 "│ Controller        None set                                │\n"
                                 "├─ Axes ────────────────────────────────────────────────────┤\n"
                                 "│ Forward/backward  Left Y                                  │\n"
                                 "│ Turn left/right   Right X                                 │\n"
                                 "│ Strafe left/right Left X                                  │\n"
                                 "│ Swap L and R sticks                                       │\n"
                                 "│ Analog settings                                           │\n"
                                 "├─ Buttons ─────────────────────────────────────────────────┤\n"
                                 "│ Fire/Attack       RT         Strafe Left       (none)     │\n"
                                 "│ Use               B          Strafe Right      (none)     │\n"
                                 "│ Previous weapon   LB         Strafe            (none)     │\n"
                                 "│ Next weapon       RB         Run               LT         │\n"
                                 "│ Activate menu     START      Toggle Automap    Y          │\n"
                                 "├───────────────────────────────────────────────────────────┤\n"
                                 "│ ESC=Close               T=Test               ENTER=Select │\n"
                                 "└───────────────────────────────────────────────────────────┘";

// With a game controller the look axis has a default, Right Y, where the plain joystick shows
// "(none)".
constexpr const char* kPadHeretic =
    "┌───────────────────────────────────────────────────────────┐\n"
    "│              Gamepad/Joystick configuration               │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ Controller        None set                                │\n"
    "├─ Axes ────────────────────────────────────────────────────┤\n"
    "│ Forward/backward  Left Y                                  │\n"
    "│ Turn left/right   Right X                                 │\n"
    "│ Strafe left/right Left X                                  │\n"
    "│ Look up/down      Right Y                                 │\n"
    "│ Swap L and R sticks                                       │\n"
    "│ Analog settings                                           │\n"
    "├─ Buttons ─────────────────────────────────────────────────┤\n"
    "│ Fire/Attack       RT         Strafe Left       (none)     │\n"
    "│ Use               B          Strafe Right      (none)     │\n"
    "│ Previous weapon   LB         Strafe            (none)     │\n"
    "│ Next weapon       RB         Run               LT         │\n"
    "│ Activate menu     START      Toggle Automap    Y          │\n"
    "│ More controls...                                          │\n"
    "├───────────────────────────────────────────────────────────┤\n"
    "│ ESC=Close               T=Test               ENTER=Select │\n"
    "└───────────────────────────────────────────────────────────┘";

// The same cells as Hexen's joystick window, with Jump on A. Only the swap row is added, above the
// analog settings.
constexpr const char* kPadHexen = "┌───────────────────────────────────────────────────────────┐\n"
                                  "│              Gamepad/Joystick configuration               │\n"
                                  "├───────────────────────────────────────────────────────────┤\n"
                                  "│ Controller        None set                                │\n"
                                  "├─ Axes ────────────────────────────────────────────────────┤\n"
                                  "│ Forward/backward  Left Y                                  │\n"
                                  "│ Turn left/right   Right X                                 │\n"
                                  "│ Strafe left/right Left X                                  │\n"
                                  "│ Look up/down      Right Y                                 │\n"
                                  "│ Swap L and R sticks                                       │\n"
                                  "│ Analog settings                                           │\n"
                                  "├─ Buttons ─────────────────────────────────────────────────┤\n"
                                  "│ Fire/Attack       RT         Strafe Left       (none)     │\n"
                                  "│ Use               B          Strafe Right      (none)     │\n"
                                  "│ Previous weapon   LB         Strafe            (none)     │\n"
                                  "│ Next weapon       RB         Run               LT         │\n"
                                  "│ Jump              A          Activate menu     START      │\n"
                                  "│ Toggle Automap    Y          More controls...             │\n"
                                  "├───────────────────────────────────────────────────────────┤\n"
                                  "│ ESC=Close               T=Test               ENTER=Select │\n"
                                  "└───────────────────────────────────────────────────────────┘";

// The pad layout is the same as Hexen's; the difference is again the missing "More controls...".
constexpr const char* kPadStrife = "┌───────────────────────────────────────────────────────────┐\n"
                                   "│              Gamepad/Joystick configuration               │\n"
                                   "├───────────────────────────────────────────────────────────┤\n"
                                   "│ Controller        None set                                │\n"
                                   "├─ Axes ────────────────────────────────────────────────────┤\n"
                                   "│ Forward/backward  Left Y                                  │\n"
                                   "│ Turn left/right   Right X                                 │\n"
                                   "│ Strafe left/right Left X                                  │\n"
                                   "│ Look up/down      Right Y                                 │\n"
                                   "│ Swap L and R sticks                                       │\n"
                                   "│ Analog settings                                           │\n"
                                   "├─ Buttons ─────────────────────────────────────────────────┤\n"
                                   "│ Fire/Attack       RT         Strafe Left       (none)     │\n"
                                   "│ Use               B          Strafe Right      (none)     │\n"
                                   "│ Previous weapon   LB         Strafe            (none)     │\n"
                                   "│ Next weapon       RB         Run               LT         │\n"
                                   "│ Jump              A          Activate menu     START      │\n"
                                   "│ Toggle Automap    Y                                       │\n"
                                   "├───────────────────────────────────────────────────────────┤\n"
                                   "│ ESC=Close               T=Test               ENTER=Select │\n"
                                   "└───────────────────────────────────────────────────────────┘";

// Shortcuts for opening the window and reading it back. The tests drive it with typed keys, clicks
// and virtual devices, then compare both the text on screen and the variables behind it.
class GamepadWindows : public ost_test::PadScreenFixture {
  protected:
    // Does not reset anything, so it relies on SetUp or on a reset made by the test. Tests change
    // controller settings after this call, so that loading cannot undo them.
    static void UseGame(int game) {
        SU_UseGame(&su_games[game]);
        SU_LoadGameSettings();
    }
    // A signal handler called directly. The null arguments stand for a widget and its data, which
    // the window does not need.
    static void Open() { SU_GamepadWindow(nullptr, nullptr); }
    // Takes SDL's device index, the number that Attach returns in these tests, and gives the text
    // form in which the settings store a guid.
    static std::string GuidOf(int index) {
        // 32 hexadecimal digits and the terminating zero.
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        return guid;
    }
    // The window's row that begins with the label, from the label on.
    static std::string Row(const char* label) {
        const std::string frame = TopFrame();
        // Finds the first match in the whole frame, title and right-hand column included. The
        // label must therefore be long enough to occur first in the row that is meant.
        const std::size_t at = frame.find(label);
        if (at == std::string::npos) {
            // Gives tests a value to compare with when a row is expected to be missing.
            return "(absent)";
        }
        // The border with a space before it ends the row. The cells of the right-hand column lie
        // before it, so they are part of the result.
        const std::size_t end = frame.find(" │", at);
        std::string row = frame.substr(at, end - at);
        // Cuts the padding at the end but keeps the gaps between columns, so "Swap L and R sticks"
        // compares equal without its trailing blanks.
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }
    // Puts the settings in the state that a picked Xbox pad leaves, with no device attached. Type
    // 1 is also what the pad with the Xbox 360 numbers gets in the test that picks it.
    static void UseXboxLayout() {
        su_controller.use_gamepad = 1;
        su_controller.gamepad_type = 1;
        // The reset has to come first: it clears what the next layout does not mention, which
        // would otherwise keep its old value.
        SU_ApplyControllerLayout(su_reset_layout);
        // The layout is chosen by the controls a pad has, given as a list of SDL's names for them.
        // A list without the triggers or the right stick could lead to another layout.
        SU_ApplyControllerLayout(SU_GameControllerLayoutFor(
            "leftshoulder,rightshoulder,lefttrigger,righttrigger,leftx,rightx"));
    }
};

// One game, one kind of controller and the whole window expected for the pair.
struct WindowCase {
    int game;
    bool game_controller;
    const char* frame;
};

TEST_F(GamepadWindows, RowsFollowTheGameAndTheControllerKind) {
    // Four games with two kinds of controller each, so every pairing is covered once.
    const WindowCase cases[] = {
        {0, false, kStickDoom},   {1, false, kStickHeretic}, {2, false, kStickHexen},
        {3, false, kStickStrife}, {0, true, kPadDoom},       {1, true, kPadHeretic},
        {2, true, kPadHexen},     {3, true, kPadStrife},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(su_games[c.game].title);
        SCOPED_TRACE(c.game_controller);
        // The layout of an earlier round lives in global settings. Without the reset a pad's names
        // could show up in a later joystick window.
        ost_test::ResetSetupState({Program()});
        UseGame(c.game);
        if (c.game_controller) {
            UseXboxLayout();
        }
        Open();
        EXPECT_EQ(TopFrame(), c.frame);
        EXPECT_EQ(TS_WindowHelpAddress(TS_TopWindow()),
                  std::string(OST_HELP_SITE) + "setup-gamepad");
        // Leaves no window open, so that the next round's top window is its own.
        ost_test::DismissAllWindows();
    }
}

TEST_F(GamepadWindows, AlwaysRunHidesTheRunRow) {
    UseGame(1);
    // This value means always run, and a button for running has no purpose then. It is set before
    // the window opens, because the rows are chosen while the window is built.
    joyb_speed = 29;
    Open();
    // With Run gone the later entries move up by one cell: Activate menu takes its place beside
    // Next weapon, and "More controls..." now completes the last row. Ten entries fill five rows
    // exactly.
    EXPECT_EQ(Row("Next weapon"), "Next weapon       (none)     Activate menu     (none)");
    EXPECT_EQ(Row("Toggle Automap"), "Toggle Automap    (none)     More controls...");
    EXPECT_EQ(Row("Run"), "(absent)");
}

TEST_F(GamepadWindows, MainMenuOpensItAndItOpensTheOtherTwo) {
    // Heretic, because its window has both the look sensitivity and "More controls...", which
    // Doom's lacks.
    UseGame(1);
    SU_OpenMainMenu();
    ClickOn("Configure Gamepad/Joystick");
    EXPECT_EQ(TopTitle(), "Gamepad/Joystick configuration");
    ClickOn("Analog settings");
    EXPECT_EQ(TopFrame(), "┌──────────────────────────┐\n"
                          "│     Analog Settings      │\n"
                          "├──────────────────────────┤\n"
                          "│ ( ) Use analog controls  │\n"
                          "├─ Sensitivity ────────────┤\n"
                          "│ Movement         ←  10 → │\n"
                          "│ Turn             ←  10 → │\n"
                          "│ Look             ←  10 → │\n"
                          "├──────────────────────────┤\n"
                          "│        ESC=Close         │\n"
                          "└──────────────────────────┘");
    // Space turns analog controls on. Each Down then moves to the next sensitivity, and the arrows
    // change it by one from 10: Right gives 11 for movement, Left gives 9 for turning, and two
    // Rights give 12 for looking.
    Type({SDL_SCANCODE_SPACE, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT});
    const SuControllerSettings& c = su_controller;
    EXPECT_EQ((std::vector<int>{c.use_analog, c.joystick_move_sensitivity,
                                c.joystick_turn_sensitivity, c.joystick_look_sensitivity}),
              (std::vector<int>{1, 11, 9, 12}));
    // The analog window lies on top and has to be closed before the click can reach the window
    // beneath it.
    Type({SDL_SCANCODE_ESCAPE});
    ClickOn("More controls...");
    EXPECT_EQ(TopFrame(), "┌───────────────────────────────────────────────────────────┐\n"
                          "│            Additional Gamepad/Joystick buttons            │\n"
                          "├───────────────────────────────────────────────────────────┤\n"
                          "│ Use artifact      (none)     Inventory left    (none)     │\n"
                          "│ Inventory right   (none)     Fly up            (none)     │\n"
                          "│ Fly down          (none)     Fly center        (none)     │\n"
                          "├───────────────────────────────────────────────────────────┤\n"
                          "│                         ESC=Close                         │\n"
                          "└───────────────────────────────────────────────────────────┘");
}

TEST_F(GamepadWindows, DoomHasNoLookSensitivity) {
    UseGame(0);
    // Opened directly, without the gamepad window under it; the missing Look row depends on the
    // game alone.
    SU_AnalogWindow(nullptr, nullptr);
    EXPECT_EQ(TopFrame(), "┌──────────────────────────┐\n"
                          "│     Analog Settings      │\n"
                          "├──────────────────────────┤\n"
                          "│ ( ) Use analog controls  │\n"
                          "├─ Sensitivity ────────────┤\n"
                          "│ Movement         ←  10 → │\n"
                          "│ Turn             ←  10 → │\n"
                          "├──────────────────────────┤\n"
                          "│        ESC=Close         │\n"
                          "└──────────────────────────┘");
}

TEST_F(GamepadWindows, GameControllerPickedByAButtonGetsItsLayoutAndTheRebuiltWindow) {
    UseGame(1);
    // A second device attached first. The pad is then not the first in the list, so the index
    // checked below must come from the device whose button was pressed.
    Attach(kStick);
    const int pad = Attach(kXbox);
    Open();
    // The Controller row is selected when the window opens, so Return starts the selection at
    // once.
    Type({SDL_SCANCODE_RETURN});
    ASSERT_EQ(TopFrame(), kSelectionPrompt);
    // The button only tells which device is meant. Button 3 is not bound to anything by this, as
    // the layout checked below shows.
    Press(pad, 3);
    EXPECT_EQ(TopTitle(), "Gamepad/Joystick configuration");
    ASSERT_EQ(TS_WindowCount(), 1) << "rebuilt, not opened again over itself";
    const SuControllerSettings& c = su_controller;
    // Comparing the values as one vector shows all of them when a single one is wrong.
    EXPECT_EQ((std::vector<int>{c.use_joystick, c.use_gamepad, c.gamepad_type, c.joystick_index}),
              (std::vector<int>{1, 1, 1, pad}));
    EXPECT_EQ(c.joystick_guid, GuidOf(pad));
    // Turning is on axis 2, forward on 1, strafing on 0 and looking on 3, which the window calls
    // Right X, Left Y, Left X and Right Y.
    EXPECT_EQ((std::vector<int>{c.joystick_x_axis, c.joystick_y_axis, c.joystick_strafe_axis,
                                c.joystick_look_axis}),
              (std::vector<int>{2, 1, 0, 3}));
    // These are numbers of the program's own button slots, not of buttons on the pad: fire is 0
    // here, yet its row below reads RT.
    EXPECT_EQ((std::vector<int>{joyb_fire, joyb_speed, joyb_use, joyb_flycenter}),
              (std::vector<int>{0, 1, 2, 13}));
    EXPECT_EQ(Row("Controller"), "Controller        Virtual Pad");
    EXPECT_EQ(Row("Swap"), "Swap L and R sticks");
    EXPECT_EQ(Row("Fire/Attack"), "Fire/Attack       RT         Strafe Left       (none)");
}

TEST_F(GamepadWindows, JoystickNamedInTheProfileTableGetsThatRowsLayout) {
    UseGame(0);
    // Leftovers of an earlier game controller. Picking a plain joystick has to clear them, or its
    // buttons would be shown with a pad's names.
    su_controller.use_gamepad = 1;
    su_controller.gamepad_type = 4;
    su_controller.joystick_look_axis = 3;
    const int stick = Attach(kDualAction);
    Open();
    Type({SDL_SCANCODE_RETURN});
    Press(stick, 9);
    const SuControllerSettings& c = su_controller;
    EXPECT_EQ((std::vector<int>{c.use_joystick, c.use_gamepad, c.gamepad_type, c.joystick_index}),
              (std::vector<int>{1, 0, 0, stick}));
    // The same value stands for the horizontal direction of hat 0 in the calibration test below,
    // so this row of the table steers with the hat and not with the stick.
    EXPECT_EQ(c.joystick_x_axis, 0x20100);
    // The look axis was 3 before, and this joystick's layout leaves it at none. Without the reset
    // the old axis would have stayed in use.
    EXPECT_EQ(c.joystick_look_axis, -1) << "the reset layout came first";
    EXPECT_EQ(Row("Forward"), "Forward/backward  HAT #0 (vertical)");
    EXPECT_EQ(Row("Use"), "Use               BUTTON #3  Strafe Right      BUTTON #8");
    EXPECT_EQ(Row("Swap"), "(absent)");
}

TEST_F(GamepadWindows, UnknownJoystickIsCalibratedForwardFirstThenTurn) {
    UseGame(0);
    const int stick = Attach(kStick);
    Open();
    Type({SDL_SCANCODE_RETURN});
    // The capture surrounds just the press that picks the device, as the message is printed at
    // that moment.
    testing::internal::CaptureStdout();
    Press(stick, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unknown joystick 'Homemade Stick' with 4 axes, 8 buttons, 1 hats\n"
              "Please consider sending in details about your gamepad!\n");
    EXPECT_NE(TopFrame().find("Push the D-pad or joystick up,"), std::string::npos);
    // The axis is held while the button is pressed, since the press is what records the direction.
    // Minus 20000 is up, the usual sign, so the axis is stored as not inverted.
    SetAxis(stick, 1, -20000);
    Press(stick, 2);
    // Back to the centre before the next question. An axis still held over could be taken as the
    // answer to it.
    SetAxis(stick, 1, 0);
    EXPECT_NE(TopFrame().find("Push the D-pad or joystick to the"), std::string::npos);
    // A hat is accepted where the first answer was an axis, so the two directions may come from
    // different controls.
    SetHat(stick, 0, SDL_HAT_RIGHT);
    Press(stick, 2);
    EXPECT_EQ(TopTitle(), "Gamepad/Joystick configuration");
    const SuControllerSettings& c = su_controller;
    // Forward is axis 1, not inverted. Turning is the hat, stored as 0x20100, and pushing it right
    // counts as inverted. The saving test shows the other side: axis 3 pushed to minus 20000 gives
    // 0.
    EXPECT_EQ((std::vector<int>{c.joystick_y_axis, c.joystick_y_invert, c.joystick_x_axis,
                                c.joystick_x_invert}),
              (std::vector<int>{1, 0, 0x20100, 1}));
    EXPECT_EQ(Row("Turn"), "Turn left/right   HAT #0 (horizontal)");
    EXPECT_EQ(Row("Controller"), "Controller        Homemade Stick");
}

TEST_F(GamepadWindows, WithNoDeviceTheBoxSaysSoAndTheChoiceIsForgotten) {
    UseGame(0);
    // A remembered controller that is no longer there, with an index beyond the empty list.
    su_controller.use_joystick = 1;
    su_controller.use_gamepad = 1;
    su_controller.joystick_index = 2;
    su_controller.joystick_guid = "03000000de280000ff11000001000000";
    Open();
    Type({SDL_SCANCODE_RETURN});
    EXPECT_EQ(TopFrame(), "┌─────────────────────────────────────────────┐\n"
                          "│ No gamepads or joysticks could be found.    │\n"
                          "│                                             │\n"
                          "│ Try configuring your controller from within │\n"
                          "│ your OS first. Maybe you need to install    │\n"
                          "│ some drivers or otherwise configure it.     │\n"
                          "├─────────────────────────────────────────────┤\n"
                          "│                  ESC=Close                  │\n"
                          "└─────────────────────────────────────────────┘");
    const SuControllerSettings& c = su_controller;
    // Finding no device at all drops the choice, whereas a stored controller that is merely absent
    // when the window opens is kept.
    EXPECT_EQ((std::vector<int>{c.use_joystick, c.use_gamepad, c.joystick_index}),
              (std::vector<int>{0, 0, -1}));
    // The window under the box must show the forgotten choice too, although it was opened while a
    // controller was still stored.
    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(Row("Controller"), "Controller        None set");
}

// Without the test's own start of the subsystem nothing else may keep it running: not the open
// window, nor the box or the message that a missing controller gives.
TEST_F(GamepadWindows, TheSubsystemRunsOnlyWhileSomethingWaitsForAController) {
    UseGame(0);
    // SDL counts the starts of a subsystem, so this takes back the one start made for the test.
    // The check below makes sure that none is left, since one more would hide what the program
    // does.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    su_controller.use_joystick = 1;
    // With a stored guid, opening the window has to search the devices. That needs the subsystem
    // for a moment, and it must be stopped again afterwards.
    su_controller.joystick_guid = "03000000de280000ff11000001000000";
    Open();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "after the re-find";
    Type({SDL_SCANCODE_RETURN});
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "with the no-device box open";
    // Escape closes the box, Down leaves the Controller row for the first axis, and Return asks to
    // set that axis. With no controller chosen this gives a message instead of a prompt.
    Type({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    EXPECT_NE(TopFrame().find("Please configure a controller first!"), std::string::npos);
    // SDL_WasInit returns the bits that are running, so 0 means that neither of the two is.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0u);
    // Starts the subsystem again, so that the count is as the fixture expects when it ends.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
}

TEST_F(GamepadWindows, StoredControllerIsFoundByItsGuidOrShownAsGone) {
    UseGame(0);
    Attach({.name = "Pad A", .axes = 2, .buttons = 4});
    // The search goes by guid, so the two pads must not share one; this pad names a product of its
    // own.
    const int b = Attach({.name = "Pad B", .axes = 2, .buttons = 4, .product = 0x7000});
    su_controller.use_joystick = 1;
    su_controller.joystick_guid = GuidOf(b);
    // A wrong index on purpose: it is Pad A's. Indices change as devices come and go, so the guid
    // has to win and correct it.
    su_controller.joystick_index = 0;
    Open();
    EXPECT_EQ(su_controller.joystick_index, b);
    EXPECT_EQ(Row("Controller"), "Controller        Pad B");
    ost_test::DismissAllWindows();

    // None of the attached devices has this guid. The stored index is a valid one again, yet the
    // window must not settle for the pad that lies there.
    su_controller.joystick_guid = "03000000de280000ff11000001000000";
    su_controller.joystick_index = 0;
    Open();
    EXPECT_EQ(Row("Controller"), "Controller        Not found (device disconnected?)");
    // A device that is missing keeps its stored index and guid, so it can be found again once it
    // is plugged in.
    EXPECT_EQ(su_controller.joystick_index, 0);
    EXPECT_EQ(su_controller.joystick_guid, "03000000de280000ff11000001000000");
}

TEST_F(GamepadWindows, SelectionIgnoresNewDevicesAndAbortKeepsTheSettings) {
    UseGame(0);
    const int first = Attach(kStick);
    su_controller.use_joystick = 1;
    su_controller.joystick_guid = GuidOf(first);
    su_controller.joystick_index = first;
    // Differs from the default turning axis, which is 0, so a reset or a new layout would show in
    // the check at the end.
    su_controller.joystick_x_axis = 3;
    Open();
    Type({SDL_SCANCODE_RETURN});
    // Attached while the prompt is already open. This joystick has a layout of its own in the
    // table, so had it been heard the prompt would be gone.
    const int late = Attach(kDualAction);
    Press(late, 1);
    EXPECT_EQ(TopFrame(), kSelectionPrompt) << "a device plugged in since is not listened to";
    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(TopTitle(), "Gamepad/Joystick configuration");
    // The prompt has closed and the window beneath is still the only one; aborting does not
    // rebuild or stack it.
    EXPECT_EQ(TS_WindowCount(), 1);
    EXPECT_EQ(su_controller.joystick_index, first);
    EXPECT_EQ(su_controller.joystick_x_axis, 3);
    EXPECT_EQ(su_controller.use_gamepad, 0);
    // Nothing listens once the prompt is gone.
    Press(first, 1);
    // The pressed device is one that the prompt did listen to. If a listener had stayed behind,
    // this press would have started calibration.
    EXPECT_EQ(TopTitle(), "Gamepad/Joystick configuration");
    EXPECT_EQ(Row("Controller"), "Controller        Homemade Stick");
}

TEST_F(GamepadWindows, SwapAlternatesTheSticksWhenStrafingHasAnAxis) {
    UseGame(1);
    UseXboxLayout();
    Open();
    // Reads the settings at each call, so the same lambda serves before and after every click.
    const auto axes = [] {
        const SuControllerSettings& c = su_controller;
        return std::vector<int>{c.joystick_x_axis, c.joystick_y_axis, c.joystick_strafe_axis,
                                c.joystick_look_axis};
    };
    ClickOn("Swap L and R sticks");
    // From 2, 1, 0, 3 each axis moves to the same direction on the other stick: 0 and 2 change
    // places, and so do 1 and 3.
    EXPECT_EQ(axes(), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(Row("Forward"), "Forward/backward  Right Y");
    ClickOn("Swap L and R sticks");
    // The exchange is its own inverse, so a second click brings back the first layout.
    EXPECT_EQ(axes(), (std::vector<int>{2, 1, 0, 3}));
    su_controller.joystick_strafe_axis = -1;
    ClickOn("Swap L and R sticks");
    // Without a strafing axis the click changes nothing. The row itself is still on the screen, or
    // ClickOn would have failed.
    EXPECT_EQ(axes(), (std::vector<int>{2, 1, -1, 3}));
}

TEST_F(GamepadWindows, CalibrationAndCaptureAreSaved) {
    UseGame(0);
    const int stick = Attach(kStick);
    Open();
    Type({SDL_SCANCODE_RETURN});
    Press(stick, 2);
    // Up is answered with the positive end this time, the opposite of the earlier calibration
    // test, so the forward axis must be saved as inverted.
    SetAxis(stick, 1, 20000);
    Press(stick, 2);
    SetAxis(stick, 1, 0);
    // Turning is answered with the negative end of axis 3, which is stored as not inverted.
    SetAxis(stick, 3, -20000);
    Press(stick, 2);
    SetAxis(stick, 3, 0);
    ASSERT_EQ(TopTitle(), "Gamepad/Joystick configuration");
    // The skip counts rows, not matches. "(none)" shows first on the strafe axis, then on the rows
    // of Fire/Attack, Use and Previous weapon; the fifth row is Next weapon, where the first match
    // is its own button.
    ClickOn("(none)", 4);
    Press(stick, 6);
    // Buttons count from 0 in SDL and from 1 on the screen, so button 6 reads #7.
    EXPECT_EQ(Row("Next weapon"), "Next weapon       BUTTON #7  Run               BUTTON #3");
    CFG_SaveAll();
    // The settings are split over two files: the vanilla one holds those checked as such below,
    // and the extended one holds the rest, so each value is looked up in its own file.
    const std::string extended = ConfigFile("ostrelind-doom.cfg");
    const std::string vanilla = ConfigFile("default.cfg");
    EXPECT_EQ(Saved(vanilla, "use_joystick"), "1");
    // Text values are written in quotes, numbers without.
    EXPECT_EQ(Saved(extended, "joystick_guid"), "\"" + GuidOf(stick) + "\"");
    EXPECT_EQ(Saved(extended, "joystick_y_axis"), "1");
    EXPECT_EQ(Saved(extended, "joystick_y_invert"), "1");
    EXPECT_EQ(Saved(extended, "joystick_x_axis"), "3");
    EXPECT_EQ(Saved(extended, "joystick_x_invert"), "0");
    // A binding is saved in two steps: the action names slot 7, and the slot's own setting names
    // the pressed button 6. Changing one without the other would fire a different button.
    EXPECT_EQ(Saved(extended, "joyb_nextweapon"), "7");
    EXPECT_EQ(Saved(extended, "joystick_physical_button7"), "6");
    // Capturing a button for another action must leave fire on its first slot.
    EXPECT_EQ(Saved(vanilla, "joyb_fire"), "0");
    ost_test::DismissAllWindows();
    // The subsystem stopped with the windows: see the fixture's TearDown.
}

} // namespace
