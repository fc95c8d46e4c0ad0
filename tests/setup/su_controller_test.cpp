// Controller layouts: how a layout numbers the virtual buttons, which layout a game
// controller's mapping gets, and which joysticks the profile table names.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "config/controls.h"
#include "setup/su_controller.h"
#include "setup/su_game.h"
#include "tests/setup/su_pad_fixture.h"

namespace {

class ControllerLayouts : public ost_test::SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        SU_UseGame(&su_games[0]);
        SU_RegisterGameSettings();
    }
    // Copies the built-in array into a vector, so that one comparison covers the whole table and a
    // failure prints all of it.
    static std::vector<int> Physical() {
        return {std::begin(su_controller.physical_buttons),
                std::end(su_controller.physical_buttons)};
    }
};

TEST_F(ControllerLayouts, ButtonsAreNumberedInLayoutOrderThroughThePhysicalTable) {
    // The reset layout goes first, so that the expectations do not rest on bindings left from
    // before.
    SU_ApplyControllerLayout(su_reset_layout);
    // The mapping names both shoulders, both triggers and both sticks, which selects the two-stick
    // layout.
    SU_ApplyControllerLayout(SU_GameControllerLayoutFor(
        "x,a:b0,leftshoulder:b9,rightshoulder:b10,lefttrigger:a4,righttrigger:a5,leftx:a0,"
        "rightx:a2"));
    EXPECT_EQ(su_controller.joystick_x_axis, 2);
    EXPECT_EQ(su_controller.joystick_strafe_axis, 0);
    EXPECT_EQ(su_controller.joystick_look_axis, 3);
    // A binding holds a virtual number, and the physical table turns it into the real button: fire
    // is virtual 0, whose entry below is 22, and the previous weapon is virtual 4, whose entry is
    // 9.
    EXPECT_EQ((std::vector<int>{joyb_fire, joyb_speed, joyb_use}), (std::vector<int>{0, 1, 2}));
    // Doom has no jump button; its entry still takes virtual button 3.
    EXPECT_EQ(joyb_prevweapon, 4);
    EXPECT_EQ(joyb_menu_activate, 6);
    EXPECT_EQ(joyb_toggle_automap, 7);
    EXPECT_EQ((std::vector<int>{joyb_strafe, joyb_strafeleft, joyb_straferight}),
              (std::vector<int>{-1, -1, -1}));
    // The last three entries, 14 to 16, still hold their own index, while virtual 3, the place of
    // the jump button, leads to 0.
    EXPECT_EQ(Physical(),
              (std::vector<int>{22, 21, 1, 0, 9, 10, 6, 3, 2, 13, 14, 11, 12, 7, 14, 15, 16}));
}

