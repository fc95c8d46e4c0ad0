// The controller windows' screen fixture over real SDL virtual joysticks and game controllers.
// It holds the joystick subsystem itself (the devices live only while it runs), so after the
// windows are gone, letting go of it must stop the subsystem: nothing else may hold it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/setup/su_fixture.h"
#include "tests/support/virtual_pads.h"

namespace ost_test {

class PadScreenFixture : public SetupScreenFixture {
  protected:
    void SetUp() override {
        SetupScreenFixture::SetUp();
        // The dummy driver's window never has the focus, without which SDL drops joystick input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override {
        DismissAllWindows();
        pads_.DetachAll();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0u)
            << "the controller windows left a subsystem running";
        SetupScreenFixture::TearDown();
    }

    int Attach(const VirtualPad& pad) { return pads_.Attach(pad); }

    // Presses and releases a button, each handled by the desktop as it comes.
    void Press(int index, int button) {
        SetButton(index, button, 1);
        SetButton(index, button, 0);
    }
    void SetButton(int index, int button, int down) {
        SDL_JoystickSetVirtualButton(pads_.Handle(index), button, static_cast<Uint8>(down));
        Deliver();
    }
    void SetAxis(int index, int axis, int value) {
        SDL_JoystickSetVirtualAxis(pads_.Handle(index), axis, static_cast<Sint16>(value));
        Deliver();
    }
    void SetHat(int index, int hat, Uint8 value) {
        SDL_JoystickSetVirtualHat(pads_.Handle(index), hat, value);
        Deliver();
    }
    static void Deliver() {
        TS_PaintDesktop();
        SDL_JoystickUpdate();
        RunQueue();
    }

    static std::string TopFrame() {
        TS_PaintDesktop();
        return FrameText(TS_TopWindow());
    }
    static std::string TopTitle() {
        TsWindow* window = TS_TopWindow();
        return window != nullptr && window->title ? *window->title : "(none)";
    }

  private:
    VirtualPads pads_;
};

} // namespace ost_test
