// Framed windows on the desktop: a one-column table of content, an optional title bar, up to
// three key-labelled actions on the bottom row, hooks, message boxes and help pages.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/i_system.h"
#include "textscreen/table.h"

struct TsWindow;

// What a window keeps while it is open: a window owns one, freed when the window is dismissed
// (after "closed", once the window has left the desktop, before its widgets go) or destroyed.
struct TsWindowContext {
    virtual ~TsWindowContext() = default;
};

inline constexpr int TS_MAX_WINDOWS = 128;

enum TsActionSlot : int {
    TS_ACTION_LEFT = 0,
    TS_ACTION_CENTRE = 1,
    TS_ACTION_RIGHT = 2,
};

// 1 when the hook used the key or click; the window then offers it nowhere else.
using TsWindowKeyHook = int (*)(TsWindow* window, int key, void* user_data);
using TsWindowMouseHook = int (*)(TsWindow* window, int column, int row, int button,
                                  void* user_data);

// The TsWidget part's x, y, width and height are the content rectangle.
struct TsWindow : TsTable {
    std::optional<std::string> title;
    // Which point of the frame lies on the anchor cell.
    TsAlign anchor_valign = TS_ALIGN_CENTRE;
    TsAlign anchor_halign = TS_ALIGN_CENTRE;
    int anchor_x = 40;
    int anchor_y = 12;
    TsWidget* actions[3] = {nullptr, nullptr, nullptr};
    TsWindowKeyHook key_hook = nullptr;
    void* key_hook_data = nullptr;
    TsWindowMouseHook mouse_hook = nullptr;
    void* mouse_hook_data = nullptr;
    // Recomputed by every layout.
    int frame_x = 0;
    int frame_y = 0;
    int frame_w = 0;
    int frame_h = 0;
    // The help page's path on the documentation site; empty for none.
    std::string help_link;
    // Set while the window is being dismissed, so a second dismissal does nothing.
    bool dismissing = false;
    std::unique_ptr<TsWindowContext> context;

    TsWindow() = default;
    // Destroys the actions (the content goes with the table).
    ~TsWindow();
};

// The stack of open windows, bottom first. The new window becomes the top window and takes the
// focus; more than TS_MAX_WINDOWS is fatal.
void TS_PushWindow(TsWindow* window);
// Removes the window; the one below takes the focus.
void TS_UnstackWindow(TsWindow* window);
TsWindow* TS_TopWindow();
int TS_WindowCount();
// Changes whenever a window is pushed onto the stack or taken off it.
unsigned TS_WindowStackChanges();
// The index-th open window from the bottom (0 <= index < TS_WindowCount()).
TsWindow* TS_WindowAt(int index);
// Called with each window that leaves the stack, once it has lost the focus, so that the layer
// above (the desktop) can drop what the window owned there. The window's raw event hook is
// dropped here.
using TsUnstackHook = void (*)(TsWindow* window);
void TS_SetUnstackHook(TsUnstackHook hook);

// Opens a window on top of the desktop, with ESC=Close at the left and ENTER=Select at the right.
TsWindow* TS_OpenWindow(const char* title);
// Raises "closed", takes the window off the desktop and destroys it with all it holds.
void TS_DismissWindow(TsWindow* window);
// A signal handler dismissing the window given as user data.
void TS_CloseOnSignal(TsWidget* widget, void* window);
// Destroys the action in the slot and puts the new one (or none) there.
void TS_PlaceAction(TsWindow* window, TsActionSlot slot, TsWidget* action);
void TS_InstallKeyHook(TsWindow* window, TsWindowKeyHook hook, void* user_data);
void TS_InstallMouseHook(TsWindow* window, TsWindowMouseHook hook, void* user_data);
void TS_PositionWindow(TsWindow* window, TsAlign halign, TsAlign valign, int x, int y);
// The page path ("setup", "setup-display", ...) below the documentation site; null for none.
void TS_AttachHelp(TsWindow* window, const char* page);
// Opens the window's help page, when it has one, with the desktop's handler.
void TS_ShowWindowHelp(TsWindow* window);
// The documentation site followed by the window's page path; empty without one.
std::string TS_WindowHelpAddress(const TsWindow* window);

// Gives the window a new context built from the arguments (replacing any earlier one).
template <typename Context, typename... Args>
Context* TS_MakeWindowContext(TsWindow* window, Args&&... args) {
    static_assert(std::is_base_of_v<TsWindowContext, Context>);
    auto owned = std::make_unique<Context>(std::forward<Args>(args)...);
    Context* context = owned.get();
    window->context = std::move(owned);
    return context;
}
// The window's context if it is a Context; null otherwise or for a null window.
template <typename Context>
Context* TS_GetWindowContext(TsWindow* window) {
    return window != nullptr ? dynamic_cast<Context*>(window->context.get()) : nullptr;
}
// The window the widget lies in (following its containers), or null when it is in none.
TsWindow* TS_WindowOf(TsWidget* widget);

// Text broken at blanks into lines that keep a message box within the screen; a word longer
// than a line stands alone.
std::string TS_FitMessage(std::string_view text);
// A window holding the formatted text (at most 255 bytes) with only a centred ESC=Close.
TsWindow* TS_ShowMessage(const char* title, const char* format, ...) OST_PRINTF(2, 3);

void TS_ArrangeWindow(TsWindow* window);
void TS_PaintWindow(TsWindow* window);
// 1 if the window used the key code.
int TS_WindowInput(TsWindow* window, int key);

// An action whose "pressed" signal the caller connects.
TsWidget* TS_NewAction(int key, const char* label);
TsWidget* TS_NewCloseAction(TsWindow* window);
TsWidget* TS_NewAbortAction(TsWindow* window);
// Gives Enter to the window's selected widget.
TsWidget* TS_NewSelectAction(TsWindow* window);
