// Response-file splitting, then the split arguments as dropped files, over arbitrary bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/m_argv.h"

namespace {

// The demo headers come from the input too: the bytes after the first NUL, 12 a file.
std::string_view g_headers;
std::size_t g_next_header;

bool HeaderFromInput(const char*, unsigned char* header) {
    if (g_next_header + DEMO_HEADER_SIZE > g_headers.size()) {
        return false;
    }
    std::memcpy(header, g_headers.data() + g_next_header, DEMO_HEADER_SIZE);
    g_next_header += DEMO_HEADER_SIZE;
    return true;
}

bool IsIwadName(const char* name) {
    return std::strcmp(name, "doom2.wad") == 0 || std::strcmp(name, "heretic.wad") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view text = input.substr(0, split);
    g_headers = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    g_next_header = 0;

    std::vector<std::string> args{"/usr/games/ostrelind-setup"};
    const std::size_t capacity = 1 + size % 100;
    M_SplitResponseText(text, args, capacity);
    if (args.size() > capacity + 1) {
        __builtin_trap();
    }
    const std::size_t before = args.size();
    M_ArrangeLooseFiles(args, IsIwadName, HeaderFromInput);
    // Rearranging adds at most one option for each of the four kinds and drops nothing.
    if (args.size() < before || args.size() > before + 4 ||
        args[0] != "/usr/games/ostrelind-setup") {
        __builtin_trap();
    }
    return 0;
}
