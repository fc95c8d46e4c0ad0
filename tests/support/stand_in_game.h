// The stand-in game (tools/stand_in_game) under a game's executable name in a directory of its
// own, where the launcher looks for the game, and what it recorded.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace ost_test {

struct StandInGame {
    TempDir bin;
    TempDir out;
    std::string record = out.File("record.txt");
    ScopedEnv record_env{"OST_STAND_IN_RECORD", record.c_str()};

    explicit StandInGame(const char* executable);

    // The record's lines that start with the tag, without it.
    std::vector<std::string> Recorded(const std::string& tag) const;
    // The response file's lines, each checked to end as a text-mode file ends it here (CR LF
    // on Windows, which the games there read as blank space), given without that end.
    std::vector<std::string> ResponseLines() const;
    // The response file's path, from the one "@" argument.
    std::string ResponsePath() const;
};

} // namespace ost_test
