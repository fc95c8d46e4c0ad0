/*
 * Builds the window that gathers the options for a multiplayer server or a level warp, and turns
 * them into the game's command line. The widgets edit the shared su_game_options directly, so the
 * window's own state is little more than widget pointers and the skill names on show.
 * SU_RefreshStartChoices runs as the window opens and again when the IWAD or class changes, to
 * bring the warp level and skill names back in line. It tests the level against the same cells the
 * level picker draws, so the two agree on which levels exist. Start saves, checks that the game
 * can start, then hands over the arguments.
 */
#include "setup/su_netstart.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "common/m_misc.h"
#include "config/config.h"
#include "gamedata/gd_mission.h"
#include "setup/su_current.h"
#include "setup/su_gameoptions.h"
#include "setup/su_games.h"
#include "setup/su_launch.h"
#include "textscreen/textscreen.h"

namespace {

constexpr SuSkillNames kChexSkills = {"Easy does it", "Not so sticky", "Gobs of goo",
                                      "Extreme ooze", "SUPER SLIMEY!"};

// Pairs a switch with the option that turns it on. The pointer to member lets the table stay
// constant while SU_PutGameArgs applies it to the live options.
struct FlagArg {
    const char* arg;
    int SuGameOptions::*flag;
};
constexpr FlagArg kMonsterArgs[] = {
    {"-nomonsters", &SuGameOptions::no_monsters},
    {"-fast", &SuGameOptions::fast_monsters},
    {"-respawn", &SuGameOptions::respawn_monsters},
};

constexpr std::string_view kChexFile = "chex.wad";
// Sixty cells in six columns make ten rows, so each column holds ten consecutive map numbers.
constexpr int kMapCells = 60;
constexpr int kMapColumns = 6;
constexpr int kEpisodeMaps = 9;
constexpr int kChexMaps = 5;

const SuSkillNames& SkillNamesFor(std::string_view iwad_name, const SuGameTraits& game,
                                  int character_class) {
    // Tested before the class, so Chex Quest shows its own names whatever character_class holds.
    if (iwad_name == kChexFile) {
        return kChexSkills;
    }
    // The last class's names also stand for a class out of range.
    const bool known = character_class >= 0 && character_class < SU_CLASS_COUNT;
    // A game without classes reads the last entry too, so its traits must fill that one.
    return *game.skills[game.classes && known ? character_class : SU_CLASS_COUNT - 1];
}

} // namespace

// What the open start window's handlers share; the window owns it.
struct SuStartWindow : TsWindowContext {
    TsWindow* window = nullptr;
    bool server = false;
    TsWidget* skill_list = nullptr;
    // Must be set before the first refresh, which relabels it.
    TsWidget* warp_button = nullptr;
    // The skill list shows these; a refresh points them at other names.
    const char* skill_names[SU_SKILL_COUNT] = {};
    // The open "Select level" window, which must not outlive this one.
    TsWindow* level_window = nullptr;
};

