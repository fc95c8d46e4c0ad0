// The game's video settings, and the video driver handed to SDL before the screen opens.
#pragma once

#include <string>

struct SuGameTraits;
struct TsTable;
struct TsWidget;

// Program variables of the display settings, holding their defaults until a file is read.
struct SuDisplaySettings {
    int video_display = 0;
    int aspect_ratio_correct = 1;
    int integer_scaling = 0;
    int fullscreen = 1;
    int fullscreen_width = 0;
    int fullscreen_height = 0;
    int window_width = 800;
    int window_height = 600;
    int startup_delay = 1000;
    std::string video_driver;
    std::string window_position;
    int usegamma = 0;
    int png_screenshots = 0;
    int vga_porch_flash = 0;
    int force_software_renderer = 0;
    int max_scaling_buffer_pixels = 16000000;
    int show_endoom = 1;
    int show_diskicon = 1;
    int graphical_startup = 1;
};
extern SuDisplaySettings su_display;

// Binds the settings that the game uses.
void SU_BindDisplaySettings(const SuGameTraits& game);

// Puts video_driver into SDL_VIDEODRIVER unless the environment named a driver at the first call.
void SU_ApplyVideoDriver();
// The driver SU_ApplyVideoDriver put into the environment; empty when it put none.
const std::string& SU_AppliedVideoDriver();
// Takes that driver out of the environment (true), so SDL makes its own choice, or puts it
// back (false).
void SU_WithdrawVideoDriver(bool withdrawn);
// Back to the start of a run: the settings' defaults, and SU_ApplyVideoDriver forgets what its
// first call saw, so a test can start over with another environment.
void SU_ResetDisplaySettings();

// "Configure Display" on the main menu.
void SU_DisplayWindow(TsWidget* widget, void* user_data);
// Empties the display window's size table and fills it with the sizes for the current
// aspect_ratio_correct, adding the current size when the list lacks its width.
void SU_RebuildWindowSizes(TsTable* sizes);
// The options window over a display window; "Force correct aspect ratio" rebuilds that
// window's size table, and the options window closes with it.
void SU_AdvancedDisplayWindow(TsTable* sizes);
