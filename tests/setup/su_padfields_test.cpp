// The controller axis and button fields: what they show, capturing a button and calibrating
// an axis with real SDL virtual joysticks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "config/controls.h"
#include "setup/su_axisfield.h"
#include "setup/su_controller.h"
#include "setup/su_padbutton.h"
#include "setup/su_startup.h"
#include "tests/setup/su_pad_fixture.h"
#include "tests/support/death_test.h"

namespace {

using ost_test::VirtualPad;

// Drives the controller settings' axis and button fields with typed keys and virtual joystick
// events, then checks the text they draw and the settings they write. The fields point straight at
// globals (su_controller and the joyb_ variables), so a test sets those, shows a field in a window
// titled "Fields", and reads them back afterwards. Table tests share these globals between rows,
// so a row assigns what it depends on and dismisses its windows before the next. Calibration adds
// an attached stick and helpers that hold a push while the calibrate button is pressed and read
// the prompt that follows.
const VirtualPad kStick = {.name = "Homemade Stick", .axes = 4, .buttons = 8, .hats = 1};
// The vendor and product make SDL report controller type 1, which the trigger test asserts before
// it relies on the name "LT".
const VirtualPad kXbox = {.name = "Virtual Pad",
                          .axes = 6,
                          .buttons = 15,
                          .vendor = ost_test::kXbox360Vendor,
                          .product = ost_test::kXbox360Product,
                          .game_controller = true};

class PadFields : public ost_test::PadScreenFixture {
  protected:
    // The base goes first because it starts the joystick subsystem. Tests assign their own values
    // after this, over whatever loading the settings left.
    void SetUp() override {
        PadScreenFixture::SetUp();
        SU_UseGame(&su_games[0]);
        SU_LoadGameSettings();
    }
    // The field alone in a window, focused; the cells it was drawn on.
    static TsWidget* Show(TsWidget* field) {
        // TopTitle() returning "Fields" is how the tests tell that a prompt opened over this
        // window has closed again.
        TsWindow* window = TS_OpenWindow("Fields");
        TS_AddToTable(window, field);
        // Callers read the field's position and width right after this, so the window has to be
        // laid out by then.
        TS_PaintDesktop();
        return field;
    }
    static std::string Text(TsWidget* field) {
        // Painting again picks up settings changed since the last frame. The row read back spans
        // the field's full width, trailing blanks included.
        TS_PaintDesktop();
        return ost_test::ScreenRect(field->x, field->y, field->width, 1);
    }
    static TsWidget* TurnField() {
        SuControllerSettings& c = su_controller;
        // The field gets the addresses of the settings, not their values, so unassigning or
        // calibrating shows up directly in su_controller.
        return SU_CreateAxisField(&c.joystick_x_axis, &c.joystick_x_invert, &c.joystick_x_dead_zone,
                                  SU_AXIS_HORIZONTAL);
    }
    static TsWidget* ForwardField() {
        SuControllerSettings& c = su_controller;
        return SU_CreateAxisField(&c.joystick_y_axis, &c.joystick_y_invert, &c.joystick_y_dead_zone,
                                  SU_AXIS_VERTICAL);
    }
    // The top window's text between its title and its action row.
    static std::string Prompt() {
        TS_PaintDesktop();
        // The result is the complete frame, with borders and the "ESC=Close" row, so callers
        // either compare all of it or search it for a phrase.
        const std::string frame = ost_test::FrameText(TS_TopWindow());
        return frame;
    }
};

struct AxisTextCase {
    int use_gamepad;
    int code;
    const char* text;
};

TEST_F(PadFields, AxisFieldShowsTheAxisCode) {
    // With use_gamepad off, a code from 0x10000 is a button pair: the low byte is the first button
    // and the next byte the second, so 0x10507 reads #7+#5. From 0x20000 it is a hat: the low byte
    // is its number and the next byte 1 for horizontal or 2 for vertical, so 0x20203 is hat 3,
    // vertical. Any negative code tried here shows "(none)" without a gamepad, but with one only
    // -1 does and -2 is unknown.
    const AxisTextCase cases[] = {
        {0, -1, "(none)"},
        {0, -7, "(none)"},
        {0, 3, "AXIS #3"},
        {0, 0x10507, "BUTTONS #7+#5"},
        {0, 0x20100, "HAT #0 (horizontal)"},
        {0, 0x20203, "HAT #3 (vertical)"},
        {1, -1, "(none)"},
        {1, 0, "Left X"},
        {1, 1, "Left Y"},
        {1, 2, "Right X"},
        {1, 3, "Right Y"},
        {1, 4, "(unknown)"},
        {1, -2, "(unknown)"},
    };
    for (const AxisTextCase& c : cases) {
        su_controller.use_gamepad = c.use_gamepad;
        su_controller.joystick_x_axis = c.code;
        TsWidget* field = Show(TurnField());
        std::string expected = c.text;
        // Padded to the width the window gave it.
        expected.resize(field->width, ' ');
        // Comparing the padded row, not just its start, also catches characters left behind a
        // shorter text.
        EXPECT_EQ(Text(field), expected) << c.use_gamepad << " " << c.code;
        ost_test::DismissAllWindows();
    }
}

struct ButtonTextCase {
    int use_gamepad;
    int gamepad_type;
    int value;
    // Physical-button table entry 3.
    int entry3;
    const char* text;
};

TEST_F(PadFields, ButtonFieldShowsTheButtonTheSettingStandsFor) {
    // Value 3 is looked up in physical_buttons, and plain button numbers are shown from one: entry
    // 11 reads "BUTTON #12". The values from 15 up stand for themselves, so 20 reads "BUTTON #21"
    // whatever entry 3 holds. With a gamepad, 21 and 22 are the triggers, and the name depends on
    // the type: 21 is "LT" for type 1 but "L2" for type 4.
    const ButtonTextCase cases[] = {
        {0, 0, -1, 3, "(none)"},
        {0, 0, 3, 11, "BUTTON #12"},
        {0, 0, 20, 3, "BUTTON #21"},
        {1, 1, 21, 3, "LT"},
        {1, 4, 21, 3, "L2"},
        {1, 1, 3, 22, "RT"},
        {1, 3, 3, 1, "CIRCLE"},
        {1, 5, 0, 3, "B"},
        {1, 2, 16, 3, "P1"},
        {1, 7, 15, 3, "MUTE"},
        {1, 4, 20, 3, "TOUCH"},
        // A button the type has no name for, and a type without names.
        {1, 1, 15, 3, "BUTTON #16"},
        {1, 0, 3, 9, "BUTTON #10"},
        {1, 1, 30, 3, "(unknown)"},
        {1, 1, 3, 23, "(unknown)"},
        {1, 1, -1, 3, "(none)"},
    };
    for (const ButtonTextCase& c : cases) {
        su_controller.use_gamepad = c.use_gamepad;
        su_controller.gamepad_type = c.gamepad_type;
        su_controller.physical_buttons[3] = c.entry3;
        joyb_fire = c.value;
        TsWidget* field = Show(SU_CreatePadButtonField(&joyb_fire));
        std::string expected = c.text;
        expected.resize(field->width, ' ');
        EXPECT_EQ(Text(field), expected) << c.gamepad_type << " " << c.value;
        // Bright white on the focus bar.
        EXPECT_EQ(ost_test::CellAttr(field->x, field->y), 0x7f);
        ost_test::DismissAllWindows();
    }
}

TEST_F(PadFields, AxisFieldsAreTwentyWideAndButtonFieldsTen) {
    for (int use_gamepad : {0, 1}) {
        su_controller.use_gamepad = use_gamepad;
        TsWidget* axis = TurnField();
        TsWidget* button = SU_CreatePadButtonField(&joyb_fire);
        // Measured outside a window, the fields report their own size; inside one they can be
        // given more width, which is why the text tests pad to field->width.
        TS_Measure(axis);
        TS_Measure(button);
        EXPECT_EQ((std::vector<int>{axis->width, axis->height, button->width, button->height}),
                  (std::vector<int>{20, 1, 10, 1}));
        // These fields were never added to a window, so the test has to destroy them itself.
        TS_DestroyWidget(axis);
        TS_DestroyWidget(button);
    }
}

TEST_F(PadFields, BackspaceAndDeleteUnassignAndLeaveTheKeyToTheWindow) {
    for (int use_gamepad : {0, 1}) {
        su_controller.use_gamepad = use_gamepad;
        for (int key : {TSK_BACKSPACE, TSK_DELETE}) {
            // Both settings are assigned again for each key, since the round before left them at
            // -1 and a key that did nothing would go unnoticed.
            joyb_use = 4;
            su_controller.joystick_x_axis = 2;
            TsWidget* button = SU_CreatePadButtonField(&joyb_use);
            TsWidget* axis = TurnField();
            // A result of 0 means the field did not consume the key, although it has already
            // changed the setting.
            EXPECT_EQ(TS_DispatchKey(button, key), 0);
            EXPECT_EQ(TS_DispatchKey(axis, key), 0);
            EXPECT_EQ(joyb_use, -1);
            EXPECT_EQ(su_controller.joystick_x_axis, -1);
            EXPECT_EQ(TS_DispatchKey(button, 'x'), 0);
            TS_DestroyWidget(button);
            TS_DestroyWidget(axis);
        }
    }
}

// That the subsystem is stopped is checked in the fixture's TearDown(), which lets go of its own
// hold and then expects nothing to be running.
TEST_F(PadFields, WithoutTheControllerEnterSaysSoAndStopsTheSubsystem) {
    // No device is attached in this test, so index 3 cannot be opened.
    su_controller.joystick_index = 3;
    for (int use_gamepad : {0, 1}) {
        su_controller.use_gamepad = use_gamepad;
        Show(SU_CreatePadButtonField(&joyb_fire));
        Type({SDL_SCANCODE_RETURN});
        EXPECT_EQ(Prompt(), "┌──────────────────────────────────────┐\n"
                            "│ Please configure a controller first! │\n"
                            "├──────────────────────────────────────┤\n"
                            "│              ESC=Close               │\n"
                            "└──────────────────────────────────────┘");
        ost_test::DismissAllWindows();
    }
    // An axis field needs the device only for calibration, which it starts with use_gamepad off;
    // with it on, it opens the invert and dead zone window instead.
    su_controller.use_gamepad = 0;
    Show(TurnField());
    Type({SDL_SCANCODE_RETURN});
    EXPECT_NE(Prompt().find("Please configure a controller first!"), std::string::npos);
}

// Three bindings, fire and use sharing virtual button 0.
struct CaptureCase {
    const char* label;
    bool shift;
    int fire_button;
    // Afterwards.
    int fire;
    int use;
    // Entries 0 to 2 of physical_buttons after the capture.
    std::vector<int> entries;
};

// Fire and use start on slot 0 and strafe on 17, which stands for itself. Capturing button 6 for
// use renumbers the bindings: fire keeps slot 0, use gets slot 1 holding 6, and strafe gets slot 2
// holding 17. Fire loses its binding only when its own button is also 6 and Shift was not held.
TEST_F(PadFields, CaptureGivesTheSettingItsOwnSlotAndClearsOthersUnlessShiftIsHeld) {
    const CaptureCase cases[] = {
        {"ShiftKeepsTheSharedBinding", true, 4, 0, 1, {4, 6, 17}},
        {"ShiftKeepsTheSameButton", true, 6, 0, 1, {6, 6, 17}},
        {"OtherButtonStays", false, 4, 0, 1, {4, 6, 17}},
        // The cleared setting's old slot keeps what renumbering put there.
        {"SameButtonIsCleared", false, 6, -1, 1, {6, 6, 17}},
    };
    const int stick = Attach(kStick);
    su_controller.joystick_index = stick;
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.label);
        joyb_fire = 0;
        joyb_use = 0;
        joyb_strafe = 17;
        joyb_speed = -1;
        su_controller.physical_buttons[0] = c.fire_button;
        // Cleared so that the 17 expected here afterwards must have been written by this case and
        // not left by the one before.
        su_controller.physical_buttons[2] = 0;
        Show(SU_CreatePadButtonField(&joyb_use));
        // Shift is down only while Enter opens the prompt and is up again before the button
        // arrives, so the choice has to be remembered from the opening.
        SDL_SetModState(c.shift ? KMOD_LSHIFT : KMOD_NONE);
        Type({SDL_SCANCODE_RETURN});
        SDL_SetModState(KMOD_NONE);
        // The capture prompt has no title, so "(none)" here means that it is open.
        EXPECT_EQ(TopTitle(), "(none)");
        EXPECT_NE(Prompt().find("Press the new button on the controller..."), std::string::npos);
        Press(stick, 6);
        EXPECT_EQ(TopTitle(), "Fields") << "the prompt closes";
        EXPECT_EQ(joyb_fire, c.fire);
        EXPECT_EQ(joyb_use, c.use);
        EXPECT_EQ(joyb_strafe, 2) << "button 17 renumbered into its own slot";
        EXPECT_EQ(
            (std::vector<int>(su_controller.physical_buttons, su_controller.physical_buttons + 3)),
            c.entries);
        // The hook went with the prompt.
        Press(stick, 1);
        EXPECT_EQ(joyb_use, 1);
        EXPECT_EQ(su_controller.physical_buttons[1], 6);
        ost_test::DismissAllWindows();
    }
}

