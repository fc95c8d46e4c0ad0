/*
 * Settles which game is being configured and then runs the caller's continuation. The value of
 * "-game" is tried first, then the program's own name, and last a window of the games that have an
 * IWAD. Each way goes through UseGameWith, which sets the current game and the configuration file
 * names before the continuation runs, so the continuation can rely on both.
 * SU_RegisterGameSettings binds for the game current at that moment and therefore belongs after
 * the choice.
 */
#include "setup/su_game.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/i_system.h"
#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "gamedata/gd_iwad.h"
#include "setup/su_groups.h"
#include "textscreen/textscreen.h"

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
    // Stays at the first table row when no game has an IWAD; that game is then used with an empty
    // IWAD list.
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

    // The window was built before the count was known, so with 0 or 1 games it is taken down again
    // unseen by the user's choice.
    if (offered < 2) {
        TS_DismissWindow(window);
        UseGameWith(only, std::move(only_iwads));
        continuation();
        return;
    }
    // With two or more games the continuation waits here until SU_GameButtonPressed fetches it.
    TS_MakeWindowContext<ChoiceState>(window)->continuation = continuation;
}

} // namespace

std::string SU_GameNames() {
    std::string names;
    for (const SuGameEntry& entry : su_games) {
        names += M_StringJoin(names.empty() ? "" : ", ", entry.match_word);
    }
    return names;
}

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
        std::fprintf(stderr, "\"-game\" takes one of: %s\n", SU_GameNames().c_str());
        I_Error("Invalid parameter - '%s'", value);
    }

    const char* program = M_ProgramBaseName();
    for (const SuGameEntry& entry : su_games) {
        // The word may stand anywhere in the name and the first matching row wins, so
        // "heretic-setup" selects heretic.
        if (std::strstr(program, entry.match_word) != nullptr) {
            ChooseAndContinue(&entry, continuation);
            return;
        }
    }

    AskForGame(continuation);
}

void SU_GameButtonPressed(TsWidget* button, void* entry) {
    SU_UseGame(static_cast<const SuGameEntry*>(entry));
    // A button in a window without a ChoiceState still sets the game, but nothing is continued.
    if (auto* choice = TS_GetWindowContext<ChoiceState>(TS_WindowOf(button))) {
        choice->continuation();
    }
}

void SU_RegisterGameSettings() {
    const SuGameTraits& game = SU_CurrentTraits();
    for (const SuSettingsGroup& group : su_settings_groups) {
        group.bind(game);
    }
}

void SU_ResetGameForTests() {
    SU_ResetCurrentGame();
}