namespace {

// One cell of the level grid, and the data its button passes to LevelPicked. It carries the start
// window because a handler receives a single pointer.
struct LevelChoice {
    SuStartWindow* start;
    int episode;
    int map;
};

// The "Select level" window's buttons' data, owned by that window.
struct LevelWindow : TsWindowContext {
    // Must not grow once the buttons exist: each points at its element here, and a reallocation
    // would leave those pointers dangling.
    std::vector<LevelChoice> choices;
};

void RefreshOnSignal(TsWidget*, void* start) {
    SU_RefreshStartChoices(static_cast<SuStartWindow*>(start));
}

void OpenLevelPicker(TsWidget*, void* start) {
    SU_PickLevelWindow(static_cast<SuStartWindow*>(start));
}

void StartPressed(TsWidget*, void* start) {
    SU_LaunchConfiguredGame(static_cast<SuStartWindow*>(start)->server);
}

// The level window sets this window's warp button, so it goes first.
void StartWindowClosed(TsWidget*, void* start) {
    TS_DismissWindow(static_cast<SuStartWindow*>(start)->level_window);
}

void LevelPicked(TsWidget*, void* data) {
    const LevelChoice choice = *static_cast<LevelChoice*>(data);
    SuGameOptions& o = su_game_options;
    // For MAPxx levels the episode is left alone: LevelCells sets it to 1 merely to mark a valid
    // cell, and neither the label nor -warp uses it.
    if (o.warp_style == 0) {
        o.warp_episode = choice.episode;
    }
    o.warp_map = choice.map;
    SU_RelabelWarpButton(choice.start);
    // Frees the choice.
    TS_DismissWindow(choice.start->level_window);
}

void LevelWindowClosed(TsWidget*, void* start) {
    // Without this, StartWindowClosed would later dismiss a window that is already gone.
    static_cast<SuStartWindow*>(start)->level_window = nullptr;
}

// The (episode, map) of each cell in reading order; an episode of 0 leaves the cell empty.
std::vector<LevelChoice> LevelCells(SuStartWindow* start, const IwadInfo& iwad, int* columns) {
    std::vector<LevelChoice> cells;
    if (su_game_options.warp_style != 0) {
        *columns = kMapColumns;
        for (int i = 0; i < kMapCells; ++i) {
            // Cells fill across while map numbers run down. The first row, i = 0 to 5, gives maps
            // 1, 11, 21, 31, 41 and 51; i = 7 gives 1 * 10 + 1 + 1 = 12, second row and second
            // column.
            const int map = (i % kMapColumns) * 10 + i / kMapColumns + 1;
            const bool valid = GD_IsValidLevel(iwad.mission, iwad.mode, 1, map);
            // An invalid map still takes up a cell, or the maps after it would slide into the
            // wrong columns.
            cells.push_back({start, valid ? 1 : 0, map});
        }
        return cells;
    }
    // Chex Quest offers its first five levels alone, whatever the tables allow.
    const bool chex = iwad.file_name == kChexFile;
    const int episodes = chex ? 1 : GD_EpisodeCount(iwad.mission, iwad.mode);
    const int maps = chex ? kChexMaps : kEpisodeMaps;
    *columns = std::max(episodes, 1);
    // The episode loop is the inner one because the table fills row by row: three episodes give
    // E1M1, E2M1, E3M1, then E1M2, so each column is one episode.
    for (int map = 1; map <= maps; ++map) {
        for (int episode = 1; episode <= episodes; ++episode) {
            const bool valid = GD_IsValidLevel(iwad.mission, iwad.mode, episode, map);
            cells.push_back({start, valid ? episode : 0, map});
        }
    }
    return cells;
}

// Whether a cell holds the level the warp is set to.
bool IsWarpLevel(const LevelChoice& cell) {
    const SuGameOptions& o = su_game_options;
    // An empty cell keeps its map number, so the episode test is needed: without it a missing
    // MAP33 would still match a warp to map 33, and the refresh would keep that level.
    return cell.episode != 0 && cell.map == o.warp_map &&
           (o.warp_style != 0 || cell.episode == o.warp_episode);
}

} // namespace

void SU_ServerSetupWindow(TsWidget*, void*) {
    SU_GameSetupWindow("Start multiplayer game", true);
}

void SU_WarpSetupWindow(TsWidget*, void*) {
    SU_GameSetupWindow("Level Warp", false);
}

