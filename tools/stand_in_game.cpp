// Stands in for a game executable in tests: writes what it was started with to the file named
// by OST_STAND_IN_RECORD and exits with the status in OST_STAND_IN_STATUS (default 0).
//
// The record holds one line per item:
//   arg <text>       each argument after argument 0
//   line <text>      each line of the response file named by an "@" argument, as it stands
//   file <name>      each file beside that response file when the game started
//   exists <path>    or "missing <path>", for each path of OST_STAND_IN_WATCH (separated as
//                    search paths are: ":", or ";" on Windows)
// With OST_STAND_IN_PROMPT set it then writes that text on standard output and waits for a line
// on standard input, as a game holds the terminal it runs in.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "common/platform.h"

namespace {

void RecordResponseFile(std::FILE* out, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(out, "unreadable %s\n", path.c_str());
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::fprintf(out, "line %s\n", line.c_str());
    }
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::path(path).parent_path();
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        names.insert(entry.path().filename().string());
    }
    for (const std::string& name : names) {
        std::fprintf(out, "file %s\n", name.c_str());
    }
}

void RecordWatched(std::FILE* out, const char* list) {
    std::string paths = list;
    std::size_t start = 0;
    while (start <= paths.size()) {
        std::size_t end = paths.find(OST_PATH_LIST_SEPARATOR, start);
        if (end == std::string::npos) {
            end = paths.size();
        }
        const std::string path = paths.substr(start, end - start);
        if (!path.empty()) {
            std::error_code error;
            const bool exists = std::filesystem::exists(path, error);
            std::fprintf(out, "%s %s\n", exists ? "exists" : "missing", path.c_str());
        }
        start = end + 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* record = std::getenv("OST_STAND_IN_RECORD");
    if (record != nullptr) {
        std::FILE* out = std::fopen(record, "w");
        if (out == nullptr) {
            return 125;
        }
        for (int i = 1; i < argc; ++i) {
            std::fprintf(out, "arg %s\n", argv[i]);
        }
        for (int i = 1; i < argc; ++i) {
            if (argv[i][0] == '@') {
                RecordResponseFile(out, argv[i] + 1);
            }
        }
        if (const char* watch = std::getenv("OST_STAND_IN_WATCH")) {
            RecordWatched(out, watch);
        }
        if (std::fclose(out) != 0) {
            return 125;
        }
    }
    if (const char* prompt = std::getenv("OST_STAND_IN_PROMPT")) {
        std::cout << prompt << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    const char* status = std::getenv("OST_STAND_IN_STATUS");
    return status != nullptr ? std::atoi(status) : 0;
}
