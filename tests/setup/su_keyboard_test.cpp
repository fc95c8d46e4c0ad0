// The keyboard windows: their text for each game, the conflict rules between key controls,
// "Always run" mirroring joyb_speed, and keys captured through the windows and saved.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/controls.h"
#include "setup/su_game.h"
#include "setup/su_keyboard.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/screen_harness.h"
#include "tests/support/settings_text.h"
#include "tests/support/test_files.h"

namespace {

using ost_test::kDoomGame;
using ost_test::kHereticGame;
using ost_test::kHexenGame;
using ost_test::kStrifeGame;
// Page Down often enough to reach the end of the longest list.
constexpr int kToBottom = 9;

using KeyboardWindows = ost_test::SetupScreenFixture;

// Every frame a player sees that differs by game; scrolled windows at their top and bottom.
const ost_test::WindowFrameCase kFrames[] = {
    {"KeyboardWindow_DoomHeretic", kDoomGame | kHereticGame, SU_KeyboardWindow, 0,
     "┌──────────────────────────────────────────────────┐\n"
     "│              Keyboard configuration              │\n"
     "├─ Movement ───────────────────────────────────────┤\n"
     "│ Move Forward   UP        Strafe Left    ,        │\n"
     "│ Move Backward  DOWN      Strafe Right   .        │\n"
     "│ Turn Left      LEFT      Run            SHIFT    │\n"
     "│ Turn Right     RIGHT     Strafe On      ALT      │\n"
     "├─ Action ─────────────────────────────────────────┤\n"
     "│ Fire/Attack    CTRL      Use            SPACE    │\n"
     "│ More controls...         Other keys...           │\n"
     "├─ Misc. ──────────────────────────────────────────┤\n"
     "│ ( ) Always run                                   │\n"
     "│ ( ) Use native keyboard mapping                  │\n"
     "├──────────────────────────────────────────────────┤\n"
     "│ ESC=Close          T=Test           ENTER=Select │\n"
     "└──────────────────────────────────────────────────┘"},
    {"KeyboardWindow_Hexen", kHexenGame, SU_KeyboardWindow, 0,
     "┌──────────────────────────────────────────────────┐\n"
     "│              Keyboard configuration              │\n"
     "├─ Movement ───────────────────────────────────────┤\n"
     "│ Move Forward   UP        Strafe Left    ,        │\n"
     "│ Move Backward  DOWN      Strafe Right   .        │\n"
     "│ Turn Left      LEFT      Run            SHIFT    │\n"
     "│ Turn Right     RIGHT     Strafe On      ALT      │\n"
     "│ Jump           /                                 │\n"
     "├─ Action ─────────────────────────────────────────┤\n"
     "│ Fire/Attack    CTRL      Use            SPACE    │\n"
     "│ More controls...         Other keys...           │\n"
     "├─ Misc. ──────────────────────────────────────────┤\n"
     "│ ( ) Always run                                   │\n"
     "│ ( ) Use native keyboard mapping                  │\n"
     "├──────────────────────────────────────────────────┤\n"
     "│ ESC=Close          T=Test           ENTER=Select │\n"
     "└──────────────────────────────────────────────────┘"},
    {"KeyboardWindow_Strife", kStrifeGame, SU_KeyboardWindow, 0,
     "┌──────────────────────────────────────────────────┐\n"
     "│              Keyboard configuration              │\n"
     "├─ Movement ───────────────────────────────────────┤\n"
     "│ Move Forward   UP        Strafe Left    ,        │\n"
     "│ Move Backward  DOWN      Strafe Right   .        │\n"
     "│ Turn Left      LEFT      Run            SHIFT    │\n"
     "│ Turn Right     RIGHT     Strafe On      ALT      │\n"
     "│ Jump           A                                 │\n"
     "├─ Action ─────────────────────────────────────────┤\n"
     "│ Fire/Attack    CTRL      Use            SPACE    │\n"
     "│ More controls...         Other keys...           │\n"
     "├─ Misc. ──────────────────────────────────────────┤\n"
     "│ ( ) Always run                                   │\n"
     "│ ( ) Use native keyboard mapping                  │\n"
     "├──────────────────────────────────────────────────┤\n"
     "│ ESC=Close          T=Test           ENTER=Select │\n"
     "└──────────────────────────────────────────────────┘"},
    {"ExtraKeysWindow_Doom", kDoomGame, SU_ExtraKeysWindow, 0,
     "┌────────────────────────────────┐\n"
     "│    Extra keyboard controls     │\n"
     "├────────────────────────────────┤\n"
     "│  - Weapons -                   │\n"
     "│ Weapon 1             1         │\n"
     "│ Weapon 2             2         │\n"
     "│ Weapon 3             3         │\n"
     "│ Weapon 4             4         │\n"
     "│ Weapon 5             5         │\n"
     "│ Weapon 6             6         │\n"
     "│ Weapon 7             7         │\n"
     "│ Weapon 8             8         │\n"
     "│ Previous weapon      (none)    │\n"
     "│ Next weapon          (none)    │\n"
     "├────────────────────────────────┤\n"
     "│ ESC=Close         ENTER=Select │\n"
     "└────────────────────────────────┘"},
    {"ExtraKeysWindow_Heretic", kHereticGame, SU_ExtraKeysWindow, 0,
     "┌──────────────────────────────────┐\n"
     "│     Extra keyboard controls      │\n"
     "├──────────────────────────────────┤\n"
     "│  - View -                      ↑ │\n"
     "│ Look up               PGDN     █ │\n"
     "│ Look down             DELETE   ▒ │\n"
     "│ Center view           END      ▒ │\n"
     "│                                ▒ │\n"
     "│  - Flying -                    ▒ │\n"
     "│ Fly up                PAGEUP   ▒ │\n"
     "│ Fly down              INSERT   ▒ │\n"
     "│ Fly center            HOME     ▒ │\n"
     "│                                ▒ │\n"
     "│  - Inventory -                 ▒ │\n"
     "│ Inventory left        [        ▒ │\n"
     "│ Inventory right       ]        ↓ │\n"
     "├──────────────────────────────────┤\n"
     "│ ESC=Close           ENTER=Select │\n"
     "└──────────────────────────────────┘"},
    {"ExtraKeysWindow_Hexen", kHexenGame, SU_ExtraKeysWindow, 0,
     "┌─────────────────────────────────┐\n"
     "│     Extra keyboard controls     │\n"
     "├─────────────────────────────────┤\n"
     "│  - View -                     ↑ │\n"
     "│ Look up              PGDN     █ │\n"
     "│ Look down            DELETE   ▒ │\n"
     "│ Center view          END      ▒ │\n"
     "│                               ▒ │\n"
     "│  - Flying -                   ▒ │\n"
     "│ Fly up               PAGEUP   ▒ │\n"
     "│ Fly down             INSERT   ▒ │\n"
     "│ Fly center           HOME     ▒ │\n"
     "│                               ▒ │\n"
     "│  - Inventory -                ▒ │\n"
     "│ Inventory left       [        ▒ │\n"
     "│ Inventory right      ]        ↓ │\n"
     "├─────────────────────────────────┤\n"
     "│ ESC=Close          ENTER=Select │\n"
     "└─────────────────────────────────┘"},
    {"ExtraKeysWindow_Strife", kStrifeGame, SU_ExtraKeysWindow, 0,
     "┌─────────────────────────────────┐\n"
     "│     Extra keyboard controls     │\n"
     "├─────────────────────────────────┤\n"
     "│  - View -                     ↑ │\n"
     "│ Look up              PAGEUP   █ │\n"
     "│ Look down            PGDN     ▒ │\n"
     "│ Center view          END      ▒ │\n"
     "│                               ▒ │\n"
     "│  - Inventory -                ▒ │\n"
     "│ Inventory left       INSERT   ▒ │\n"
     "│ Inventory right      DELETE   ▒ │\n"
     "│ Home                 HOME     ▒ │\n"
     "│ End                  END      ▒ │\n"
     "│ Query                Q        ▒ │\n"
     "│ Drop                 BACKSP   ▒ │\n"
     "│ Show weapons         Z        ↓ │\n"
     "├─────────────────────────────────┤\n"
     "│ ESC=Close          ENTER=Select │\n"
     "└─────────────────────────────────┘"},
    {"ExtraKeysWindowBottom_Heretic", kHereticGame, SU_ExtraKeysWindow, kToBottom,
     "┌──────────────────────────────────┐\n"
     "│     Extra keyboard controls      │\n"
     "├──────────────────────────────────┤\n"
     "│ Morph Ovum            (none)   ↑ │\n"
     "│                                ▒ │\n"
     "│  - Weapons -                   ▒ │\n"
     "│ Weapon 1              1        ▒ │\n"
     "│ Weapon 2              2        ▒ │\n"
     "│ Weapon 3              3        ▒ │\n"
     "│ Weapon 4              4        ▒ │\n"
     "│ Weapon 5              5        ▒ │\n"
     "│ Weapon 6              6        ▒ │\n"
     "│ Weapon 7              7        ▒ │\n"
     "│ Weapon 8              8        ▒ │\n"
     "│ Previous weapon       (none)   █ │\n"
     "│ Next weapon           (none)   ↓ │\n"
     "├──────────────────────────────────┤\n"
     "│ ESC=Close           ENTER=Select │\n"
     "└──────────────────────────────────┘"},
    {"ExtraKeysWindowBottom_Hexen", kHexenGame, SU_ExtraKeysWindow, kToBottom,
     "┌─────────────────────────────────┐\n"
     "│     Extra keyboard controls     │\n"
     "├─────────────────────────────────┤\n"
     "│ Icon of the Defender 5        ↑ │\n"
     "│                               ▒ │\n"
     "│  - Weapons -                  ▒ │\n"
     "│ Weapon 1             1        ▒ │\n"
     "│ Weapon 2             2        ▒ │\n"
     "│ Weapon 3             3        ▒ │\n"
     "│ Weapon 4             4        ▒ │\n"
     "│ Weapon 5             5        ▒ │\n"
     "│ Weapon 6             6        ▒ │\n"
     "│ Weapon 7             7        ▒ │\n"
     "│ Weapon 8             8        ▒ │\n"
     "│ Previous weapon      (none)   █ │\n"
     "│ Next weapon          (none)   ↓ │\n"
     "├─────────────────────────────────┤\n"
     "│ ESC=Close          ENTER=Select │\n"
     "└─────────────────────────────────┘"},
    {"ExtraKeysWindowBottom_Strife", kStrifeGame, SU_ExtraKeysWindow, kToBottom,
     "┌─────────────────────────────────┐\n"
     "│     Extra keyboard controls     │\n"
     "├─────────────────────────────────┤\n"
     "│ Use health           H        ↑ │\n"
     "│                               ▒ │\n"
     "│  - Weapons -                  ▒ │\n"
     "│ Weapon 1             1        ▒ │\n"
     "│ Weapon 2             2        ▒ │\n"
     "│ Weapon 3             3        ▒ │\n"
     "│ Weapon 4             4        ▒ │\n"
     "│ Weapon 5             5        ▒ │\n"
     "│ Weapon 6             6        ▒ │\n"
     "│ Weapon 7             7        ▒ │\n"
     "│ Weapon 8             8        ▒ │\n"
     "│ Previous weapon      (none)   █ │\n"
     "│ Next weapon          (none)   ↓ │\n"
     "├─────────────────────────────────┤\n"
     "│ ESC=Close          ENTER=Select │\n"
     "└─────────────────────────────────┘"},
    {"OtherKeysWindow_DoomHereticHexenStrife", kDoomGame | kHereticGame | kHexenGame | kStrifeGame,
     SU_OtherKeysWindow, 0,
     "┌─────────────────────────────────────┐\n"
     "│             Other keys              │\n"
     "├─────────────────────────────────────┤\n"
     "│  - Menu navigation -              ↑ │\n"
     "│ Activate menu            ESC      █ │\n"
     "│ Move cursor up           UP       ▒ │\n"
     "│ Move cursor down         DOWN     ▒ │\n"
     "│ Move slider left         LEFT     ▒ │\n"
     "│ Move slider right        RIGHT    ▒ │\n"
     "│ Go to previous menu      BACKSP   ▒ │\n"
     "│ Activate menu item       ENTER    ▒ │\n"
     "│ Confirm action           Y        ▒ │\n"
     "│ Cancel action            N        ▒ │\n"
     "│                                   ▒ │\n"
     "│  - Shortcut keys -                ▒ │\n"
     "│ Pause game               PAUSE    ↓ │\n"
     "├─────────────────────────────────────┤\n"
     "│ ESC=Close              ENTER=Select │\n"
     "└─────────────────────────────────────┘"},
    {"OtherKeysWindowBottom_Doom", kDoomGame, SU_OtherKeysWindow, kToBottom,
     "┌─────────────────────────────────────┐\n"
     "│             Other keys              │\n"
     "├─────────────────────────────────────┤\n"
     "│ Pan south                DOWN     ↑ │\n"
     "│ Pan east                 RIGHT    ▒ │\n"
     "│ Pan west                 LEFT     ▒ │\n"
     "│ Toggle grid              G        ▒ │\n"
     "│ Mark location            M        ▒ │\n"
     "│ Clear all marks          C        ▒ │\n"
     "│                                   ▒ │\n"
     "│  - Multiplayer -                  ▒ │\n"
     "│ Send message             T        ▒ │\n"
     "│ - to player 1            G        ▒ │\n"
     "│ - to player 2            I        ▒ │\n"
     "│ - to player 3            B        █ │\n"
     "│ - to player 4            R        ↓ │\n"
     "├─────────────────────────────────────┤\n"
     "│ ESC=Close              ENTER=Select │\n"
     "└─────────────────────────────────────┘"},
    {"OtherKeysWindowBottom_Heretic", kHereticGame, SU_OtherKeysWindow, kToBottom,
     "┌─────────────────────────────────────┐\n"
     "│             Other keys              │\n"
     "├─────────────────────────────────────┤\n"
     "│ Pan south                DOWN     ↑ │\n"
     "│ Pan east                 RIGHT    ▒ │\n"
     "│ Pan west                 LEFT     ▒ │\n"
     "│ Toggle grid              G        ▒ │\n"
     "│ Mark location            M        ▒ │\n"
     "│ Clear all marks          C        ▒ │\n"
     "│                                   ▒ │\n"
     "│  - Multiplayer -                  ▒ │\n"
     "│ Send message             T        ▒ │\n"
     "│ - to player 1            G        ▒ │\n"
     "│ - to player 2            Y        ▒ │\n"
     "│ - to player 3            R        █ │\n"
     "│ - to player 4            B        ↓ │\n"
     "├─────────────────────────────────────┤\n"
     "│ ESC=Close              ENTER=Select │\n"
     "└─────────────────────────────────────┘"},
    {"OtherKeysWindowBottom_Hexen", kHexenGame, SU_OtherKeysWindow, kToBottom,
     "┌─────────────────────────────────────┐\n"
     "│             Other keys              │\n"
     "├─────────────────────────────────────┤\n"
     "│ Mark location            M        ↑ │\n"
     "│ Clear all marks          C        ▒ │\n"
     "│                                   ▒ │\n"
     "│  - Multiplayer -                  ▒ │\n"
     "│ Send message             T        ▒ │\n"
     "│ - to player 1            B        ▒ │\n"
     "│ - to player 2            R        ▒ │\n"
     "│ - to player 3            Y        ▒ │\n"
     "│ - to player 4            G        ▒ │\n"
     "│ - to player 5            J        ▒ │\n"
     "│ - to player 6            W        ▒ │\n"
     "│ - to player 7            H        █ │\n"
     "│ - to player 8            P        ↓ │\n"
     "├─────────────────────────────────────┤\n"
     "│ ESC=Close              ENTER=Select │\n"
     "└─────────────────────────────────────┘"},
    {"OtherKeysWindowBottom_Strife", kStrifeGame, SU_OtherKeysWindow, kToBottom,
     "┌─────────────────────────────────────┐\n"
     "│             Other keys              │\n"
     "├─────────────────────────────────────┤\n"
     "│ Mark location            M        ↑ │\n"
     "│ Clear all marks          C        ▒ │\n"
     "│                                   ▒ │\n"
     "│  - Multiplayer -                  ▒ │\n"
     "│ Send message             (none)   ▒ │\n"
     "│ - to player 1            (none)   ▒ │\n"
     "│ - to player 2            (none)   ▒ │\n"
     "│ - to player 3            (none)   ▒ │\n"
     "│ - to player 4            (none)   ▒ │\n"
     "│ - to player 5            (none)   ▒ │\n"
     "│ - to player 6            (none)   ▒ │\n"
     "│ - to player 7            (none)   █ │\n"
     "│ - to player 8            (none)   ↓ │\n"
     "├─────────────────────────────────────┤\n"
     "│ ESC=Close              ENTER=Select │\n"
     "└─────────────────────────────────────┘"},
};

// The table drives the whole test. Its game values are flags, so one entry can cover several
// games: Doom and Heretic share one keyboard window, while Hexen and Strife have entries of their
// own because of their Jump row, which holds / in one and A in the other. A row added to a window,
// or a changed default key, has to be carried into the frame of each game that shows it.
TEST_F(KeyboardWindows, ShowEachGamesControls) {
    ExpectWindowFrames(kFrames, "setup-keyboard");
}

// Each case stores a key in one control, runs the conflict resolver on that control and compares
// everything that changed in the settings. Controls fall into groups, such as game controls, menu
// keys and map keys, and a key may be held once in each group. UP, for instance, moves the player,
// the menu cursor and the map at the same time, and giving it to a weapon takes it from Move
// Forward alone.
TEST_F(KeyboardWindows, AKeyGivenToAControlLeavesTheOthersOfItsGroupOnly) {
    struct ConflictCase {
        const char* name;
        // An index, not one of the flags that the frame table combines: 0 is Doom, 1 Heretic, 2
        // Hexen and 3 Strife.
        int game;
        // Address of the global that holds the control's key. The test writes through it, and the
        // resolver gets the same address to tell which control was just set.
        int* variable;
        // The key as the program holds it in memory, a character or a TSK_ constant. It differs
        // from the number in the vanilla file: ' ' here is written there as 57.
        int key;
        // Written values (scan codes in the vanilla file) of every setting that changed.
        std::map<std::string, std::string> changed;
    };
    // The cases come in two sorts. Where the map names two settings, the second is the control
    // that lost its key and is written as 0. Where it names one, the key was held elsewhere but
    // outside the group, so its other holder must stay as it was: in Hexen, player 1's message key
    // is B by default and keeps it when player 5's is given B too.
    const ConflictCase cases[] = {
        {"Fire/Attack given the key of Use",
         0,
         &key_fire,
         ' ',
         {{"key_fire", "57"}, {"key_use", "0"}}},
        // Both hold UP by default; the automap is another group.
        {"menu up given the key of map north", 0, &key_menu_up, TSK_UP, {}},
        {"menu up given a key of the game controls", 0, &key_menu_up, ',', {{"key_menu_up", "51"}}},
        {"confirm is in no group", 0, &key_menu_confirm, 'n', {{"key_menu_confirm", "49"}}},
        {"a weapon given the key of Move Forward",
         0,
         &key_weapon1,
         TSK_UP,
         {{"key_weapon1", "72"}, {"key_up", "0"}}},
        {"map north given the key of the map toggle",
         0,
         &key_map_north,
         TSK_TAB,
         {{"key_map_north", "15"}, {"key_map_toggle", "0"}}},
        {"player 1's message key given Save game's key",
         0,
         &key_multi_msgplayer[0],
         TSK_F2,
         {{"key_multi_msgplayer1", "60"}, {"key_menu_save", "0"}}},
        {"player 5's message key is in no group",
         2,
         &key_multi_msgplayer[4],
         'b',
         {{"key_multi_msgplayer5", "48"}}},
        {"pause is a game control, not a shortcut", 0, &key_pause, TSK_F1, {{"key_pause", "59"}}},
        {"an artifact given the key of Inventory left",
         1,
         &key_arti_urn,
         '[',
         {{"key_arti_urn", "26"}, {"key_invleft", "0"}}},
        {"Strife's look up given Use health's key",
         3,
         &key_lookup,
         'h',
         {{"key_lookUp", "35"}, {"key_useHealth", "0"}}},
        // Previous and next weapon hold no key already.
        {"cleared entries clear nothing", 0, &key_prevweapon, 0, {}},
    };
    // The cases don't build on each other, so they can be reordered or added to freely as long as
    // each one lists its changes against the game's defaults.
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The key variables are globals, so each case needs the defaults back. Without this, the
        // first case would leave Use with no key, and later cases would start from what earlier
        // ones had cleared.
        UseGameAfresh(c.game);
        // The whole map is compared, not just the entries of interest, so a control that is
        // cleared by mistake fails the case as surely as one that is wrongly kept. A control given
        // the key it already has doesn't count as changed, which is why menu up with UP expects an
        // empty map.
        EXPECT_EQ(ChangedSettings(c.game,
                                  [&] {
                                      *c.variable = c.key;
                                      // The resolver is told which control was set but not which
                                      // key it got, so the new key must be in the variable before
                                      // this call. The control passed here keeps its key, and the
                                      // others of its group that hold the same one lose theirs.
                                      SU_ResolveKeyConflict(nullptr, c.variable);
                                  }),
                  c.changed);
    }
}

