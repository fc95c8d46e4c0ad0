#include "tests/support/stand_in_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/platform.h"
#include "setup/su_launch.h"

namespace ost_test {

StandInGame::StandInGame(const char* executable) {
    std::filesystem::copy_file(std::string(OST_BUILD_DIR) + "/tools/stand_in_game" +
                                   OST_EXECUTABLE_SUFFIX,
                               bin.path() / (std::string(executable) + OST_EXECUTABLE_SUFFIX),
                               std::filesystem::copy_options::overwrite_existing);
    SU_SetGameDirectoryForTests(bin.path().string());
}

std::vector<std::string> StandInGame::Recorded(const std::string& tag) const {
    std::vector<std::string> found;
    std::ifstream in(record);
    std::string line;
    while (std::getline(in, line)) {
        // The space is part of the match, so the tag "arg" does not pick up a line starting
        // "args". A record that does not exist gives no lines.
        if (line.rfind(tag + " ", 0) == 0) {
            found.push_back(line.substr(tag.size() + 1));
        }
    }
    return found;
}

std::vector<std::string> StandInGame::ResponseLines() const {
    std::vector<std::string> lines = Recorded("line");
    for (std::string& line : lines) {
        const bool carriage_return = !line.empty() && line.back() == '\r';
        EXPECT_EQ(carriage_return, OST_WINDOWS) << "the line end of \"" << line << "\"";
        if (carriage_return) {
            line.pop_back();
        }
    }
    return lines;
}

std::string StandInGame::ResponsePath() const {
    const std::vector<std::string> args = Recorded("arg");
    EXPECT_EQ(args.size(), 1u);
    // Drops the leading "@": "@dir/file" gives "dir/file".
    return args.empty() || args[0].empty() ? std::string() : args[0].substr(1);
}

} // namespace ost_test
