/*
 * Builds the controller windows and runs the steps that pick a device. The configuration window
 * keeps the widgets needed later in a GamepadWindow, which its controller button passes to the
 * selection. The selection opens the joysticks, shows a prompt and takes the first button press as
 * the choice. Dismissing the prompt runs its "closed" handler, which closes the configuration
 * window, and that window's own "closed" handler opens a fresh one. Anything done after this chain
 * must use the fresh window's state, not the old one's.
 */
#include "setup/su_gamepad.h"

#include <string>
#include <utility>
#include <vector>

#include "config/controls.h"
#include "setup/su_axisfield.h"
#include "setup/su_controller.h"
#include "setup/su_current.h"
#include "setup/su_games.h"
#include "setup/su_joystick.h"
#include "setup/su_launch.h"
#include "setup/su_padbutton.h"
#include "textscreen/controller.h"
#include "textscreen/textscreen.h"

namespace {

// The configuration window's widgets that the selection reaches.
struct GamepadWindow : TsWindowContext {
    TsWindow* window = nullptr;
    TsWidget* controller = nullptr;
    TsWidget* forward = nullptr;
    TsWidget* turn = nullptr;
    // The button a joystick was picked with, when its axes are calibrated by hand.
    int calibrate_button = -1;
};

// The selection prompt's own state.
struct Selection : TsWindowContext {
    // Used again when the prompt closes, so the configuration window has to stay open beneath it
    // until then.
    GamepadWindow* configuration = nullptr;
    TsWindow* prompt = nullptr;
    // One session device per device index.
    TsControllerSession session;
    // Set by the event that wants to calibrate the rebuilt window.
    GamepadWindow** rebuilt = nullptr;
};

struct ButtonRow {
    const char* label;
    int* setting;
};

// The label spans the row up to the widget, which covers the next three columns.
void AddAxisRow(TsTable* table, const char* label, TsWidget* field) {
    TS_AddAllToTable(table, TS_CreateLabel(label), field, TS_CELL_SPAN_RIGHT, TS_CELL_SPAN_RIGHT,
                     TS_CELL_EMPTY, TS_CELL_EMPTY);
}

// Two entries to a row.
void AddButtonRows(TsTable* table, const std::vector<ButtonRow>& rows) {
    for (const ButtonRow& row : rows) {
        TS_AddAllToTable(table, TS_CreateLabel(row.label), SU_CreatePadButtonField(row.setting),
                         TS_CELL_EMPTY);
    }
}

TsWindow* OpenButtonWindow(const char* title) {
    TsWindow* window = TS_OpenWindow(title);
    // Two entries of three cells fill a row: a label 18 wide, a field 10 wide and a gap, which is
    // 1 between the entries and 0 at the right edge.
    TS_ResizeColumns(window, 6);
    TS_FixColumnWidths(window, 18, 10, 1, 18, 10, 0);
    return window;
}

void PlaceOnlyClose(TsWindow* window) {
    TS_PlaceAction(window, TS_ACTION_LEFT, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, TS_NewCloseAction(window));
    TS_PlaceAction(window, TS_ACTION_RIGHT, nullptr);
}

// The device at joystick_index may have moved since the settings were saved.
void RefindController(TsWidget* controller_button) {
    // Lives until the function returns, because both the search and the label at the end need a
    // running session.
    TsControllerSession joysticks;
    joysticks.Start(TS_JOYSTICKS);
    const std::string& guid = su_controller.joystick_guid;
    // The search is made only when the saved index no longer has the saved GUID. If no device has
    // it, the index stays as it was and the label reports the device as not found.
    if (!TS_ControllerHasGuid(su_controller.joystick_index, guid)) {
        const int count = TS_ControllerCount();
        for (int index = 0; index < count; ++index) {
            if (TS_ControllerHasGuid(index, guid)) {
                su_controller.joystick_index = index;
                break;
            }
        }
    }
    SU_UpdateControllerLabel(controller_button);
}

GamepadWindow* OpenGamepadWindow() {
    const SuGameTraits& game = SU_CurrentTraits();
    SuControllerSettings& c = su_controller;
    TsWindow* window = OpenButtonWindow("Gamepad/Joystick configuration");
    TS_AttachHelp(window, "setup-gamepad");
    auto* state = TS_MakeWindowContext<GamepadWindow>(window);
    state->window = window;

    // Of the axis fields only turn and forward are kept in the state, since calibration by hand
    // reaches just those two.
    state->turn = SU_CreateAxisField(&c.joystick_x_axis, &c.joystick_x_invert,
                                     &c.joystick_x_dead_zone, SU_AXIS_HORIZONTAL);
    state->forward = SU_CreateAxisField(&c.joystick_y_axis, &c.joystick_y_invert,
                                        &c.joystick_y_dead_zone, SU_AXIS_VERTICAL);
    TsWidget* strafe = SU_CreateAxisField(&c.joystick_strafe_axis, &c.joystick_strafe_invert,
                                          &c.joystick_strafe_dead_zone, SU_AXIS_HORIZONTAL);
    // Left blank here; RefindController gives it its text once the window is filled.
    state->controller = TS_CreateButton("");

    TS_AddAllToTable(window, TS_CreateLabel("Controller"), state->controller, TS_CELL_END_ROW,
                     TS_CreateSeparator("Axes"));
    AddAxisRow(window, "Forward/backward", state->forward);
    AddAxisRow(window, "Turn left/right", state->turn);
    AddAxisRow(window, "Strafe left/right", strafe);
    if (game.look) {
        AddAxisRow(window, "Look up/down",
                   SU_CreateAxisField(&c.joystick_look_axis, &c.joystick_look_invert,
                                      &c.joystick_look_dead_zone, SU_AXIS_VERTICAL));
    }
    // The swap button is tied to use_gamepad being 1, as SU_ExchangeSticks deals out fixed axis
    // numbers that fit a game controller's two sticks.
    TS_AddAllToTable(window,
                     TS_CreateConditional(&c.use_gamepad, 1,
                                          TS_CreateButtonWithAction("Swap L and R sticks",
                                                                    SU_ExchangeSticks, nullptr)),
                     TS_CELL_END_ROW,
                     TS_CreateButtonWithAction("Analog settings", SU_AnalogWindow, nullptr),
                     TS_CELL_END_ROW, TS_CreateSeparator("Buttons"));

    // Neighbours in this list share a row, so "Fire/Attack" stands beside "Strafe Left". Leaving
    // out an optional entry moves the later ones forward by one place.
    std::vector<ButtonRow> rows = {
        {"Fire/Attack", &joyb_fire},
        {"Strafe Left", &joyb_strafeleft},
        {"Use", &joyb_use},
        {"Strafe Right", &joyb_straferight},
        {"Previous weapon", &joyb_prevweapon},
        {"Strafe", &joyb_strafe},
        {"Next weapon", &joyb_nextweapon},
    };
    // Always-run leaves no button to choose.
    if (joyb_speed < SU_ALWAYS_RUN_SPEED) {
        rows.push_back({"Run", &joyb_speed});
    }
    if (game.jump) {
        rows.push_back({"Jump", &joyb_jump});
    }
    rows.push_back({"Activate menu", &joyb_menu_activate});
    rows.push_back({"Toggle Automap", &joyb_toggle_automap});
    AddButtonRows(window, rows);
    // The artifact and flying buttons.
    if (game.artifacts) {
        TS_AddAllToTable(
            window,
            TS_CreateButtonWithAction("More controls...", SU_MoreJoystickButtonsWindow, nullptr),
            TS_CELL_END_ROW);
    }

    TS_ConnectSignal(state->controller, "pressed", SU_StartControllerSelection, state);
    TS_PlaceAction(window, TS_ACTION_CENTRE, SU_NewTestAction());
    RefindController(state->controller);
    return state;
}

// The second step of calibration by hand, handed to the forward axis as its follow-up. It passes
// no follow-up of its own, so the sequence ends here.
void CalibrateTurn(void* configuration) {
    const auto* state = static_cast<GamepadWindow*>(configuration);
    SU_BeginAxisCalibration(state->turn, state->calibrate_button, nullptr, nullptr);
}

// The user data is the address of a pointer waiting for the new window's state, or null when
// nobody needs it.
void RebuildGamepadWindow(TsWidget*, void* rebuilt) {
    GamepadWindow* fresh = OpenGamepadWindow();
    if (rebuilt != nullptr) {
        *static_cast<GamepadWindow**>(rebuilt) = fresh;
    }
}

} // namespace

