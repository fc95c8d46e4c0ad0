// The "Compatibility" window: both limits shown as check boxes and saved in the extended file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "common/build_config.h"
#include "config/config.h"
#include "setup/su_compat.h"
#include "setup/su_game.h"
#include "setup/su_mainmenu.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

class CompatibilityWindow : public ost_test::SetupScreenFixture {
  protected:
    // The game is chosen before its settings are loaded. Entry 0 is the one whose extended file is
    // "ostrelind-doom.cfg", which the saving test reads back.
    void SetUp() override {
        SetupScreenFixture::SetUp();
        SU_UseGame(&su_games[0]);
        SU_LoadGameSettings();
    }
};

TEST_F(CompatibilityWindow, BothLimitsTickedByDefault) {
    SU_CompatibilityWindow(nullptr, nullptr);
    TsWindow* window = TS_TopWindow();
    // The text is read from the painted screen, so painting has to come before FrameText.
    TS_PaintDesktop();
    EXPECT_EQ(ost_test::FrameText(window), "┌─────────────────────────────┐\n"
                                           "│        Compatibility        │\n"
                                           "├─────────────────────────────┤\n"
                                           "│ (•) Vanilla savegame limit  │\n"
                                           "│ (•) Vanilla demo limit      │\n"
                                           "├─────────────────────────────┤\n"
                                           "│ ESC=Close      ENTER=Select │\n"
                                           "└─────────────────────────────┘");
    EXPECT_EQ(TS_WindowHelpAddress(window), std::string(OST_HELP_SITE) + "setup-compat");
}

// The keys are typed into the open window; the two limits are the texts expected in the saved file
// afterwards.
struct UntickCase {
    const char* label;
    std::vector<SDL_Scancode> keys;
    const char* savegame_limit;
    const char* demo_limit;
};

// Found by gtest when it prints a parameter, so a failure shows the label instead of the raw bytes
// of the struct.
void PrintTo(const UntickCase& c, std::ostream* out) {
    *out << c.label;
}

class Untick : public CompatibilityWindow, public ::testing::WithParamInterface<UntickCase> {};

TEST_P(Untick, SavesZeroForThatLimitOnly) {
    const UntickCase& c = GetParam();
    // Opened from the main menu, as the player does: "Compatibility" is the sixth button.
    SU_OpenMainMenu();
    // The first button is selected when the menu opens, so five steps down reach the sixth.
    Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    ASSERT_EQ(TS_TopWindow()->title, "Compatibility");
    // The window opens on the savegame box: Space alone changes that one, and the demo box needs
    // one step down first.
    Type(c.keys);
    Type({SDL_SCANCODE_ESCAPE});
    // The boxes change the settings in memory; they must be written out before the file can be
    // read back.
    CFG_SaveAll();
    const std::string extended = ConfigFile("ostrelind-doom.cfg");
    EXPECT_EQ(Saved(extended, "vanilla_savegame_limit"), c.savegame_limit);
    EXPECT_EQ(Saved(extended, "vanilla_demo_limit"), c.demo_limit);
}

// Space and Return both toggle a box. In the last case Space takes the savegame limit from 1 to 0
// and Return puts it back to 1.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Untick,
    ::testing::Values(
        UntickCase{"DemoLimit", {SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE}, "1", "0"},
        UntickCase{"SavegameLimit", {SDL_SCANCODE_SPACE}, "0", "1"},
        UntickCase{"NeitherWhenTickedAgain", {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN}, "1", "1"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
