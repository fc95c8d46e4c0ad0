/*
 * Puts SDL's joystick and game-controller layers behind one interface. The free functions take
 * SDL's device index, while a session numbers devices by their place in devices_. A session is
 * started on one layer, opens its devices, and then delivers their events through Hook to the
 * prompt's handler; Release undoes all of it. The layer decides how the untyped handles are cast,
 * closed and matched to events, so it must not change while devices are open.
 */
#include "textscreen/controller.h"

#include <SDL.h>

#include <utility>

#include "textscreen/desktop.h"

// Axis and hat numbers pass between SDL and the callers unconverted, so the build stops if the
// header's constants differ from SDL's.
static_assert(TS_PAD_AXIS_LEFT_TRIGGER == SDL_CONTROLLER_AXIS_TRIGGERLEFT &&
              TS_PAD_AXIS_RIGHT_TRIGGER == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
static_assert(TS_HAT_UP == SDL_HAT_UP && TS_HAT_RIGHT == SDL_HAT_RIGHT &&
              TS_HAT_DOWN == SDL_HAT_DOWN && TS_HAT_LEFT == SDL_HAT_LEFT);

namespace {

// Indexed by TsControllerLayer, so the order must follow the enum's values.
constexpr Uint32 kSubsystems[] = {SDL_INIT_JOYSTICK, SDL_INIT_GAMECONTROLLER};

// The cast relies on the layer being the one the device was opened with. A joystick got from a
// game controller still belongs to that controller and must not be closed separately.
SDL_Joystick* JoystickOf(TsControllerLayer layer, void* device) {
    if (device == nullptr) {
        return nullptr;
    }
    return layer == TS_GAME_CONTROLLERS
               ? SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(device))
               : static_cast<SDL_Joystick*>(device);
}

bool SameGuid(const SDL_JoystickGUID& a, const SDL_JoystickGUID& b) {
    return SDL_memcmp(a.data, b.data, sizeof a.data) == 0;
}

} // namespace

int TS_ControllerCount() {
    return SDL_NumJoysticks();
}

std::string TS_ControllerName(int index) {
    const char* name = SDL_JoystickNameForIndex(index);
    return name != nullptr ? name : "";
}

// Devices of the same model can share an identifier, so a match tells the kind of device, not one
// particular unit.
bool TS_ControllerHasGuid(int index, const std::string& guid) {
    return index >= 0 && index < SDL_NumJoysticks() &&
           SameGuid(SDL_JoystickGetDeviceGUID(index), SDL_JoystickGetGUIDFromString(guid.c_str()));
}

int TS_ControllerType(int index) {
    return SDL_GameControllerTypeForIndex(index);
}

bool TS_IsGameController(int index) {
    return SDL_IsGameController(index) == SDL_TRUE;
}

std::string TS_ControllerMapping(int index) {
    // Opening an opened device only takes another reference to its handle.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        return "";
    }
    // SDL allocates this text for the caller, so it is copied into the string and then freed. It
    // does not depend on the joystick, which can be closed before the copy.
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUID(joystick));
    SDL_JoystickClose(joystick);
    std::string text = mapping != nullptr ? mapping : "";
    SDL_free(mapping);
    return text;
}

bool TS_CountControls(int index, TsControllerCounts* counts) {
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        return false;
    }
    const char* name = SDL_JoystickName(joystick);
    // The name belongs to the open joystick and has to be copied before the close.
    counts->name = name != nullptr ? name : "";
    counts->axes = SDL_JoystickNumAxes(joystick);
    counts->buttons = SDL_JoystickNumButtons(joystick);
    counts->hats = SDL_JoystickNumHats(joystick);
    SDL_JoystickClose(joystick);
    return true;
}

// The members already have their defaults here, so the Release inside the assignment finds nothing
// to give back.
TsControllerSession::TsControllerSession(TsControllerSession&& other) noexcept {
    *this = std::move(other);
}

TsControllerSession& TsControllerSession::operator=(TsControllerSession&& other) noexcept {
    if (this != &other) {
        // What this session holds is given back first, while layer_ still tells how to close it.
        // The source ends up with no devices and both flags false, so its destructor closes
        // nothing that was moved.
        Release();
        layer_ = other.layer_;
        started_ = std::exchange(other.started_, false);
        delivering_ = std::exchange(other.delivering_, false);
        devices_ = std::move(other.devices_);
        other.devices_.clear();
        handler_ = std::exchange(other.handler_, nullptr);
        user_data_ = std::exchange(other.user_data_, nullptr);
    }
    return *this;
}

// A running session returns true without looking at the argument: started on joysticks, it stays
// on joysticks even when asked for game controllers. Call Release first to change the layer.
bool TsControllerSession::Start(TsControllerLayer layer) {
    if (started_) {
        return true;
    }
    if (SDL_InitSubSystem(kSubsystems[layer]) != 0) {
        return false;
    }
    layer_ = layer;
    started_ = true;
    return true;
}

bool TsControllerSession::Open(int index) {
    void* device = layer_ == TS_GAME_CONTROLLERS ? static_cast<void*>(SDL_GameControllerOpen(index))
                                                 : static_cast<void*>(SDL_JoystickOpen(index));
    // A failed open is stored as null to keep the numbering in step: if the second of three fails,
    // the third is still device 2.
    devices_.push_back(device);
    return device != nullptr;
}

bool TsControllerSession::OpenAll() {
    bool any = false;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Open stands on the left so that it runs for every index; the other way round, the first
        // success would skip the rest.
        any = Open(index) || any;
    }
    return any;
}