TEST_F(PadFields, TriggerIsTakenOnlyWhenPulledPastTheThreshold) {
    const int pad = Attach(kXbox);
    ASSERT_TRUE(SDL_IsGameController(pad));
    su_controller.joystick_index = pad;
    su_controller.use_gamepad = 1;
    su_controller.gamepad_type = SDL_GameControllerTypeForIndex(pad);
    ASSERT_EQ(su_controller.gamepad_type, 1);
    joyb_fire = 5;
    TsWidget* field = Show(SU_CreatePadButtonField(&joyb_fire));
    Type({SDL_SCANCODE_RETURN});
    // The threshold is inclusive: 3854 leaves the prompt open and 3855 closes it. The stick's
    // 30000 in between shows that other axes do not count, however far they go.
    SetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 3854);
    SetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    ASSERT_EQ(TopTitle(), "(none)") << "3854 and a stick are not a button";
    SetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 3855);
    EXPECT_EQ(TopTitle(), "Fields");
    // Fire began at 5 but ends in slot 0 after the renumbering, and that slot holds 21, the left
    // trigger's number and the first past SDL's own button codes.
    EXPECT_EQ(joyb_fire, 0);
    EXPECT_EQ(su_controller.physical_buttons[0], 21);
    EXPECT_EQ(Text(field).substr(0, 3), "LT ");

    // A trigger still held when the next capture opens the controller would be taken at once.
    SetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Type({SDL_SCANCODE_RETURN});
    Press(pad, SDL_CONTROLLER_BUTTON_X);
    // Fire already owns slot 0, so the second capture replaces that slot's contents.
    EXPECT_EQ(su_controller.physical_buttons[0], SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(Text(field).substr(0, 2), "X ");
}

