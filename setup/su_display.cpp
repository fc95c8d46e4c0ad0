/*
 * Binds the display settings to their config names, passes the video driver setting on through the
 * environment and builds two linked windows. The size table in the display window is filled by
 * SU_RebuildWindowSizes and refilled when the options window changes the aspect setting.
 * DisplayState, the display window's context, holds a size that the current list lacks and tracks
 * the options windows open over it; those reach into its table, so they are closed with it.
 */
#include "setup/su_display.h"

#include <vector>

#include "common/m_misc.h"
#include "common/platform.h"
#include "config/binding.h"
#include "setup/su_current.h"
#include "setup/su_games.h"
#include "textscreen/textscreen.h"

SuDisplaySettings su_display;

namespace {

// The environment is looked at once, as a second look would find the driver SU_ApplyVideoDriver
// itself had put there.
bool driver_checked = false;
bool driver_in_environment = false;
// The driver start-up put into the environment from the setting; empty when it put none.
std::string applied_driver;

struct WindowSize {
    int width;
    int height;
};

// Each list ends with a width of 0.
constexpr WindowSize corrected_sizes[] = {
    {320, 240},  {512, 400},  {640, 480},   {800, 600},   {960, 720},
    {1024, 800}, {1280, 960}, {1600, 1200}, {1920, 1440}, {0, 0},
};
constexpr WindowSize uncorrected_sizes[] = {
    {320, 200}, {640, 400}, {960, 600}, {1280, 800}, {1600, 1000}, {0, 0},
};

struct AdvancedState;

// A display window's own state. Its options windows rebuild its size table, so they must not
// outlive it: closing the display window closes them first.
struct DisplayState : TsWindowContext {
    // The size offered when the configured width is in neither list.
    WindowSize custom_size = {0, 0};
    std::vector<AdvancedState*> advanced;
    ~DisplayState() override;
};

struct AdvancedState : TsWindowContext {
    TsWindow* window = nullptr;
    DisplayState* over = nullptr;
    // Takes itself off the list, so the display window does not try to dismiss a window that is
    // already gone.
    ~AdvancedState() override {
        if (over != nullptr) {
            std::erase(over->advanced, this);
        }
    }
};

// Only when the display window was destroyed without being dismissed are options windows left.
DisplayState::~DisplayState() {
    for (AdvancedState* link : advanced) {
        link->over = nullptr;
    }
}

DisplayState* DisplayStateOf(TsTable* sizes) {
    return TS_GetWindowContext<DisplayState>(TS_WindowOf(sizes));
}

// The rows with a third value depend on a trait of the game. The endoom and graphical_startup
// traits also decide whether SU_AdvancedDisplayWindow offers their check boxes.
constexpr CfgBinding kDisplayBindings[] = {
    {"video_display", &su_display.video_display},
    {"aspect_ratio_correct", &su_display.aspect_ratio_correct},
    {"integer_scaling", &su_display.integer_scaling},
    {"fullscreen", &su_display.fullscreen},
    {"fullscreen_width", &su_display.fullscreen_width},
    {"fullscreen_height", &su_display.fullscreen_height},
    {"window_width", &su_display.window_width},
    {"window_height", &su_display.window_height},
    {"startup_delay", &su_display.startup_delay},
    {"video_driver", &su_display.video_driver},
    {"window_position", &su_display.window_position},
    {"usegamma", &su_display.usegamma},
    {"png_screenshots", &su_display.png_screenshots},
    {"vga_porch_flash", &su_display.vga_porch_flash},
    {"force_software_renderer", &su_display.force_software_renderer},
    {"max_scaling_buffer_pixels", &su_display.max_scaling_buffer_pixels},
    {"show_endoom", &su_display.show_endoom, SU_GamesWith(&SuGameTraits::endoom)},
    {"show_diskicon", &su_display.show_diskicon, SU_GamesWith(&SuGameTraits::disk_icon)},
    {"graphical_startup", &su_display.graphical_startup,
     SU_GamesWith(&SuGameTraits::graphical_startup)},
};

// The radio buttons are tied to window_width alone, so the height has to be set here with it.
void ChooseWindowSize(TsWidget*, void* size) {
    const auto* chosen = static_cast<const WindowSize*>(size);
    su_display.window_width = chosen->width;
    su_display.window_height = chosen->height;
}

// The signal is given the pointer, not a copy of the size, so size must outlive the button: it
// points into a constant list or at DisplayState::custom_size.
void AddSizeButton(TsTable* sizes, const WindowSize* size) {
    char label[15];
    M_Format(label, sizeof label, "%ix%i", size->width, size->height);
    TsWidget* button = TS_CreateRadioButton(label, &su_display.window_width, size->width);
    // The handler only reads the pair; the lists themselves are constant.
    TS_ConnectSignal(button, "selected", ChooseWindowSize, const_cast<WindowSize*>(size));
    TS_AddToTable(sizes, button);
}

void RebuildOnChange(TsWidget*, void* sizes) {
    SU_RebuildWindowSizes(static_cast<TsTable*>(sizes));
}

void OpenAdvanced(TsWidget*, void* sizes) {
    SU_AdvancedDisplayWindow(static_cast<TsTable*>(sizes));
}

void CloseAdvancedOver(TsWidget* window, void*) {
    // Dismissing a window destroys its AdvancedState, which erases itself from advanced. Walking
    // that vector while dismissing would use invalid iterators, so the windows are copied out
    // first.
    std::vector<TsWindow*> over;
    for (const AdvancedState* link :
         TS_GetWindowContext<DisplayState>(static_cast<TsWindow*>(window))->advanced) {
        over.push_back(link->window);
    }
    for (TsWindow* advanced : over) {
        TS_DismissWindow(advanced);
    }
}

} // namespace

