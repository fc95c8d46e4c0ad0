// Two stacked windows of the toolkit (buttons, labels, separators, actions) on the desktop, for
// looking at the toolkit as a player sees it. "textscreen_demo [seconds]" closes by itself.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "common/build_config.h"
#include "textscreen/textscreen.h"

namespace {

// The tick count, in SDL milliseconds, at which the demo shuts. It lives in main's frame and
// reaches the ticker as an untyped pointer, so it has to outlast TS_RunDesktop.
struct Deadline {
    Uint32 end;
};

void CloseAtDeadline(void* data) {
    // SDL_TICKS_PASSED compares by signed difference, so a deadline beyond the wrap of the 32-bit
    // counter still works where a plain >= would fire early.
    if (SDL_TICKS_PASSED(SDL_GetTicks(), static_cast<Deadline*>(data)->end)) {
        // Runs until TS_TopWindow returns null, so a message box opened by a button goes too, not
        // just the two windows from main.
        while (TsWindow* window = TS_TopWindow()) {
            TS_DismissWindow(window);
        }
    }
}

void OpenMessage(TsWidget*, void*) {
    TS_ShowMessage("Demo", "You pressed a button.");
}

void OpenMenu() {
    TsWindow* menu = TS_OpenWindow("Main Menu");
    TS_AttachHelp(menu, "setup");
    TS_PositionWindow(menu, TS_ALIGN_CENTRE, TS_ALIGN_START, 28, 3);
    TS_AddAllToTable(
        menu, TS_CreateButtonWithAction("Configure Display", OpenMessage, nullptr),
        TS_CreateButtonWithAction("Configure Sound", OpenMessage, nullptr),
        TS_CreateButtonWithAction("Configure Keyboard", OpenMessage, nullptr), TS_CreateStrut(0, 1),
        TS_CreateButtonWithAction("Save parameters and launch DOOM", OpenMessage, nullptr),
        nullptr);
    TS_PlaceAction(menu, TS_ACTION_LEFT, TS_NewAction(TSK_ESCAPE, "Quit"));
    // The action is read back out of the window's slot, so TS_PlaceAction has to come first;
    // OpenSettings keeps its action in a local and can connect before placing.
    TS_ConnectSignal(menu->actions[TS_ACTION_LEFT], "pressed", TS_CloseOnSignal, menu);
}

void OpenSettings() {
    TsWindow* settings = TS_OpenWindow("Multiplayer Configuration");
    TS_PositionWindow(settings, TS_ALIGN_CENTRE, TS_ALIGN_START, 46, 8);
    TsWidget* heading = TS_CreateLabel("Player name:");
    TS_SetLabelForeground(heading, TS_COLOR_BRIGHT_CYAN);
    TsWidget* right = TS_CreateLabel("right\naligned text");
    TS_AlignWidget(right, TS_ALIGN_END);
    TS_AddAllToTable(settings, heading,
                     TS_NewRowBox(TS_CreateStrut(4, 0), TS_CreateLabel("Ostrelind"), nullptr),
                     TS_CreateSeparator("Chat macros"),
                     TS_NewTableOf(2, TS_CreateLabel("#1 "), TS_CreateButton("I'm ready to kill!"),
                                   TS_CreateLabel("#2 "), TS_CreateButton("Help!"), nullptr),
                     TS_CreateSeparator(nullptr), right, nullptr);
    TsWidget* test = TS_NewAction('t', "Test");
    TS_ConnectSignal(test, "pressed", OpenMessage, nullptr);
    TS_PlaceAction(settings, TS_ACTION_CENTRE, test);
}

} // namespace

int main(int argc, char** argv) {
    if (!TS_OpenScreen()) {
        std::fprintf(stderr, "Failed to initialize GUI\n");
        return 1;
    }
    TS_ChangeDesktopTitle(OST_DESKTOP_TITLE);
    OpenMenu();
    OpenSettings();
    Deadline deadline{0};
    if (argc > 1) {
        // An argument of 5 sets the end 5000 ms from now. Text that atoi reads as 0 makes the
        // deadline already due at the ticker's first call. Without an argument no ticker is set
        // and the windows stay until the user closes them.
        deadline.end = SDL_GetTicks() + static_cast<Uint32>(std::atoi(argv[1])) * 1000;
        TS_SetTicker(CloseAtDeadline, &deadline, 100);
    }
    TS_RunDesktop();
    TS_CloseScreen();
    return 0;
}
