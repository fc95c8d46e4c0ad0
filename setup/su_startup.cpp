#include "setup/su_startup.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/build_config.h"
#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "data/icon_data.h"
#include "gamedata/gd_iwad.h"
#include "setup/su_display.h"
#include "setup/su_entry.h"
#include "setup/su_game.h"
#include "setup/su_launch.h"
#include "setup/su_mainmenu.h"
#include "setup/su_netplayer.h"
#include "setup/su_sound.h"
#include "textscreen/textscreen.h"

void SU_ApplyDesktopTitle() {
    const std::string title = M_StringReplace(OST_DESKTOP_TITLE, "Doom", SU_GameName());
    TS_ChangeDesktopTitle(title.c_str());
}

void SU_RunSetup() {
    SU_ChooseGame(SU_GameChosen);
    SU_ApplyVideoDriver();
    SU_OpenSetupScreen();
    TS_RunDesktop();
}

namespace {

// A driver named by a broken setting must not lock the player out of the windows that could
// set it back: SDL's own choice opens the screen instead. The setting is still the game's.
bool OpenWithSdlsOwnDriver() {
    const std::string& driver = SU_AppliedVideoDriver();
    if (driver.empty()) {
        return false;
    }
    std::fprintf(stderr,
                 "Warning: the screen cannot be opened with video driver \"%s\"; using SDL's "
                 "own choice\n",
                 driver.c_str());
    SU_WithdrawVideoDriver(true);
    const bool opened = TS_OpenScreen() != 0;
    SU_WithdrawVideoDriver(false);
    return opened;
}

bool TerminalAskedFor() {
    const std::optional<std::string> backend = PL_GetEnv("TEXTSCREEN_BACKEND");
    return M_HasArg(SU_TERMINAL_OPTION) || (backend && *backend == "terminal");
}

} // namespace

void SU_OpenSetupScreen() {
    TS_SetWindowClass(OST_WINDOW_CLASS);
    const bool terminal = TerminalAskedFor() && TS_ChooseBackend("terminal");
    if (!TS_OpenScreen() && (terminal || !OpenWithSdlsOwnDriver())) {
        // What the screen said of its failure comes first, so the last line stays the verdict.
        if (const char* reason = TS_ScreenFailureReason()) {
            std::fprintf(stderr, "%s\n", reason);
        }
        std::fputs("Failed to initialize GUI\n", stderr);
        if (!terminal && PL_StdioIsTerminal()) {
            std::fprintf(stderr, "\"%s\" would run it in this terminal.\n", SU_TERMINAL_OPTION);
        }
        std::exit(-1);
    }
    TS_SetPaletteEntry(1, 4, 20, 64);
    TS_SetWindowIcon(ost_icon_pixels, OST_ICON_SIZE, OST_ICON_SIZE);
    SU_ApplyDesktopTitle();
}

void SU_LoadGameSettings() {
    CFG_SetConfigDir(nullptr);
    SU_RegisterGameSettings();
    // Offered now, when the setting is bound and a saved choice can still replace it.
    GD_OfferGusPatchPath(&su_sound.gus_patch_path);
    SU_FillStockMacros();
    SU_EnsurePlayerName();
    CFG_LoadAll();
    M_SetMusicPackDir();
}

void SU_GameChosen() {
    SU_ApplyDesktopTitle();
    SU_LoadGameSettings();
    SU_OpenMainMenu();
}
