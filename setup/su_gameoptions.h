// The options of one game start, shared by the start, warp and join windows: the IWAD chooser,
// the "Add WADs" and extra-parameter windows, and the response-file lines they give.
#pragma once

#include <span>
#include <string>

struct IwadInfo;
struct SuLaunch;
struct TsWidget;
struct TsWindow;

inline constexpr int SU_NUM_EXTRA_ARGS = 10;
inline constexpr int SU_NUM_MERGE_WADS = 10;

// They live for one run of the program and are never saved; a new run starts from these.
struct SuGameOptions {
    // Into the chooser's list; corrected to 0 whenever a chooser is built.
    int iwad_index = -1;
    // Empty for none.
    std::string iwad_name;
    int skill = 2;
    // Hexen: 0 Fighter, 1 Cleric, 2 Mage.
    int character_class = 0;
    // 0 co-operative, 1 deathmatch, 2 deathmatch 2.0.
    int game_type = 0;
    // 0 normal deathmatch, 1 items respawn.
    int strife_game_type = 0;
    int no_monsters = 0;
    int fast_monsters = 0;
    int respawn_monsters = 0;
    // Minutes; 0 for none.
    int time_limit = 0;
    int private_server = 0;
    int udp_port = 2342;
    // 0 episode and map, 1 map number alone.
    int warp_style = 1;
    int warp_episode = 1;
    int warp_map = 1;
    std::string extra_args[SU_NUM_EXTRA_ARGS];
    std::string merge_wads[SU_NUM_MERGE_WADS];
    // The join window's server; empty for none.
    std::string connect_address;
};
extern SuGameOptions su_game_options;
// Back to a new run's options, with no chooser list kept.
void SU_ResetGameOptions();

inline constexpr const char* const su_class_names[3] = {"Fighter", "Cleric", "Mage"};

// The IWADs the chooser offers: those found for the game, or its one default IWAD.
std::span<const IwadInfo* const> SU_ChooserIwads();
// The selected record of that list (after a chooser has corrected the index).
const IwadInfo* SU_SelectedIwad();
// Makes the record at the index the selected IWAD.
void SU_SelectIwad(int index);

// A drop-down for two or more IWADs, else a label; "changed" follows a new choice.
TsWidget* SU_MakeIwadChooser();

// The two option windows the start and join windows open; the handlers' arguments are unused.
void SU_ExtraArgsWindow(TsWidget* widget, void* user_data);
void SU_MergeWadsWindow(TsWidget* widget, void* user_data);

// W "Add WADs" in the centre and F10 with the label at the right, calling the handler.
void SU_PlaceLaunchActions(TsWindow* window, const char* label,
                           void (*launch)(TsWidget* action, void* user_data), void* user_data);

void SU_PutExtraArgs(SuLaunch* launch);
void SU_PutIwadArg(SuLaunch* launch);
void SU_PutMergeArgs(SuLaunch* launch);
