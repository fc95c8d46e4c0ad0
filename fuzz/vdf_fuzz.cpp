// Steam's library-folder list over arbitrary bytes: whatever it gives, each path is one value
// of the text, so the paths together are never longer than the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/gd_steam.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (const std::string& path : GD_ParseLibraryFolders(text)) {
        // Without escapes a value is a piece of the text as it stands.
        if (path.empty() || (text.find('\\') == text.npos && text.find(path) == text.npos)) {
            __builtin_trap();
        }
        total += path.size();
    }
    if (total > size) {
        __builtin_trap();
    }
    return 0;
}
