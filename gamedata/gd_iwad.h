// The search for installed IWADs: the current directory, then a list of directories built
// once from the program's directory, the environment, the registry where there is one, Steam
// and the system's data directories.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gamedata/gd_mission.h"

inline constexpr int GD_MAX_SEARCH_DIRS = 128;

// Entries of GD_IwadTable() whose mission bit is set in the mask and whose file was found,
// in table order.
std::vector<const IwadInfo*> GD_FindIwads(int mission_mask);

enum class RegistryRoot { LOCAL_MACHINE };
// A string value of a registry key; this system has no registry, so always none.
std::optional<std::string> GD_ReadRegistryString(RegistryRoot root, const char* key_path,
                                                 const char* value_name);

// Offers the BFG Edition's GUS instruments to the gus_patch_path setting: sets it only when it
// is empty and the instruments are installed. Call after the setting is bound and before the
// configuration files are read, so a saved choice wins. True when it was set.
bool GD_OfferGusPatchPath(std::string* gus_patch_path);

// The search directory list, built on first use.
const std::vector<std::string>& GD_SearchDirectories();
bool GD_SearchDirectoriesBuilt();
// Forgets the list so that the next search builds it again from the current environment.
// For tests only: the program builds it once.
void GD_ResetSearchDirectoriesForTests();