// Both modes share the game, skill, warp and monster rows; the server mode adds the game type,
// time limit and network rows. The widgets hold pointers into su_game_options, so no step has to
// collect their values when Start is pressed.
TsWindow* SU_GameSetupWindow(const char* title, bool server) {
    SuGameOptions& o = su_game_options;
    const SuGameTraits& game = SU_CurrentTraits();
    TsWindow* window = TS_OpenWindow(title);
    TS_ResizeColumns(window, 2);
    TS_FixColumnWidths(window, 12, 6);
    TS_AttachHelp(window, server ? "setup-multi-start" : "setup-level-warp");

    auto* start = TS_MakeWindowContext<SuStartWindow>(window);
    start->window = window;
    start->server = server;
    TS_ConnectSignal(window, "closed", StartWindowClosed, start);

    SU_PlaceLaunchActions(window, "Start", StartPressed, start);

    TsWidget* iwads = SU_MakeIwadChooser();
    TS_AddAllToTable(window, TS_CreateLabel("Game"), iwads);
    // Decided once, as the window opens: a refresh changes the skill names but adds or removes no
    // rows.
    if (game.classes) {
        TsWidget* classes = TS_CreateDropDown(&o.character_class, su_class_names, 3);
        TS_ConnectSignal(classes, "changed", RefreshOnSignal, start);
        TS_AddAllToTable(window, TS_CreateLabel("Character class "), classes);
    }
    // The names are still null here, and the warp button below says "?", until the refresh near
    // the end of this function fills in both.
    start->skill_list = TS_CreateDropDown(&o.skill, start->skill_names, SU_SKILL_COUNT);
    start->warp_button = TS_CreateButtonWithAction("?", OpenLevelPicker, start);
    TS_AddAllToTable(window, TS_CreateLabel("Skill"), start->skill_list,
                     TS_CreateLabel("Level warp"), start->warp_button);

    if (server) {
        int* game_type = game.strife_game_types ? &o.strife_game_type : &o.game_type;
        TS_AddAllToTable(
            window, TS_CreateLabel("Game type"),
            TS_CreateDropDown(game_type, game.game_types, game.game_type_count),
            TS_CreateLabel("Time limit"),
            TS_NewRowBox(TS_CreateIntInput(&o.time_limit, 2), TS_CreateLabel("minutes")));
    }

    TS_AddAllToTable(
        window, TS_CreateSeparator("Monster options"),
        TS_CreateInvertedCheckBox("Monsters enabled", &o.no_monsters), TS_CELL_SPAN_RIGHT,
        TS_CreateCheckBox("Fast monsters", &o.fast_monsters), TS_CELL_SPAN_RIGHT,
        TS_CreateCheckBox("Respawning monsters", &o.respawn_monsters), TS_CELL_SPAN_RIGHT);

    if (server) {
        TS_AddAllToTable(
            window, TS_CreateSeparator("Advanced"), TS_CreateLabel("UDP port"),
            TS_CreateIntInput(&o.udp_port, 5),
            TS_CreateInvertedCheckBox("Register with master server", &o.private_server),
            TS_CELL_SPAN_RIGHT);
    }
    TS_AddAllToTable(
        window, TS_CreateButtonWithAction("Add extra parameters...", SU_ExtraArgsWindow, nullptr),
        TS_CELL_SPAN_RIGHT);

    TS_ConnectSignal(iwads, "changed", RefreshOnSignal, start);
    SU_RefreshStartChoices(start);
    SU_RelabelWarpButton(start);
    return window;
}

void SU_RefreshStartChoices(SuStartWindow* start) {
    SuGameOptions& o = su_game_options;
    const IwadInfo* iwad = SU_SelectedIwad();
    const int style = GD_UsesEpisodes(iwad->mission) ? 0 : 1;
    // A change of style resets the level outright, because the check further down could let a
    // stale one through: after E3M5, an IWAD with MAPxx levels may well have a map 5 and would
    // keep it as MAP05.
    if (style != o.warp_style) {
        o.warp_episode = 1;
        o.warp_map = 1;
    }
    // Stored before the cells are made, since LevelCells and IsWarpLevel both read the style from
    // su_game_options.
    o.warp_style = style;
    // A level the IWAD does not have would start the game nowhere.
    int columns = 1;
    const std::vector<LevelChoice> cells = LevelCells(start, *iwad, &columns);
    // This also holds for an empty list, so an IWAD that yields no cells falls back to episode 1,
    // map 1 as well.
    if (std::none_of(cells.begin(), cells.end(), IsWarpLevel)) {
        o.warp_episode = 1;
        o.warp_map = 1;
    }
    SU_RelabelWarpButton(start);

    const SuSkillNames& names = SkillNamesFor(o.iwad_name, SU_CurrentTraits(), o.character_class);
    // Overwrites the array in place, because the drop-down was given its address when it was
    // created.
    std::copy(names.begin(), names.end(), start->skill_names);
}

void SU_RelabelWarpButton(SuStartWindow* start) {
    const SuGameOptions& o = su_game_options;
    char label[16] = "";
    if (o.warp_style == 0) {
        // Episode levels read like E2M3; the other style pads to two digits, so map 7 reads MAP07.
        M_Format(label, sizeof label, "E%iM%i", o.warp_episode, o.warp_map);
    } else if (o.warp_style == 1) {
        M_Format(label, sizeof label, "MAP%02i", o.warp_map);
    }
    TS_RelabelButton(start->warp_button, label);
}

