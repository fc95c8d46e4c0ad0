// Game controllers and joysticks for the toolkit's windows: what devices the system offers, and a
// session that holds the devices for a prompt and hands their presses and motions to it as
// toolkit events. The only file besides the screen's back end that speaks to SDL.
#pragma once

#include <string>
#include <vector>

union SDL_Event;
struct TsWindow;

// Game-controller axis numbers of the two triggers, and hat positions.
inline constexpr int TS_PAD_AXIS_LEFT_TRIGGER = 4;
inline constexpr int TS_PAD_AXIS_RIGHT_TRIGGER = 5;
inline constexpr int TS_HAT_UP = 1;
inline constexpr int TS_HAT_RIGHT = 2;
inline constexpr int TS_HAT_DOWN = 4;
inline constexpr int TS_HAT_LEFT = 8;

// Which layer of the system's controller support a session starts: raw joysticks (their own
// button and axis numbers), or game controllers (the standard layout's).
enum TsControllerLayer : int {
    TS_JOYSTICKS = 0,
    TS_GAME_CONTROLLERS = 1,
};

// One device as the system lists it. Ask these while a session of either layer runs.
int TS_ControllerCount();
// "" when the system has no name (or no such device).
std::string TS_ControllerName(int index);
// Whether the device at index has the identifier written as text (as TS_ControllerGuid gives it).
bool TS_ControllerHasGuid(int index, const std::string& guid);
// The game-controller type of the device (0 unknown), and whether it is one at all.
int TS_ControllerType(int index);
bool TS_IsGameController(int index);
// The device's game-controller mapping text; "" when it has none or cannot be opened.
std::string TS_ControllerMapping(int index);

struct TsControllerCounts {
    std::string name;
    int axes = 0;
    int buttons = 0;
    int hats = 0;
};
// Opens the device to count its controls; false when it cannot be opened.
bool TS_CountControls(int index, TsControllerCounts* counts);

// A press or motion on a device, handed to the session's prompt. device is the session's number
// of the device (its place among the devices it opened), -1 for a device it did not open.
enum TsControllerEventKind : int {
    TS_PAD_BUTTON_DOWN = 0,
    TS_PAD_AXIS_MOTION = 1,
};
struct TsControllerEvent {
    TsControllerEventKind kind;
    int device;
    // The button or axis number.
    int number;
    // The axis position (-32768..32767); 0 for a button.
    int value;
};
// Non-zero when the prompt took the event.
using TsControllerHandler = int (*)(const TsControllerEvent& event, void* user_data);

// One start of a layer, the devices it opened and the delivery of their events. Everything is
// given back when it is released or destroyed, so a session kept in a prompt's window context
// ends with its prompt however the prompt closes.
class TsControllerSession {
  public:
    TsControllerSession() = default;
    TsControllerSession(TsControllerSession&& other) noexcept;
    TsControllerSession& operator=(TsControllerSession&& other) noexcept;
    TsControllerSession(const TsControllerSession&) = delete;
    TsControllerSession& operator=(const TsControllerSession&) = delete;
    ~TsControllerSession() { Release(); }

    // True when the layer runs for this session (already started, or started now).
    bool Start(TsControllerLayer layer);
    bool Started() const { return started_; }
    // Opens the device at index as the session's next device: true when it opened.
    bool Open(int index);
    // Opens every device the system lists (one session device per index): true when any opened.
    bool OpenAll();
    // The identifier of a session device as text; "" for one that did not open.
    std::string Guid(int device) const;
    // The state of a session device's controls (0 for one that did not open).
    int AxisCount(int device) const;
    int Axis(int device, int axis) const;
    int ButtonCount(int device) const;
    bool ButtonHeld(int device, int button) const;
    int HatCount(int device) const;
    int Hat(int device, int hat) const;
    // From now on the devices' events reach the handler while the prompt is the top window; the
    // hook belongs to the prompt and goes with it. The session stays where it is from here on.
    void Deliver(TsWindow* prompt, TsControllerHandler handler, void* user_data);
    void Release();

  private:
    static int Hook(SDL_Event* event, void* session);

    TsControllerLayer layer_ = TS_JOYSTICKS;
    bool started_ = false;
    bool delivering_ = false;
    // One per opened index, null where it could not be opened: SDL_Joystick* or
    // SDL_GameController* by the layer.
    std::vector<void*> devices_;
    TsControllerHandler handler_ = nullptr;
    void* user_data_ = nullptr;
};
