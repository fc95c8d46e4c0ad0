#include "setup/su_display.h"

#include <SDL_stdinc.h>

#include "config/config.h"
#include "gamedata/gd_mission.h"
#include "setup/su_game.h"

SuDisplaySettings su_display;

namespace {

bool driver_checked = false;
bool driver_in_environment = false;

} // namespace

void SU_BindDisplaySettings() {
    const int mission = SU_GameMission();
    SuDisplaySettings& d = su_display;
    CFG_BindVariable("video_display", &d.video_display);
    CFG_BindVariable("aspect_ratio_correct", &d.aspect_ratio_correct);
    CFG_BindVariable("integer_scaling", &d.integer_scaling);
    CFG_BindVariable("fullscreen", &d.fullscreen);
    CFG_BindVariable("fullscreen_width", &d.fullscreen_width);
    CFG_BindVariable("fullscreen_height", &d.fullscreen_height);
    CFG_BindVariable("window_width", &d.window_width);
    CFG_BindVariable("window_height", &d.window_height);
    CFG_BindVariable("startup_delay", &d.startup_delay);
    CFG_BindVariable("video_driver", &d.video_driver);
    CFG_BindVariable("window_position", &d.window_position);
    CFG_BindVariable("usegamma", &d.usegamma);
    CFG_BindVariable("png_screenshots", &d.png_screenshots);
    CFG_BindVariable("vga_porch_flash", &d.vga_porch_flash);
    CFG_BindVariable("force_software_renderer", &d.force_software_renderer);
    CFG_BindVariable("max_scaling_buffer_pixels", &d.max_scaling_buffer_pixels);
    if (mission != MISSION_HEXEN) {
        CFG_BindVariable("show_endoom", &d.show_endoom);
    }
    if (mission == MISSION_DOOM || mission == MISSION_STRIFE) {
        CFG_BindVariable("show_diskicon", &d.show_diskicon);
    }
    if (mission != MISSION_DOOM) {
        CFG_BindVariable("graphical_startup", &d.graphical_startup);
    }
}

void SU_ApplyVideoDriver() {
    if (!driver_checked) {
        driver_in_environment = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
        driver_checked = true;
    }
    if (driver_in_environment || su_display.video_driver.empty()) {
        return;
    }
    SDL_setenv("SDL_VIDEODRIVER", su_display.video_driver.c_str(), 1);
}

void SU_ResetVideoDriverForTests() {
    driver_checked = false;
    driver_in_environment = false;
}

void SU_DisplayWindow(TsWidget*, void*) {}
