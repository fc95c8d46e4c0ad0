// Steam's game folders: its roots and the library folders each root lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The "path" values of the library blocks in the KeyValues text of a root's
// steamapps/libraryfolders.vdf, in the order they appear. Broken text gives the paths before
// the break; nothing that is not a whole quoted or bare value is ever taken for one.
std::vector<std::string> GD_ParseLibraryFolders(std::string_view text);

// Every Steam root, each followed by the library folders it lists where the system searches
// them: each real directory once, in that order.
std::vector<std::string> GD_SteamDirectories();