// Calibration: the stick is pushed (an axis, a held button or a hat) while the calibrate
// button, the first one pressed, is pressed again.
enum PushKind { kAxis, kButton, kHat };
// The value is an axis position, nonzero for a held button, or an SDL_HAT_ direction. For all
// three kinds 0 means released.
struct Push {
    PushKind kind;
    int number;
    int value;
};

// The "|" stands where PromptText() joins two rows of the prompt.
constexpr const char* kCentre = "Center the D-pad or joystick,|and press a button.";
constexpr const char* kUp = "Push the D-pad or joystick up,|and press the button.";
constexpr const char* kDown = "Push the D-pad or joystick down,|and press the button.";
constexpr const char* kLeft = "Push the D-pad or joystick to the|left, and press the button.";
constexpr const char* kRight = "Push the D-pad or joystick to the|right, and press the button.";

class Calibration : public PadFields {
  protected:
    void SetUp() override {
        PadFields::SetUp();
        // The device can be attached only once the base has started the joystick subsystem.
        stick_ = Attach(kStick);
        su_controller.joystick_index = stick_;
    }
    // The prompt's text, lines joined by "|"; empty when no prompt is open.
    static std::string PromptText() {
        // The "Fields" window fails this test too, so an empty result doubles as the sign that
        // calibration has ended.
        if (TopTitle() != "Gamepad/Joystick calibration") {
            return "";
        }
        TS_PaintDesktop();
        TsWindow* prompt = TS_TopWindow();
        std::string text;
        for (int row = prompt->y + 2; row < prompt->y + prompt->height - 1; ++row) {
            std::string line = ost_test::ScreenRect(prompt->x, row, prompt->width, 1);
            // On a blank row find_last_not_of() gives npos, and npos + 1 wraps round to 0, so the
            // whole line is erased.
            line.erase(line.find_last_not_of(' ') + 1);
            // The separator depends on the text so far, so blank rows at the top leave no trace.
            text += (text.empty() ? "" : "|") + line;
        }
        return text;
    }
    // The value is passed apart from the push so that the same push can be held with its own value
    // and released with 0.
    void Apply(const Push& push, int value) {
        switch (push.kind) {
        case kAxis:
            SetAxis(stick_, push.number, value);
            break;
        case kButton:
            SetButton(stick_, push.number, value != 0 ? 1 : 0);
            break;
        case kHat:
            SetHat(stick_, push.number, static_cast<Uint8>(value));
            break;
        }
    }
    // Presses the calibrate button (0) with the push held; the prompt shown afterwards.
    std::string PressWith(const Push& push) {
        // The push must already be held when button 0 goes down, since that press is what samples
        // the stick. It is released afterwards so that the next prompt starts from a centred
        // stick. Button 0 must have been chosen by an earlier press at the centre prompt.
        Apply(push, push.value);
        Press(stick_, 0);
        Apply(push, 0);
        return PromptText();
    }
    int stick_ = -1;
};

