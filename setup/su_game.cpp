#include "setup/su_game.h"

#include <cstring>
#include <utility>
#include <vector>

#include "common/i_system.h"
#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "config/controls.h"
#include "gamedata/gd_iwad.h"
#include "gamedata/gd_mission.h"
#include "setup/su_compat.h"
#include "setup/su_controller.h"
#include "setup/su_display.h"
#include "setup/su_gamepad.h"
#include "setup/su_keyboard.h"
#include "setup/su_keyboard_windows.h"
#include "setup/su_mouse.h"
#include "setup/su_mouse_windows.h"
#include "setup/su_netplayer.h"
#include "setup/su_sound.h"
#include "textscreen/textscreen.h"

const SuGameEntry su_games[SU_GAME_COUNT] = {
    {"Doom", MISSION_DOOM, 0x3F, "doom", "default.cfg", "ostrelind-doom.cfg", "ostrelind-doom"},
    {"Heretic", MISSION_HERETIC, 0x40, "heretic", "heretic.cfg", "ostrelind-heretic.cfg",
     "ostrelind-heretic"},
    {"Hexen", MISSION_HEXEN, 0x80, "hexen", "hexen.cfg", "ostrelind-hexen.cfg", "ostrelind-hexen"},
    {"Strife", MISSION_STRIFE, 0x100, "strife", "strife.cfg", "ostrelind-strife.cfg",
     "ostrelind-strife"},
};

SuGameSettings su_game_settings;

namespace {

// What the "Select game" window runs once a game is picked.
struct ChoiceState : TsWindowContext {
    SuContinuation continuation = nullptr;
};

// The game with the IWADs found for it.
void UseGameWith(const SuGameEntry* entry, std::vector<const IwadInfo*> iwads) {
    std::string executable = M_StringJoin(entry->program_stem, OST_EXECUTABLE_SUFFIX);
    SU_SetCurrentGame(entry->mission, entry->title, std::move(executable), std::move(iwads));
    CFG_SetFileNames(entry->vanilla_file, entry->extended_file);
}

void ChooseAndContinue(const SuGameEntry* entry, SuContinuation continuation) {
    SU_UseGame(entry);
    continuation();
}

// Offers the games whose IWADs are installed; asks only when there are two or more.
void AskForGame(SuContinuation continuation) {
    TsWindow* window = TS_OpenWindow("Select game");
    TS_AddToTable(window, TS_CreateLabel("Select a game to configure:\n"));
    int offered = 0;
    const SuGameEntry* only = &su_games[0];
    // The search just made for the game taken without asking.
    std::vector<const IwadInfo*> only_iwads;
    for (const SuGameEntry& entry : su_games) {
        std::vector<const IwadInfo*> found = GD_FindIwads(entry.iwad_mask);
        if (found.empty()) {
            continue;
        }
        // The table row lives for the whole run, so it can be the handler's user data.
        void* row = const_cast<SuGameEntry*>(&entry);
        TS_AddToTable(window, TS_CreateButtonWithAction(entry.title, SU_GameButtonPressed, row));
        only = &entry;
        only_iwads = std::move(found);
        ++offered;
    }
    TS_AddToTable(window, TS_CreateStrut(0, 1));

    if (offered < 2) {
        TS_DismissWindow(window);
        UseGameWith(only, std::move(only_iwads));
        continuation();
        return;
    }
    TS_MakeWindowContext<ChoiceState>(window)->continuation = continuation;
}

void BindControls(int mission) {
    CFG_RegisterCoreControls();
    CFG_RegisterWeaponControls();
    CFG_RegisterAutomapControls();
    CFG_RegisterMenuControls();
    if (mission == MISSION_HERETIC || mission == MISSION_HEXEN) {
        CFG_RegisterFlightInventoryControls();
    }
    if (mission == MISSION_HEXEN) {
        CFG_RegisterHexenControls();
    }
    if (mission == MISSION_STRIFE) {
        CFG_RegisterStrifeControls();
    }
}

void BindGameSpecificSettings(int mission) {
    SuGameSettings& g = su_game_settings;
    if (mission == MISSION_DOOM) {
        CFG_BindVariable("detaillevel", &g.detaillevel);
        CFG_BindVariable("show_messages", &g.show_messages);
    }
    if (mission == MISSION_HEXEN) {
        CFG_BindVariable("savedir", &g.savedir);
        CFG_BindVariable("messageson", &g.show_messages);
        g.savedir = CFG_MakeSaveDir("hexen.wad");
        if (g.savedir.empty()) {
            g.savedir = M_StringJoin("hexndata", OST_DIR_SEPARATOR_S);
        }
    }
    if (mission == MISSION_STRIFE) {
        g.screensize = 10;
        CFG_BindVariable("back_flat", &g.back_flat);
        CFG_BindVariable("nickname", &g.nickname);
        CFG_BindVariable("screensize", &g.screensize);
        CFG_BindVariable("comport", &g.comport);
    } else {
        CFG_BindVariable("screenblocks", &g.screensize);
    }
}

// A group of settings: its binder, given the game it binds for, and the window that edits it.
struct SettingsGroup {
    void (*bind)(int mission);
    // A main-menu button action; null for a group without a window of its own.
    TsSignalHandler window;
};

// In the order the configuration files are written in.
constexpr SettingsGroup settings_groups[] = {
    {BindControls, nullptr},
    {SU_BindCompatibilitySettings, SU_CompatibilityWindow},
    {SU_BindDisplaySettings, SU_DisplayWindow},
    {SU_RegisterControllerSettings, SU_GamepadWindow},
    {SU_BindKeyboardSettings, SU_KeyboardWindow},
    {SU_BindMouseSettings, SU_MouseWindow},
    {SU_BindSoundSettings, SU_SoundWindow},
    {BindGameSpecificSettings, nullptr},
    {SU_RegisterNetPlayerSettings, SU_NetPlayerWindow},
};

} // namespace

void SU_UseGame(const SuGameEntry* entry) {
    UseGameWith(entry, GD_FindIwads(entry->iwad_mask));
}

void SU_ChooseGame(SuContinuation continuation) {
    const int game_arg = M_FindArgWithValues("-game", 1);
    if (game_arg > 0) {
        const char* value = M_Arg(game_arg + 1);
        for (const SuGameEntry& entry : su_games) {
            if (std::strcmp(value, entry.match_word) == 0) {
                ChooseAndContinue(&entry, continuation);
                return;
            }
        }
        I_Error("Invalid parameter - '%s'", value);
    }

    const char* program = M_ProgramBaseName();
    for (const SuGameEntry& entry : su_games) {
        if (std::strstr(program, entry.match_word) != nullptr) {
            ChooseAndContinue(&entry, continuation);
            return;
        }
    }

    AskForGame(continuation);
}

void SU_GameButtonPressed(TsWidget* button, void* entry) {
    SU_UseGame(static_cast<const SuGameEntry*>(entry));
    if (auto* choice = TS_GetWindowContext<ChoiceState>(TS_WindowOf(button))) {
        choice->continuation();
    }
}

void SU_RegisterGameSettings() {
    const int mission = SU_GameMission();
    for (const SettingsGroup& group : settings_groups) {
        group.bind(mission);
    }
}

void SU_ResetGameForTests() {
    SU_ResetCurrentGame();
}