// The same rule as above, reached through the windows as a player would: Fire/Attack is given
// Space, which Use holds by default. Normally Use ends up with no key. With Shift held while the
// field is activated, both controls keep Space.
TEST_F(KeyboardWindows, CapturedKeysTakeThemFromTheGroupUnlessShiftWasHeld) {
    // Fire/Attack is the first key field of the "Action" rows.
    const std::vector<SDL_Scancode> to_fire = {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
                                               SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN};
    // Both passes send the same keys and differ only in the modifier state during one Enter, so a
    // difference in the results can come from nothing else.
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift held" : "no Shift");
        // Restores Use to Space, which the pass without Shift has just cleared. Otherwise the
        // second pass would have no conflict to leave alone.
        UseGameAfresh(0);
        SU_OpenMainMenu();
        // Two steps down the main menu and Enter lead to the keyboard window. The title check that
        // follows stops the test if the menu order changes, before more keys go to the wrong
        // window.
        Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
        ASSERT_EQ(TS_TopWindow()->title, "Keyboard configuration");
        // Four steps down from Move Forward pass Move Backward, Turn Left and Turn Right and land
        // on Fire/Attack. The count holds for games without a Jump row; with one it would be five.
        Type(to_fire);
        TS_PaintDesktop();
        // Shift is set only now, after the moves through the menus, so it affects nothing but the
        // Enter that opens the key prompt.
        if (shift) {
            // This sets SDL's own record of the modifiers and sends no key event for Shift, so the
            // windows don't see Shift as a key press that could itself be captured.
            SDL_SetModState(KMOD_LSHIFT);
        }
        // Enter on the key field asks for a new key. It is queued and run by itself while the
        // modifier state is still in force.
        ost_test::PushKey(SDL_SCANCODE_RETURN);
        RunQueue();
        // Shift is let go before Space is sent, so the windows must have noted it when the prompt
        // opened, not when the key arrives. Clearing it ahead of the assertion also matters: a
        // failed ASSERT leaves the test at once, and Shift would stay set in SDL for whatever runs
        // next.
        SDL_SetModState(KMOD_NONE);
        // The key prompt has no title, unlike the keyboard window below it, so an empty title
        // shows that the prompt is open and will take the next key.
        ASSERT_EQ(TS_TopWindow()->title, std::nullopt);
        // Space would normally activate the selected item. While the prompt is open it is taken as
        // the new key instead.
        Type({SDL_SCANCODE_SPACE});
        EXPECT_EQ(key_fire, ' ');
        // Use keeps Space only if Shift was held; 0 is the value of a control without a key, shown
        // in the window as (none).
        EXPECT_EQ(key_use, shift ? ' ' : 0);
        TS_PaintDesktop();
        // The variables alone don't prove that the window follows them. The Use field has to show
        // its loss as well, though the player changed only the field beside it.
        const std::string frame = ost_test::FrameText(TS_TopWindow());
        EXPECT_NE(frame.find(shift ? "│ Fire/Attack    SPACE     Use            SPACE    │"
                                   : "│ Fire/Attack    SPACE     Use            (none)   │"),
                  std::string::npos)
            << frame;
        // The main menu and the keyboard window are still open here. They must go before the next
        // pass, which opens its own main menu and counts its steps from the first entry.
        ost_test::DismissAllWindows();
    }
}