// Never applied: the test checks for the negative number first.
constexpr Push kNoPush = {kAxis, -1, 0};

struct CalibrationCase {
    const char* label;
    int orientation;
    Push first;
    // Another axis pushed less far at the same time; axis -1 for none.
    Push weaker;
    // Held at the prompt for the other direction; a button number or -1.
    int second;
    int code;
    // 0 when the direction asked for gave a negative axis value or the matching hat direction, 1
    // when it gave the opposite.
    int invert;
    std::vector<std::string> prompts;
};

TEST_F(Calibration, FindsTheAxisButtonPairOrHatAndItsDirection) {
    // The prompts ask for left or up, which are negative on an SDL axis, so -20000 at "left" gives
    // invert 0 and 20000 gives 1. Distance is compared without its sign: 25000 beats -24999. An
    // axis must pass 8192, so in "HatRight" axis 3 at exactly 8192 does not keep the hat from
    // being taken. In "ButtonPairVertical" the held button wins over the hat held with it, and
    // buttons 3 and 6 become 0x10603.
    const CalibrationCase cases[] = {
        {"AxisPushedLeft",
         SU_AXIS_HORIZONTAL,
         {kAxis, 0, -20000},
         {kAxis, 1, 8000},
         -1,
         0,
         0,
         {kCentre, kLeft}},
        {"AxisPushedRight",
         SU_AXIS_HORIZONTAL,
         {kAxis, 0, 20000},
         kNoPush,
         -1,
         0,
         1,
         {kCentre, kLeft}},
        {"FurthestAxisWins",
         SU_AXIS_VERTICAL,
         {kAxis, 2, 25000},
         {kAxis, 1, -24999},
         -1,
         2,
         1,
         {kCentre, kUp}},
        {"AxisBarelyPushedIsNotTaken",
         SU_AXIS_VERTICAL,
         {kAxis, 1, -8192},
         kNoPush,
         -1,
         1,
         0,
         {kCentre, kUp, kUp}},
        {"ButtonPair",
         SU_AXIS_HORIZONTAL,
         {kButton, 5, 1},
         kNoPush,
         7,
         0x10705,
         0,
         {kCentre, kLeft, kRight}},
        {"ButtonPairVertical",
         SU_AXIS_VERTICAL,
         {kButton, 3, 1},
         {kHat, 0, SDL_HAT_UP},
         6,
         0x10603,
         0,
         {kCentre, kUp, kDown}},
        {"HatDownAtUp",
         SU_AXIS_VERTICAL,
         {kHat, 0, SDL_HAT_DOWN},
         kNoPush,
         -1,
         0x20200,
         1,
         {kCentre, kUp}},
        {"HatUp", SU_AXIS_VERTICAL, {kHat, 0, SDL_HAT_UP}, kNoPush, -1, 0x20200, 0, {kCentre, kUp}},
        {"HatLeft",
         SU_AXIS_HORIZONTAL,
         {kHat, 0, SDL_HAT_LEFT},
         kNoPush,
         -1,
         0x20100,
         0,
         {kCentre, kLeft}},
        {"HatRight",
         SU_AXIS_HORIZONTAL,
         {kHat, 0, SDL_HAT_RIGHT},
         {kAxis, 3, 8192},
         -1,
         0x20100,
         1,
         {kCentre, kLeft}},
    };
    for (const CalibrationCase& c : cases) {
        SCOPED_TRACE(c.label);
        // No case expects 9 as a code or 5 as an invert flag, so a setting that was never written
        // stands out.
        su_controller.joystick_x_axis = 9;
        su_controller.joystick_y_axis = 9;
        su_controller.joystick_x_invert = 5;
        su_controller.joystick_y_invert = 5;
        TsWidget* field = Show(c.orientation == SU_AXIS_VERTICAL ? ForwardField() : TurnField());
        Type({SDL_SCANCODE_RETURN});
        std::vector<std::string> prompts = {PromptText()};
        // The first press, with the stick centred, makes button 0 the calibrate button and moves
        // on to the first direction.
        Press(stick_, 0);
        prompts.push_back(PromptText());
        if (c.weaker.number >= 0) {
            // Held before PressWith() and released after it, so that both pushes are present at
            // the moment of the press.
            Apply(c.weaker, c.weaker.value);
        }
        std::string after = PressWith(c.first);
        if (c.weaker.number >= 0) {
            Apply(c.weaker, 0);
        }
        // Just past the limit is taken.
        if (c.first.kind == kAxis && c.first.value == -8192) {
            // The press at -8192 brought up the same prompt again, which is recorded as the third
            // entry before trying one step further.
            prompts.push_back(after);
            after = PressWith({kAxis, 1, -8193});
        }
        if (c.second >= 0) {
            // A button covers only one direction, so a second prompt asks for the opposite one.
            // Its button goes into the second byte: 5 and then 7 give 0x10705.
            prompts.push_back(after);
            after = PressWith({kButton, c.second, 1});
        }
        EXPECT_EQ(after, "") << "the prompt closed";
        EXPECT_EQ(prompts, c.prompts);
        const SuControllerSettings& s = su_controller;
        const bool vertical = c.orientation == SU_AXIS_VERTICAL;
        EXPECT_EQ(vertical ? s.joystick_y_axis : s.joystick_x_axis, c.code);
        EXPECT_EQ(vertical ? s.joystick_y_invert : s.joystick_x_invert, c.invert);
        EXPECT_EQ(vertical ? s.joystick_x_axis : s.joystick_y_axis, 9) << "the other axis";
        (void)field;
        ost_test::DismissAllWindows();
    }
}