void SU_GamepadWindow(TsWidget*, void*) {
    OpenGamepadWindow();
}

void SU_UpdateControllerLabel(TsWidget* controller_button) {
    const SuControllerSettings& c = su_controller;
    std::string label = "None set";
    if (c.use_joystick != 0 && !c.joystick_guid.empty()) {
        label = "Not found (device disconnected?)";
        if (TS_ControllerHasGuid(c.joystick_index, c.joystick_guid)) {
            label = TS_ControllerName(c.joystick_index);
        }
    }
    TS_RelabelButton(controller_button, label.c_str());
}

void SU_StartControllerSelection(TsWidget*, void* configuration) {
    auto* gamepad = static_cast<GamepadWindow*>(configuration);
    TsControllerSession session;
    // OpenAll is tried only after a successful Start, and a failure of either counts as no device.
    const bool any = session.Start(TS_JOYSTICKS) && session.OpenAll();
    if (!any) {
        TS_ShowMessage(nullptr, "No gamepads or joysticks could be found.\n\n"
                                "Try configuring your controller from within\n"
                                "your OS first. Maybe you need to install\n"
                                "some drivers or otherwise configure it.");
        // The saved GUID is left alone; use_joystick at 0 is enough for the label to read "None
        // set".
        su_controller.use_joystick = 0;
        su_controller.use_gamepad = 0;
        su_controller.joystick_index = -1;
        SU_UpdateControllerLabel(gamepad->controller);
        return;
    }
    TsWidget* label = nullptr;
    TsWindow* prompt = SU_OpenCalibrationPrompt(SU_CENTRE_PROMPT, &label);
    auto* selection = TS_MakeWindowContext<Selection>(prompt);
    selection->configuration = gamepad;
    selection->prompt = prompt;
    // Moved into the prompt's context so the devices stay open after this function returns.
    // Deliver comes after the move because it must be called on the session that lives on.
    selection->session = std::move(session);
    selection->session.Deliver(prompt, SU_ControllerSelectionEvent, selection);
    // Connected before any choice is made, so a prompt closed without a button press also releases
    // the devices and rebuilds the window.
    TS_ConnectSignal(prompt, "closed", SU_EndControllerSelection, selection);
}

