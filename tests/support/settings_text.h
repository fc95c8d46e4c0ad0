// Reading back the text of a written configuration file.
#pragma once

#include <string>
#include <vector>

namespace ost_test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// The value written for a setting (from column 31), or "(absent)".
inline std::string WrittenValue(const std::string& text, const std::string& name) {
    for (const std::string& line : Lines(text)) {
        if (line.compare(0, name.size() + 1, name + " ") == 0) {
            return line.size() > 30 ? line.substr(30) : "(short line: " + line + ")";
        }
    }
    return "(absent)";
}

} // namespace ost_test