TEST_F(Calibration, AnAxisRestingOffCentreIsReportedAndNeverTaken) {
    // Set before calibration starts, so the axis is already off centre when the first press
    // records how the stick rests.
    SetAxis(stick_, 3, 10000);
    Show(TurnField());
    Type({SDL_SCANCODE_RETURN});
    testing::internal::CaptureStdout();
    Press(stick_, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Ignoring uncentered joystick axis #3: 10000\n");
    // Even at full deflection the ignored axis counts as nothing pushed, so the same prompt stays.
    EXPECT_EQ(PressWith({kAxis, 3, 32767}), kLeft) << "only the resting axis moved";
    // PressWith() left axis 3 at 0. It is pushed out again so that axis 0 must be chosen although
    // axis 3 is further from the centre.
    SetAxis(stick_, 3, 32767);
    EXPECT_EQ(PressWith({kAxis, 0, -20000}), "");
    EXPECT_EQ(su_controller.joystick_x_axis, 0);
    EXPECT_EQ(su_controller.joystick_x_invert, 0);
}

TEST_F(Calibration, PressesFromAnotherJoystickOrOfAnotherButtonAreIgnored) {
    const int other = Attach(kStick);
    su_controller.joystick_x_axis = 7;
    Show(TurnField());
    Type({SDL_SCANCODE_RETURN});
    // This press fixes the button number at 4 for the rest of the calibration, but from here on
    // only the configured stick's button 4 counts.
    Press(other, 4);
    ASSERT_EQ(PromptText(), kLeft) << "the calibrate button may come from any joystick";
    // With the axis pushed, either of the next two presses would finish the calibration if it were
    // accepted.
    SetAxis(stick_, 0, -20000);
    Press(other, 4);
    Press(stick_, 2);
    EXPECT_EQ(PromptText(), kLeft);
    EXPECT_EQ(su_controller.joystick_x_axis, 7) << "untouched so far";
    SetAxis(stick_, 0, 0);
    // The right button on the right stick, but with the axis back at 0 there is nothing to take.
    Press(stick_, 4);
    EXPECT_EQ(PromptText(), kLeft) << "nothing pushed";
    SetAxis(stick_, 0, 20000);
    Press(stick_, 4);
    EXPECT_EQ(PromptText(), "");
    EXPECT_EQ(su_controller.joystick_x_invert, 1);
}

TEST_F(Calibration, AbortAtAnyStageLeavesTheSettingsAsTheyWere) {
    // Stage 0 aborts at the centre prompt, stage 1 at the left prompt, and stage 2 at the right
    // prompt, when button 5 has been accepted for left but nothing may have been stored yet.
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        su_controller.joystick_x_axis = 0x20103;
        su_controller.joystick_x_invert = 1;
        Show(TurnField());
        Type({SDL_SCANCODE_RETURN});
        if (stage > 0) {
            Press(stick_, 0);
        }
        if (stage > 1) {
            ASSERT_EQ(PressWith({kButton, 5, 1}), kRight);
        }
        Type({SDL_SCANCODE_ESCAPE});
        EXPECT_EQ(PromptText(), "");
        EXPECT_EQ(TopTitle(), "Fields");
        // Nothing listens any more.
        PressWith({kButton, 6, 1});
        // At stage 2, a calibration still listening would have completed the pair with button 6
        // and stored 0x10605.
        EXPECT_EQ(su_controller.joystick_x_axis, 0x20103);
        EXPECT_EQ(su_controller.joystick_x_invert, 1);
        ost_test::DismissAllWindows();
    }
}