int SU_ControllerSelectionEvent(const TsControllerEvent& event, void* selection) {
    // The session opened one device per index, so its device numbers are the indexes.
    const int index = event.device;
    // Returning 0 leaves the prompt waiting; axis movements and button releases do not choose a
    // controller.
    if (event.kind != TS_PAD_BUTTON_DOWN || index < 0) {
        return 0;
    }
    auto* running = static_cast<Selection*>(selection);
    SuControllerSettings& c = su_controller;
    // The settings are stored before any dismissal below, because the "closed" handler writes the
    // label from them and releases the session the GUID comes from.
    c.joystick_guid = running->session.Guid(index);
    c.joystick_index = index;
    c.use_joystick = 1;

    if (TS_IsGameController(index)) {
        c.use_gamepad = 1;
        c.gamepad_type = TS_ControllerType(index);
        SU_ChooseGameControllerLayout();
        TS_DismissWindow(running->prompt);
        return 1;
    }
    // Clears what an earlier game controller may have left, so that the rebuilt window treats this
    // device as a plain joystick.
    c.use_gamepad = 0;
    c.gamepad_type = 0;
    const int calibrate_button = event.number;
    if (const JoystickProfile* profile = SU_MatchJoystickProfile(index)) {
        // The reset layout goes in first, so the profile's values win wherever both set the same
        // thing.
        SU_ApplyControllerLayout(su_reset_layout);
        SU_ApplyControllerLayout(profile->layout);
        TS_DismissWindow(running->prompt);
        return 1;
    }
    // Closing the prompt rebuilds the configuration window; its axes are calibrated by hand,
    // forward/backward first, then turning.
    GamepadWindow* rebuilt = nullptr;
    // This is the address of a local, so it is good only until this function returns. The whole
    // closing chain, up to RebuildGamepadWindow storing the new state, has to finish inside
    // TS_DismissWindow.
    running->rebuilt = &rebuilt;
    TS_DismissWindow(running->prompt);
    if (rebuilt != nullptr) {
        rebuilt->calibrate_button = calibrate_button;
        SU_BeginAxisCalibration(rebuilt->forward, calibrate_button, CalibrateTurn, rebuilt);
    }
    return 1;
}

