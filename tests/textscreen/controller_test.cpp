#include "textscreen/controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/screen_harness.h"
#include "tests/support/virtual_pads.h"
#include "textscreen/textscreen.h"

namespace {

using ost_test::VirtualPad;

const VirtualPad kStick = {.name = "Homemade Stick", .axes = 3, .buttons = 6, .hats = 1};
const VirtualPad kPad = {.name = "Virtual Pad", .axes = 6, .buttons = 15, .game_controller = true};

using Seen = std::tuple<int, int, int, bool>; // kind, device, number, value > 0

// A prompt that holds a session in its context, as the controller fields' prompts do.
struct Holder : TsWindowContext {
    TsControllerSession session;
    std::vector<Seen> seen;
};

int Record(const TsControllerEvent& event, void* holder) {
    static_cast<Holder*>(holder)->seen.emplace_back(event.kind, event.device, event.number,
                                                    event.value > 0);
    return 1;
}

// A stick at index 0 and a game controller at 1; the fixture holds the joystick subsystem so
// that the devices live, and nothing else may be left running after it lets go.
class ControllerTest : public ost_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        ASSERT_EQ(pads_.Attach(kStick), 0);
        ASSERT_EQ(pads_.Attach(kPad), 1);
    }
    void TearDown() override {
        ost_test::DismissAllWindows();
        pads_.DetachAll();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0u);
        ScreenTest::TearDown();
    }

    // A prompt whose session started the layer, opened these devices and delivers.
    Holder* OpenPrompt(TsControllerLayer layer, const std::vector<int>& indexes) {
        TsWindow* prompt = TS_ShowMessage(nullptr, "Press a button");
        auto* holder = TS_MakeWindowContext<Holder>(prompt);
        EXPECT_TRUE(holder->session.Start(layer));
        for (int index : indexes) {
            EXPECT_TRUE(holder->session.Open(index)) << index;
        }
        holder->session.Deliver(prompt, Record, holder);
        return holder;
    }

    void Press(int index, int button) {
        SDL_JoystickSetVirtualButton(pads_.Handle(index), button, 1);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(pads_.Handle(index), button, 0);
        SDL_JoystickUpdate();
    }
    void Move(int index, int axis, int value) {
        SDL_JoystickSetVirtualAxis(pads_.Handle(index), axis, static_cast<Sint16>(value));
        SDL_JoystickUpdate();
    }

  private:
    ost_test::VirtualPads pads_;
};

TEST_F(ControllerTest, DeviceListNamesCountsTypesAndMappings) {
    EXPECT_EQ(TS_ControllerCount(), 2);
    EXPECT_EQ(TS_ControllerName(0), "Homemade Stick");
    EXPECT_EQ(TS_ControllerName(7), "");
    EXPECT_FALSE(TS_IsGameController(0));
    EXPECT_TRUE(TS_IsGameController(1));
    EXPECT_EQ(TS_ControllerMapping(0), "");
    EXPECT_NE(TS_ControllerMapping(1).find("lefttrigger:+a4"), std::string::npos);
    EXPECT_EQ(TS_ControllerMapping(7), "");

    TsControllerCounts counts;
    ASSERT_TRUE(TS_CountControls(0, &counts));
    EXPECT_EQ(std::tie(counts.name, counts.axes, counts.buttons, counts.hats),
              std::make_tuple(std::string("Homemade Stick"), 3, 6, 1));
    EXPECT_FALSE(TS_CountControls(7, &counts));

    // Session devices are numbered as opened, a failed one too: 0 is the missing index 7.
    TsControllerSession session;
    ASSERT_TRUE(session.Start(TS_JOYSTICKS));
    EXPECT_FALSE(session.Open(7));
    ASSERT_TRUE(session.Open(0));
    EXPECT_EQ(session.Guid(0), "");
    const std::string guid = session.Guid(1);
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_TRUE(TS_ControllerHasGuid(0, guid));
    for (int index : {1, -1, 2}) {
        EXPECT_FALSE(TS_ControllerHasGuid(index, guid)) << index;
    }
    EXPECT_FALSE(TS_ControllerHasGuid(0, "not a guid"));
}

// Each layer hands on what its prompts take; a device the session did not open is numbered -1,
// and what the session does not take goes on to the screen as before.
TEST_F(ControllerTest, PressesAndMotionsArriveAsToolkitEvents) {
    Holder* sticks = OpenPrompt(TS_JOYSTICKS, {0});
    Press(0, 2);
    Press(1, 1);
    Move(0, 1, 30000);
    ost_test::PushKey(SDL_SCANCODE_A, SDLK_a);
    EXPECT_EQ(ost_test::ReadAllKeys(), std::vector<int>{'a'});
    EXPECT_EQ(sticks->seen, (std::vector<Seen>{{TS_PAD_BUTTON_DOWN, 0, 2, false},
                                               {TS_PAD_BUTTON_DOWN, -1, 1, false}}));
    ost_test::DismissAllWindows();

    Holder* pads = OpenPrompt(TS_GAME_CONTROLLERS, {1});
    Press(1, 0);
    Press(0, 3);
    Move(1, 4, 20000);
    ost_test::ReadAllKeys();
    EXPECT_EQ(pads->seen,
              (std::vector<Seen>{{TS_PAD_BUTTON_DOWN, 0, 0, false},
                                 {TS_PAD_AXIS_MOTION, 0, TS_PAD_AXIS_LEFT_TRIGGER, true}}));
}

// However the prompt goes, the session's layer, devices and hook go with it.
TEST_F(ControllerTest, SessionEndsWithItsPrompt) {
    const struct {
        const char* how;
        void (*close)();
    } cases[] = {
        {"dismissed", [] { TS_DismissWindow(TS_TopWindow()); }},
        {"escape",
         [] {
             ost_test::PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
             while (TS_TopWindow() != nullptr && TS_DesktopStep()) {
             }
         }},
    };
    for (const auto& c : cases) {
        OpenPrompt(TS_GAME_CONTROLLERS, {1});
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << c.how;
        c.close();
        EXPECT_EQ(TS_TopWindow(), nullptr) << c.how;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << c.how;
        Press(1, 0);
        EXPECT_EQ(ost_test::ReadAllKeys(), std::vector<int>{}) << c.how;
    }
}

} // namespace