TEST_F(PadFields, GameControllerAxisOpensInvertAndDeadZoneOnly) {
    su_controller.use_gamepad = 1;
    su_controller.joystick_x_axis = 2;
    su_controller.joystick_x_dead_zone = 33;
    TsWidget* field = Show(TurnField());
    // Opened by a click on the field's first cell here, where the other tests press Enter.
    ost_test::PushCellClick(field->x, field->y);
    RunQueue();
    EXPECT_EQ(TopFrame(), "┌────────────────────┐\n"
                          "│   Configure axis   │\n"
                          "├────────────────────┤\n"
                          "│ ( ) Invert         │\n"
                          "│ Dead zone  ←  33 → │\n"
                          "├────────────────────┤\n"
                          "│     ESC=Close      │\n"
                          "└────────────────────┘");
    // Space ticks Invert, which has the focus when the window opens, and Down moves on to the dead
    // zone.
    Type({SDL_SCANCODE_SPACE, SDL_SCANCODE_DOWN});
    // From 33 down to 10 is 23, so 30 presses run past the lower limit and show that the value
    // stops there.
    for (int i = 0; i < 30; ++i) {
        Type({SDL_SCANCODE_LEFT});
    }
    EXPECT_EQ(su_controller.joystick_x_invert, 1);
    EXPECT_EQ(su_controller.joystick_x_dead_zone, 10);
    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(su_controller.joystick_x_axis, 2);
    EXPECT_EQ(TopTitle(), "Fields");
}

TEST_F(PadFields, CapturingForASettingOutsideTheButtonListIsFatal) {
    const int stick = Attach(kStick);
    su_controller.joystick_index = stick;
    M_SetArgs({"ostrelind-setup", "-nogui"});
    // A local variable is none of the button settings, so the capture cannot find it among them.
    int stray = 0;
    Show(SU_CreatePadButtonField(&stray));
    // Opening the prompt raises no error; the setting is looked up only once a button has been
    // captured.
    Type({SDL_SCANCODE_RETURN});
    // GoogleTest runs the press in a child process, so the exit does not end the test program and
    // TearDown() still runs here.
    EXPECT_EXIT(Press(stick, 2), ::testing::ExitedWithCode(ost_test::kFatalStatus),
                ost_test::StderrIs("Couldn't find virtual button\n\n"));
}

} // namespace
