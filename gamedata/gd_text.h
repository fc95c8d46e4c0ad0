// File-name comparison shared by the gamedata modules: ASCII letters only, as IWAD names are.
#pragma once

#include <cstddef>
#include <string_view>

constexpr char GD_LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool GD_EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (GD_LowerAscii(a[i]) != GD_LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}
