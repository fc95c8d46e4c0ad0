// Real SDL virtual joysticks and game controllers for the controller tests.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ost_test {

struct VirtualPad {
    const char* name;
    int axes = 0;
    int buttons = 0;
    int hats = 0;
    Uint16 vendor = 0x1234;
    Uint16 product = 0x5678;
    // A game controller gets a mapping for its GUID: buttons b0-b14, sticks a0-a3, triggers
    // from the upper half of a4 and a5.
    bool game_controller = false;
};

inline constexpr Uint16 kXbox360Vendor = 0x045e;
inline constexpr Uint16 kXbox360Product = 0x028e;
inline constexpr Uint16 kPs4Vendor = 0x054c;
inline constexpr Uint16 kPs4Product = 0x05c4;

// Attached devices, each with a handle the test drives it by; the joystick subsystem must run.
class VirtualPads {
  public:
    VirtualPads() = default;
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;
    ~VirtualPads() { DetachAll(); }

    // The device index.
    int Attach(const VirtualPad& pad) {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(pad.game_controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                                                            : SDL_JOYSTICK_TYPE_UNKNOWN);
        desc.naxes = static_cast<Uint16>(pad.axes);
        desc.nbuttons = static_cast<Uint16>(pad.buttons);
        desc.nhats = static_cast<Uint16>(pad.hats);
        desc.vendor_id = pad.vendor;
        desc.product_id = static_cast<Uint16>(pad.product + handles_.size());
        desc.name = pad.name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        if (pad.game_controller) {
            char guid[33];
            SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
            const std::string mapping =
                std::string(guid) + "," + pad.name +
                ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
                "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:+a4,righttrigger:+a5,";
            EXPECT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
        }
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        EXPECT_NE(handle, nullptr) << SDL_GetError();
        handles_.push_back(handle);
        // Opening queues one event per axis.
        SDL_JoystickUpdate();
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        return index;
    }

    SDL_Joystick* Handle(int index) const { return handles_[index]; }

    void DetachAll() {
        for (SDL_Joystick* handle : handles_) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
            SDL_JoystickClose(handle);
            for (int index = 0; index < SDL_NumJoysticks(); ++index) {
                if (SDL_JoystickGetDeviceInstanceID(index) == id) {
                    SDL_JoystickDetachVirtual(index);
                }
            }
        }
        handles_.clear();
    }

  private:
    std::vector<SDL_Joystick*> handles_;
};

} // namespace ost_test