// The check box has no setting of its own but is derived from joyb_speed: 20 and above counts as
// always running, 19 and below doesn't. Ticking writes 29 and unticking writes 2, whatever number
// was there before.
TEST_F(KeyboardWindows, AlwaysRunMirrorsTheSpeedButton) {
    struct AlwaysRunCase {
        const char* name;
        // Kept as text because it is pasted into a line of the settings file and not assigned to
        // the variable.
        const char* speed_in_file;
        // The state of the box when the window opens, before any toggle. The cases with 19 and 20
        // sit on either side of the limit.
        bool ticked;
        // How often Space is pressed on the box. Two presses on 25 give 2 and then 29, so the
        // first number isn't remembered. No press leaves 20 as it was, which shows that opening
        // and closing the window doesn't rewrite the value.
        int toggles;
        const char* saved;
    } const cases[] = {
        {"25 untick and tick", "25", true, 2, "29"},
        {"25 untick", "25", true, 1, "2"},
        {"20 is running already", "20", true, 0, "20"},
        {"19 tick", "19", false, 1, "29"},
        {"2 tick", "2", false, 1, "29"},
    };
    for (const AlwaysRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The game starts from a settings file with this single line, a padded name and then the
        // value. The text belongs to a temporary string that lives only until the call returns, so
        // the pointer must not be used later.
        UseGameAfresh(
            0, (std::string("joyb_speed                    ") + c.speed_in_file + "\n").c_str());
        // The window is opened directly, without the main menu, so it is the only one and a single
        // Escape below is enough to close it.
        SU_KeyboardWindow(nullptr, nullptr);
        TsWindow* window = TS_TopWindow();
        TS_PaintDesktop();
        const std::string frame = ost_test::FrameText(window);
        // Checked before any key is sent, so this tests how the number from the file is read,
        // separately from what the toggles write.
        EXPECT_NE(frame.find(c.ticked ? "(•) Always run" : "( ) Always run"), std::string::npos)
            << frame;
        // Down past the movement and action rows to the check box.
        Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
              SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN});
        // With 0 toggles nothing is pressed, and only the way from the file through the window and
        // back to the file is tested.
        for (int i = 0; i < c.toggles; ++i) {
            Type({SDL_SCANCODE_SPACE});
        }
        // Nothing else in the loop closes the window, so this Escape is also what keeps windows
        // from piling up from one case to the next.
        Type({SDL_SCANCODE_ESCAPE});
        // The result is read from the file, so the settings have to be written out first; until
        // then default.cfg still holds the number the case started with.
        CFG_SaveAll();
        EXPECT_EQ(Saved(ConfigFile("default.cfg"), "joyb_speed"), c.saved);
    }
}