void SU_EndControllerSelection(TsWidget*, void* selection) {
    auto* running = static_cast<Selection*>(selection);
    TS_SetEventHook(nullptr, nullptr);
    // Must come before Release, because the device's name can be found only while a session is
    // running.
    SU_UpdateControllerLabel(running->configuration->controller);
    running->session.Release();
    // The window is built again with the fields of the variant the controller now needs.
    TsWindow* window = running->configuration->window;
    // Connected only now, so that a configuration window the user closes in the ordinary way does
    // not open again. The rebuilt pointer is null unless calibration by hand is to follow.
    TS_ConnectSignal(window, "closed", RebuildGamepadWindow, running->rebuilt);
    TS_DismissWindow(window);
}

void SU_ExchangeSticks(TsWidget*, void*) {
    SuControllerSettings& c = su_controller;
    if (c.joystick_strafe_axis < 0) {
        return;
    }
    // Axes 0 and 1 are the left stick and 2 and 3 the right, as SDL numbers a game controller's.
    // With turning on 0, the press gives turn 2, forward 1, strafe 0 and look 3; the next press
    // gives 0, 3, 2 and 1. A turning axis other than 0 takes the second set. Inversion and dead
    // zones stay with their movement.
    const bool turning_left_stick = c.joystick_x_axis == 0;
    c.joystick_x_axis = turning_left_stick ? 2 : 0;
    c.joystick_y_axis = turning_left_stick ? 1 : 3;
    c.joystick_strafe_axis = turning_left_stick ? 0 : 2;
    c.joystick_look_axis = turning_left_stick ? 3 : 1;
}

void SU_AnalogWindow(TsWidget*, void*) {
    SuControllerSettings& c = su_controller;
    TsWindow* window = TS_OpenWindow("Analog Settings");
    TS_ResizeColumns(window, 2);
    TS_FixColumnWidths(window, 10, 6);
    // The widgets edit su_controller in place, so there is nothing to accept or undo and the
    // window needs no action but closing.
    TS_AddAllToTable(window, TS_CreateCheckBox("Use analog controls", &c.use_analog),
                     TS_CreateSeparator("Sensitivity"), TS_CreateLabel("Movement"),
                     TS_CreateIntSpin(&c.joystick_move_sensitivity, 0, 20), TS_CreateLabel("Turn"),
                     TS_CreateIntSpin(&c.joystick_turn_sensitivity, 0, 20));
    if (SU_CurrentTraits().look) {
        TS_AddAllToTable(window, TS_CreateLabel("Look"),
                         TS_CreateIntSpin(&c.joystick_look_sensitivity, 0, 20));
    }
    PlaceOnlyClose(window);
}

// The button that opens this window is added only for games with artifacts, so the entries are not
// checked against the game's traits here.
void SU_MoreJoystickButtonsWindow(TsWidget*, void*) {
    TsWindow* window = OpenButtonWindow("Additional Gamepad/Joystick buttons");
    AddButtonRows(window, {
                              {"Use artifact", &joyb_useartifact},
                              {"Inventory left", &joyb_invleft},
                              {"Inventory right", &joyb_invright},
                              {"Fly up", &joyb_flyup},
                              {"Fly down", &joyb_flydown},
                              {"Fly center", &joyb_flycenter},
                          });
    PlaceOnlyClose(window);
}