TsWindow* SU_PickLevelWindow(SuStartWindow* start) {
    const SuGameOptions& o = su_game_options;
    const IwadInfo* iwad = SU_SelectedIwad();
    TsWindow* window = TS_OpenWindow("Select level");
    start->level_window = window;

    auto* levels = TS_MakeWindowContext<LevelWindow>(window);
    int columns = 1;
    levels->choices = LevelCells(start, *iwad, &columns);
    TS_ConnectSignal(window, "closed", LevelWindowClosed, start);

    TsTable* table = TS_NewTable(columns);
    TsWidget* current = nullptr;
    // Taken by reference: the button keeps &choice after this function returns, so it has to point
    // into the vector and not at a copy local to the loop.
    for (LevelChoice& choice : levels->choices) {
        if (choice.episode == 0) {
            TS_AddToTable(table, TS_CELL_EMPTY);
            continue;
        }
        char label[16];
        if (o.warp_style == 0) {
            M_Format(label, sizeof label, " E%dM%d ", choice.episode, choice.map);
        } else {
            M_Format(label, sizeof label, " MAP%02d ", choice.map);
        }
        TsWidget* button = TS_CreateButtonWithAction(label, LevelPicked, &choice);
        TS_AddToTable(table, button);
        if (IsWarpLevel(choice)) {
            current = button;
        }
    }
    TS_AddToTable(window, table);
    if (current != nullptr) {
        TS_SelectInTable(window, current);
    }
    return window;
}

void SU_PutGameArgs(SuLaunch* launch, bool server) {
    const SuGameOptions& o = su_game_options;
    SU_PutExtraArgs(launch);
    SU_PutIwadArg(launch);
    // The list counts from 0 and the switch from 1, so the first skill goes out as "-skill 1". The
    // class below is written as stored.
    SU_WriteLaunchArg(launch, "-skill %i", o.skill + 1);
    if (SU_CurrentTraits().classes) {
        SU_WriteLaunchArg(launch, "-class %i", o.character_class);
    }
    for (const FlagArg& flag : kMonsterArgs) {
        // Reads the option through the table's member pointer; any nonzero value adds the switch.
        if (o.*flag.flag != 0) {
            SU_WriteLaunchArg(launch, "%s", flag.arg);
        }
    }
    // E2M3 becomes "-warp 2 3", while MAP12 becomes "-warp 12" with no episode.
    if (o.warp_style == 0) {
        SU_WriteLaunchArg(launch, "-warp %i %i", o.warp_episode, o.warp_map);
    } else if (o.warp_style == 1) {
        SU_WriteLaunchArg(launch, "-warp %i", o.warp_map);
    }
    if (server) {
        SU_WriteLaunchArg(launch, "-server");
        SU_WriteLaunchArg(launch, "-port %i", o.udp_port);
        if (o.game_type == 1) {
            SU_WriteLaunchArg(launch, "-deathmatch");
        } else if (o.game_type == 2 || o.strife_game_type != 0) {
            SU_WriteLaunchArg(launch, "-altdeath");
        }
        // A limit of 0 writes no -timer at all.
        if (o.time_limit > 0) {
            SU_WriteLaunchArg(launch, "-timer %i", o.time_limit);
        }
        if (o.private_server != 0) {
            SU_WriteLaunchArg(launch, "-privateserver");
        }
    }
    SU_PutMergeArgs(launch);
}

void SU_LaunchConfiguredGame(bool server) {
    // Saved first, as the main menu's launch does, so they are kept when the game cannot start.
    CFG_SaveAll();
    // Tested before the launch begins and the screen closes, so a refusal leaves the setup windows
    // open.
    if (!SU_GameCanStart()) {
        return;
    }
    std::unique_ptr<SuLaunch> launch = SU_BeginLaunch();
    // Borrows the launch; the move below then gives its ownership to SU_CompleteLaunch.
    SU_PutGameArgs(launch.get(), server);
    TS_CloseScreen();
    SU_CompleteLaunch(std::move(launch));
}