// As in the state queries below, the number must be a valid place in devices_, so a caller has to
// filter out the -1 that an event can carry.
std::string TsControllerSession::Guid(int device) const {
    SDL_Joystick* joystick = JoystickOf(layer_, devices_[device]);
    if (joystick == nullptr) {
        return "";
    }
    // 32 hexadecimal digits for the 16 bytes of the identifier, and the terminator.
    char text[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
    return text;
}

int TsControllerSession::AxisCount(int device) const {
    SDL_Joystick* joystick = JoystickOf(layer_, devices_[device]);
    return joystick != nullptr ? SDL_JoystickNumAxes(joystick) : 0;
}

// The axis is numbered as on the raw joystick in both layers, whereas Hook reports the standard
// layout's numbers for game controllers. The two need not agree for one device; the same goes for
// ButtonHeld.
int TsControllerSession::Axis(int device, int axis) const {
    SDL_Joystick* joystick = JoystickOf(layer_, devices_[device]);
    return joystick != nullptr ? SDL_JoystickGetAxis(joystick, axis) : 0;
}

int TsControllerSession::ButtonCount(int device) const {
    SDL_Joystick* joystick = JoystickOf(layer_, devices_[device]);
    return joystick != nullptr ? SDL_JoystickNumButtons(joystick) : 0;
}

bool TsControllerSession::ButtonHeld(int device, int button) const {
    SDL_Joystick* joystick = JoystickOf(layer_, devices_[device]);
    return joystick != nullptr && SDL_JoystickGetButton(joystick, button) != 0;
}

int TsControllerSession::HatCount(int device) const {
    SDL_Joystick* joystick = JoystickOf(layer_, devices_[device]);
    return joystick != nullptr ? SDL_JoystickNumHats(joystick) : 0;
}

// The positions are bits that combine: up with right reads 1 + 2 = 3.
int TsControllerSession::Hat(int device, int hat) const {
    SDL_Joystick* joystick = JoystickOf(layer_, devices_[device]);
    return joystick != nullptr ? SDL_JoystickGetHat(joystick, hat) : 0;
}

void TsControllerSession::Deliver(TsWindow* prompt, TsControllerHandler handler, void* user_data) {
    handler_ = handler;
    user_data_ = user_data;
    // The hook keeps this object's address, so moving the session afterwards would leave the hook
    // pointing at the old place.
    TS_SetWindowEventHook(prompt, Hook, this);
    // SDL derives game-controller events from joystick events, so these are switched on for both
    // layers.
    SDL_JoystickEventState(SDL_ENABLE);
    if (layer_ == TS_GAME_CONTROLLERS) {
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    delivering_ = true;
}

// Devices are closed before their subsystem is quit, and layer_ is kept throughout because each
// step depends on it. The flags and the list are reset on the way, so a second call does nothing.
void TsControllerSession::Release() {
    for (void* device : devices_) {
        if (device == nullptr) {
            continue;
        }
        if (layer_ == TS_GAME_CONTROLLERS) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(device));
        } else {
            SDL_JoystickClose(static_cast<SDL_Joystick*>(device));
        }
    }
    devices_.clear();
    // The event switches are SDL's own and not per session, so only a session that turned them on
    // turns them off.
    if (delivering_) {
        SDL_JoystickEventState(SDL_DISABLE);
        if (layer_ == TS_GAME_CONTROLLERS) {
            SDL_GameControllerEventState(SDL_DISABLE);
        }
        delivering_ = false;
    }
    // A Hook call after this point finds no handler and returns 0.
    handler_ = nullptr;
    user_data_ = nullptr;
    if (started_) {
        SDL_QuitSubSystem(kSubsystems[layer_]);
        started_ = false;
    }
}

// Raw joysticks give their button presses; game controllers their standard buttons and axes.
// Everything else goes on to the screen.
int TsControllerSession::Hook(SDL_Event* event, void* session) {
    auto* self = static_cast<TsControllerSession*>(session);
    TsControllerEvent out{};
    SDL_JoystickID which = -1;
    if (self->layer_ == TS_JOYSTICKS && event->type == SDL_JOYBUTTONDOWN) {
        out = {TS_PAD_BUTTON_DOWN, -1, event->jbutton.button, 0};
        which = event->jbutton.which;
    } else if (self->layer_ == TS_GAME_CONTROLLERS && event->type == SDL_CONTROLLERBUTTONDOWN) {
        out = {TS_PAD_BUTTON_DOWN, -1, event->cbutton.button, 0};
        which = event->cbutton.which;
    } else if (self->layer_ == TS_GAME_CONTROLLERS && event->type == SDL_CONTROLLERAXISMOTION) {
        out = {TS_PAD_AXIS_MOTION, -1, event->caxis.axis, event->caxis.value};
        which = event->caxis.which;
    } else {
        return 0;
    }
    // Events name a device by its instance id, which is neither SDL's index nor the session's
    // number, so the open devices are searched. With a null first entry and a second whose id is
    // 4, an event from 4 becomes device 1; without a match the -1 stays.
    for (int device = 0; device < static_cast<int>(self->devices_.size()); ++device) {
        SDL_Joystick* joystick = JoystickOf(self->layer_, self->devices_[device]);
        if (joystick != nullptr && SDL_JoystickInstanceID(joystick) == which) {
            out.device = device;
            break;
        }
    }
    return self->handler_ != nullptr ? self->handler_(out, self->user_data_) : 0;
}
