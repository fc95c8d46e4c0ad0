/*
 * Keeps the chosen game in one file-local record that is replaced as a whole. The executable and
 * IWAD getters return references into it, so one taken earlier shows the new game after a change.
 */
#include "setup/su_current.h"

#include <utility>

#include "gamedata/gd_mission.h"
#include "setup/su_games.h"

namespace {

struct CurrentGame {
    int mission = MISSION_DOOM;
    const char* name = "Doom";
    std::string executable;
    std::vector<const IwadInfo*> iwads;
};

CurrentGame current;

} // namespace

int SU_GameMission() {
    return current.mission;
}

const SuGameTraits& SU_CurrentTraits() {
    return SU_TraitsOf(current.mission);
}

const char* SU_GameName() {
    return current.name;
}

const std::string& SU_GameExecutable() {
    return current.executable;
}

const std::vector<const IwadInfo*>& SU_FoundIwads() {
    return current.iwads;
}

// The name and the IWAD entries are kept as pointers and must outlive their use here.
void SU_SetCurrentGame(int mission, const char* name, std::string executable,
                       std::vector<const IwadInfo*> iwads) {
    current = {mission, name, std::move(executable), std::move(iwads)};
}

void SU_ResetCurrentGame() {
    current = CurrentGame{};
}
