// Heroic Games Launcher's list of installed GOG games over arbitrary bytes: no exception leaves
// the reader, and every entry it gives holds two values taken from the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "gamedata/gd_heroic.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (const GdHeroicInstall& install : GD_ParseHeroicInstalled(text)) {
        if (install.game_number.empty() || install.install_path.empty()) {
            __builtin_trap();
        }
        total += install.game_number.size() + install.install_path.size();
    }
    if (total > size) {
        __builtin_trap();
    }
    return 0;
}