void SU_BindDisplaySettings(const SuGameTraits& game) {
    CFG_BindTable(kDisplayBindings, game.game);
}

// A driver already in the environment wins over the setting. Emptying the setting after a driver
// was applied changes nothing: the function returns early and the applied one stays.
void SU_ApplyVideoDriver() {
    if (!driver_checked) {
        driver_in_environment = PL_GetEnv("SDL_VIDEODRIVER").has_value();
        driver_checked = true;
    }
    if (driver_in_environment || su_display.video_driver.empty()) {
        return;
    }
    applied_driver = su_display.video_driver;
    PL_SetEnv("SDL_VIDEODRIVER", applied_driver.c_str());
}

const std::string& SU_AppliedVideoDriver() {
    return applied_driver;
}

// applied_driver is kept while withdrawn, so a later call with false can put it back.
void SU_WithdrawVideoDriver(bool withdrawn) {
    PL_SetEnv("SDL_VIDEODRIVER",
              withdrawn || applied_driver.empty() ? nullptr : applied_driver.c_str());
}

// Clearing driver_checked makes the next SU_ApplyVideoDriver look at the environment again.
void SU_ResetDisplaySettings() {
    su_display = {};
    driver_checked = false;
    driver_in_environment = false;
    applied_driver.clear();
}

void SU_DisplayWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Display Configuration");
    TS_MakeWindowContext<DisplayState>(window);
    TS_AttachHelp(window, "setup-display");

    TsTable* sizes = TS_NewTable(3);
    TS_AddAllToTable(window, TS_CreateCheckBox("Full screen", &su_display.fullscreen),
                     TS_CreateConditional(&su_display.fullscreen, 0, sizes));
    TS_FixColumnWidths(window, 42);
    TS_PositionWindow(window, TS_ALIGN_CENTRE, TS_ALIGN_START, 40, 6);
    // Comes after the table is in the window and the context exists, because the rebuild finds
    // custom_size through the table's window.
    SU_RebuildWindowSizes(sizes);

    TsWidget* advanced = TS_NewAction('a', "Advanced");
    TS_ConnectSignal(advanced, "pressed", OpenAdvanced, sizes);
    TS_PlaceAction(window, TS_ACTION_CENTRE, advanced);
    // The handler reads the list in the window's context, so it has to run while that context
    // still exists.
    TS_ConnectSignal(window, "closed", CloseAdvancedOver, nullptr);
}

// With the correction on, a width of 1024 matches the 1024x800 button. With it off, 1024 is not in
// the list, so a window of 1024x768 gets a button of its own after the listed ones. A width of 640
// with a height of 500 counts as listed, and the height stays 500 until a button is chosen.
void SU_RebuildWindowSizes(TsTable* sizes) {
    const WindowSize* list =
        su_display.aspect_ratio_correct == 1 ? corrected_sizes : uncorrected_sizes;
    TS_EmptyTable(sizes);
    TS_FixColumnWidths(sizes, 14, 14, 14);
    TS_AddToTable(sizes, TS_CreateSeparator("Window size"));

    bool listed = false;
    for (const WindowSize* size = list; size->width != 0; ++size) {
        AddSizeButton(sizes, size);
        // The width alone decides, as the buttons share window_width.
        listed = listed || size->width == su_display.window_width;
    }
    // A table outside a display window has nowhere to keep the custom size.
    DisplayState* state = DisplayStateOf(sizes);
    if (!listed && state != nullptr) {
        state->custom_size = {su_display.window_width, su_display.window_height};
        AddSizeButton(sizes, &state->custom_size);
    }
}

void SU_AdvancedDisplayWindow(TsTable* sizes) {
    const SuGameTraits& game = SU_CurrentTraits();
    SuDisplaySettings& d = su_display;
    TsWindow* window = TS_OpenWindow("Advanced display options");
    TS_AttachHelp(window, "setup-display");
    TS_FixColumnWidths(window, 40);

    TsWidget* aspect = TS_CreateCheckBox("Force correct aspect ratio", &d.aspect_ratio_correct);
    TS_AddAllToTable(
        window, aspect,
        TS_KeepIf(game.graphical_startup,
                  TS_CreateCheckBox("Graphical startup", &d.graphical_startup)),
        TS_KeepIf(game.endoom, TS_CreateCheckBox("Show ENDOOM screen on exit", &d.show_endoom)),
        TS_CreateCheckBox("Save screenshots in PNG format", &d.png_screenshots));
    // sizes belongs to another window and is used at each change; the link made below gets this
    // window closed before that table goes.
    TS_ConnectSignal(aspect, "changed", RebuildOnChange, sizes);

    if (DisplayState* display = DisplayStateOf(sizes)) {
        auto* link = TS_MakeWindowContext<AdvancedState>(window);
        link->window = window;
        link->over = display;
        display->advanced.push_back(link);
    }
}