// The box is worded the other way round from the variable behind it: unticked means the vanilla
// mapping is on, and ticking the box sets vanilla_keyboard_mapping to 0. Code that shows or
// changes the box has to keep this reversal.
TEST_F(KeyboardWindows, NativeMappingIsTheInverseOfTheVanillaMapping) {
    UseGameAfresh(0);
    SU_KeyboardWindow(nullptr, nullptr);
    TS_PaintDesktop();
    // Settings made afresh leave the box unticked, so the single Space below is sure to tick it.
    EXPECT_NE(ost_test::FrameText(TS_TopWindow()).find("( ) Use native keyboard mapping"),
              std::string::npos);
    // Seven steps down reach the second check box, one further than Always run, and Space then
    // toggles it.
    Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE});
    TS_PaintDesktop();
    // The repainted window must show the tick as well, so the display and the variable are checked
    // to have moved together, in opposite senses.
    EXPECT_NE(ost_test::FrameText(TS_TopWindow()).find("(•) Use native keyboard mapping"),
              std::string::npos);
    EXPECT_EQ(su_keyboard.vanilla_keyboard_mapping, 0);
}

// Checks that each button opens its own list and that the keyboard window stays open beneath it.
TEST_F(KeyboardWindows, ButtonsOpenTheTwoListsOverTheWindow) {
    const struct {
        // Both ways go five steps down to the row of buttons, one below Fire/Attack. Enter there
        // opens the left one, More controls; a step to the right first selects Other keys.
        std::vector<SDL_Scancode> keys;
        const char* title;
    } cases[] = {
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN},
         "Extra keyboard controls"},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN},
         "Other keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Heretic's keyboard window has the same rows as Doom's. In Hexen or Strife the Jump row
        // would put the buttons one step further down, and the key lists above would stop at
        // Fire/Attack.
        UseGameAfresh(1);
        SU_KeyboardWindow(nullptr, nullptr);
        Type(c.keys);
        EXPECT_EQ(TS_TopWindow()->title, c.title);
        // Two windows, the list and the keyboard window under it. A list that replaced its parent
        // would still pass the title check but leave a count of 1.
        EXPECT_EQ(TS_WindowCount(), 2);
        // Needed for the count as well: windows left over from the first case would be added to
        // those of the second, giving 4 instead of 2.
        ost_test::DismissAllWindows();
    }
}

} // namespace
