/*
 * Keeps the options of one game start and turns them into launch arguments. The windows' widgets
 * point straight into su_game_options, so an edit needs no copying back. The list behind the IWAD
 * chooser is cached and checked against the found IWADs at each query. The functions that write a
 * launch skip whatever was left empty.
 */
#include "setup/su_gameoptions.h"

#include <vector>

#include "setup/su_current.h"
#include "setup/su_games.h"
#include "setup/su_launch.h"
#include "textscreen/textscreen.h"

SuGameOptions su_game_options;

namespace {

constexpr const char* kMergeExtensions[] = {"wad", "lmp", "deh", nullptr};

// The drop-down keeps a pointer to the descriptions, so they change only with the list, that
// is only when another game is chosen.
struct ChooserList {
    std::vector<const IwadInfo*> iwads;
    std::vector<const char*> descriptions;
};
ChooserList chooser;

void RefreshChooserList() {
    std::vector<const IwadInfo*> list = SU_FoundIwads();
    if (list.empty()) {
        // Without any IWAD found, the game's usual file is passed on untested.
        list.push_back(&SU_CurrentTraits().default_iwad);
    }
    // An unchanged list returns before the descriptions are touched, which keeps the pointer held
    // by an existing drop-down valid.
    if (list == chooser.iwads) {
        return;
    }
    chooser.iwads = std::move(list);
    chooser.descriptions.clear();
    for (const IwadInfo* iwad : chooser.iwads) {
        chooser.descriptions.push_back(iwad->description);
    }
}

void IwadChosen(TsWidget*, void*) {
    // The index is already in the options through the drop-down's pointer; this brings iwad_name
    // into line with it.
    SU_SelectIwad(su_game_options.iwad_index);
}

} // namespace

void SU_ResetGameOptions() {
    su_game_options = {};
    // This gives up the descriptions a drop-down points to, so no chooser may still be in use.
    chooser = {};
}

std::span<const IwadInfo* const> SU_ChooserIwads() {
    RefreshChooserList();
    return chooser.iwads;
}

const IwadInfo* SU_SelectedIwad() {
    std::span<const IwadInfo* const> list = SU_ChooserIwads();
    const int index = su_game_options.iwad_index;
    // An index outside the list, such as the initial -1, yields the first record. That record
    // exists because RefreshChooserList puts the default IWAD into an empty list.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : list[0];
}

void SU_SelectIwad(int index) {
    su_game_options.iwad_index = index;
    su_game_options.iwad_name = SU_SelectedIwad()->file_name;
}

TsWidget* SU_MakeIwadChooser() {
    std::span<const IwadInfo* const> list = SU_ChooserIwads();
    const int count = static_cast<int>(list.size());
    TsWidget* widget;
    if (count >= 2) {
        widget = TS_CreateDropDown(&su_game_options.iwad_index, chooser.descriptions.data(), count);
        TS_ConnectSignal(widget, "changed", IwadChosen, nullptr);
    } else {
        widget = TS_CreateLabel(list[0]->description);
    }
    // The drop-down holds this variable's address, so the correction reaches it too. With two
    // IWADs, -1 or 2 becomes 0.
    int& index = su_game_options.iwad_index;
    if (index < 0 || index >= count) {
        index = 0;
    }
    SU_SelectIwad(index);
    return widget;
}

void SU_ExtraArgsWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Extra command line parameters");
    for (std::string& arg : su_game_options.extra_args) {
        TS_AddToTable(window, TS_CreateStringInput(&arg, 70));
    }
}

void SU_MergeWadsWindow(TsWidget*, void*) {
    TsWindow* window = TS_OpenWindow("Add WADs");
    for (std::string& wad : su_game_options.merge_wads) {
        TS_AddToTable(window,
                      TS_CreateFileSelector(&wad, 60, "Select a WAD file", kMergeExtensions));
    }
}

void SU_PlaceLaunchActions(TsWindow* window, const char* label,
                           void (*launch)(TsWidget* action, void* user_data), void* user_data) {
    TsWidget* wads = TS_NewAction('w', "Add WADs");
    TS_ConnectSignal(wads, "pressed", SU_MergeWadsWindow, nullptr);
    TS_PlaceAction(window, TS_ACTION_CENTRE, wads);
    TsWidget* action = TS_NewAction(TSK_F10, label);
    TS_ConnectSignal(action, "pressed", launch, user_data);
    TS_PlaceAction(window, TS_ACTION_RIGHT, action);
}

void SU_PutExtraArgs(SuLaunch* launch) {
    for (const std::string& arg : su_game_options.extra_args) {
        if (!arg.empty()) {
            // The text goes through "%s" so that a percent sign typed by the user is not taken as
            // a format.
            SU_WriteLaunchArg(launch, "%s", arg.c_str());
        }
    }
}

void SU_PutIwadArg(SuLaunch* launch) {
    if (!su_game_options.iwad_name.empty()) {
        SU_WriteLaunchArg(launch, "-iwad %s", su_game_options.iwad_name.c_str());
    }
}

void SU_PutMergeArgs(SuLaunch* launch) {
    bool first = true;
    for (const std::string& wad : su_game_options.merge_wads) {
        if (wad.empty()) {
            continue;
        }
        // The switch is written once, before the first name, and not at all when every slot is
        // empty. Slots holding "", "a.wad" and "b.wad" give -merge and then the two names in
        // quotes.
        if (first) {
            SU_WriteLaunchArg(launch, "-merge");
            first = false;
        }
        SU_WriteLaunchArg(launch, "\"%s\"", wad.c_str());
    }
}
