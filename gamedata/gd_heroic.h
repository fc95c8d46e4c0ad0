// The GOG games Heroic Games Launcher installed, from its gog_store/installed.json lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GdHeroicInstall {
    // GOG's game number, as the launcher writes it ("1435848814").
    std::string game_number;
    std::string install_path;
};

// The entries of one list that name both a game number and an install path, in the list's
// order. Fields the program has no use for are passed over; text that is not a whole, well-formed
// list gives nothing.
std::vector<GdHeroicInstall> GD_ParseHeroicInstalled(std::string_view text);

// The entries with an absolute install path of every list the system has
// (PL_HeroicInstalledLists), in order; a list that cannot be read gives nothing, without a word.
std::vector<GdHeroicInstall> GD_HeroicInstalls();