TEST_F(ControllerLayouts, AlwaysRunKeepsItsValueAndTakesNoButton) {
    // Set before both layouts are applied, so the value has to survive the reset as well as the
    // profile.
    joyb_speed = 29;
    SU_ApplyControllerLayout(su_reset_layout);
    SU_ApplyControllerLayout(su_joystick_profiles[7].layout);
    EXPECT_EQ(joyb_speed, 29);
    // J7 lists fire 0, speed 1 (skipped), jump 3 (not Doom's, but numbered), use 2, ...
    EXPECT_EQ((std::vector<int>{joyb_fire, joyb_use, joyb_strafeleft}),
              (std::vector<int>{0, 2, 3}));
    // The skipped speed button takes no virtual number, so jump moves up to virtual 1 with
    // physical 3, use is virtual 2 with physical 2, and physical 1 appears nowhere in the table.
    EXPECT_EQ(Physical(),
              (std::vector<int>{0, 3, 2, 6, 7, 4, 5, 11, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(su_controller.joystick_x_axis, 0x20100);
}

TEST(ControllerMappings, LayoutFollowsShouldersTriggersAndSticks) {
    const std::string all = "leftshoulder,rightshoulder,lefttrigger,righttrigger";
    // The three mappings differ by one step each: all controls, then no right stick, then both
    // sticks but no right trigger.
    const ControllerLayout g1 = SU_GameControllerLayoutFor((all + ",leftx,rightx").c_str());
    const ControllerLayout g2 = SU_GameControllerLayoutFor((all + ",leftx").c_str());
    const ControllerLayout g3 =
        SU_GameControllerLayoutFor("leftshoulder,rightshoulder,lefttrigger,leftx,rightx");
    EXPECT_NE(g1, g2);
    EXPECT_NE(g2, g3);
    EXPECT_NE(g1, g3);
    // A single missing trigger is enough to get the same layout as a pad without a mapping.
    EXPECT_EQ(SU_GameControllerLayoutFor(nullptr), g3) << "no mapping counts as naming nothing";
    // One entry with a different value in each layout tells which of them was returned, beyond
    // their being different.
    EXPECT_EQ(g2[7].value, 21) << g2[7].name;
    EXPECT_EQ(g3[7].value, 3) << g3[7].name;
}

TEST(JoystickProfiles, NamesMatchExactlyOrByPrefixWithTheirCounts) {
    struct Case {
        const char* name;
        int axes, buttons, hats;
        int row; // 1-based; 0 for none
    };
    // The rows come in near pairs. The button count must agree (16 is found, 12 is not), trailing
    // spaces belong to the name, and upper and lower case differ. "Wiimote (01:02)" is found by
    // the start of its name, and the two NES30 Pro entries are told apart by 15 or 16 buttons.
    const Case cases[] = {
        {"8Bitdo SFC30 GamePad Joystick", 4, 16, 1, 23},
        {"8Bitdo SFC30 GamePad Joystick", 4, 12, 1, 0},
        {"AIRFLO             ", 4, 13, 1, 2},
        {"AIRFLO", 4, 13, 1, 0},
        {"8Bitdo NES30 Pro", 6, 15, 1, 15},
        {"8Bitdo NES30 Pro", 6, 16, 1, 16},
        {"Wiimote (01:02)", 6, 26, 0, 3},
        {"logitech dual action", 4, 12, 1, 0},
    };
    for (const Case& c : cases) {
        const JoystickProfile* found = SU_FindJoystickProfile(c.name, c.axes, c.buttons, c.hats);
        // The result points into the table, so the difference is its index; one is added to keep 0
        // free for "not found".
        const int row = found == nullptr ? 0 : static_cast<int>(found - su_joystick_profiles) + 1;
        EXPECT_EQ(row, c.row) << c.name << " " << c.buttons;
    }
}

// Real SDL virtual devices, with non-zero ids so that SDL keeps their mappings.
class VirtualControllers : public ost_test::SetupFixture {
  protected:
    void SetUp() override {
        SetupFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
        SU_UseGame(&su_games[1]);
        SU_RegisterGameSettings();
    }
    void TearDown() override {
        // The devices are detached while SDL's joystick part is still running, and the base
        // fixture, set up first, is taken down last.
        pads.DetachAll();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
        SetupFixture::TearDown();
    }
    ost_test::VirtualPads pads;
};

TEST_F(VirtualControllers, FullGameControllerGetsTheTwoStickLayout) {
    // Choosing a layout works on the device in joystick_index, so the new device's index has to be
    // stored before the call.
    su_controller.joystick_index =
        pads.Attach({.name = "Virtual Pad", .axes = 6, .buttons = 15, .game_controller = true});
    ASSERT_TRUE(SDL_IsGameController(su_controller.joystick_index));
    SU_ChooseGameControllerLayout();
    EXPECT_EQ(su_controller.joystick_look_axis, 3);
    EXPECT_EQ(joyb_flycenter, 13) << "Heretic binds the flight buttons";
    // The look axis 3 and this first physical button 22 are the values the full mapping string
    // gives in the layout test above.
    EXPECT_EQ(su_controller.physical_buttons[0], 22);
}

TEST_F(VirtualControllers, JoystickNamedInTheTableIsMatchedAndOthersAreReported) {
    const int known =
        pads.Attach({.name = "Logitech Dual Action", .axes = 4, .buttons = 12, .hats = 1});
    const int unknown = pads.Attach({.name = "Homemade Stick", .axes = 2, .buttons = 3});
    const JoystickProfile* profile = SU_MatchJoystickProfile(known);
    ASSERT_NE(profile, nullptr);
    EXPECT_STREQ(profile->name_pattern, "Logitech Dual Action");

    // Capturing starts after the known stick was matched, so the text holds the report on the
    // unknown one alone. Its hats were not given and so count as 0.
    testing::internal::CaptureStdout();
    EXPECT_EQ(SU_MatchJoystickProfile(unknown), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unknown joystick 'Homemade Stick' with 2 axes, 3 buttons, 0 hats\n"
              "Please consider sending in details about your gamepad!\n");
}

} // namespace
