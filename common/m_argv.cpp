/*
 * Keeps the program's own copy of the command line in g_args and rewrites it at start-up. Dropped
 * files are sorted by kind and given the options that load them, then response files are replaced
 * by the arguments they hold, and last the program's directory is derived from argument 0. Queries
 * read the list as it stands at that moment, so the pointers they give out do not outlast the next
 * rewrite. Sorting and splitting work on lists passed in, which lets them run without touching
 * g_args.
 */
#include "common/m_argv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/i_system.h"
#include "common/m_misc.h"
#include "common/platform.h"

namespace {

// A rewritten command line holds at most this many entries.
constexpr std::size_t kMaxArgs = 100;

std::vector<std::string> g_args;
std::string g_program_dir = std::string(".") + OST_DIR_SEPARATOR;

// A dropped file always arrives with its full path, written as the system writes it.
bool IsAbsoluteLoosePath(const std::string& arg) {
    return arg.size() >= 3 && arg[0] != '-' && arg[0] != '@' && PL_IsDroppedFilePath(arg);
}

// position is the file's old index and settles the order between equal weights.
struct LooseEntry {
    std::string arg;
    int weight;
    int position;
};

// The gaps leave weight - 1 free for the option in front of each class: "-iwad" sorts at 1 and its
// file at 2, "-playdemo" at 15 and its demo at 16. Files of no known class weigh 0, so they come
// first and get no option.
enum LooseWeight : int {
    LOOSE_OTHER = 0,
    LOOSE_IWAD = 2,
    LOOSE_WAD = 4,
    LOOSE_DEH = 8,
    LOOSE_DEMO = 16,
};

struct LooseOption {
    LooseWeight weight;
    const char* option;
};

constexpr LooseOption kLooseOptions[] = {
    {LOOSE_IWAD, "-iwad"},
    {LOOSE_WAD, "-merge"},
    {LOOSE_DEH, "-deh"},
    {LOOSE_DEMO, "-playdemo"},
};

// Lower case, because they are compared with names already lowered and M_HasSuffix minds case.
constexpr const char* kPatchSuffixes[] = {".deh", ".hhe", ".seh"};

bool ReadFileHeader(const char* path, unsigned char* header) {
    FILE* file = M_OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    const std::size_t got = std::fread(header, 1, DEMO_HEADER_SIZE, file);
    std::fclose(file);
    // A file shorter than the header counts as unreadable, so the demo test is not run on bytes
    // that were left unfilled.
    return got == DEMO_HEADER_SIZE;
}

int NoGuiGiven() {
    return M_HasArg("-nogui");
}

} // namespace

void M_SetArgs(int count, char** arguments) {
    std::vector<std::string> copies;
    copies.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (int i = 0; i < count; ++i) {
        copies.push_back(M_DupString(arguments[i]));
    }
    M_SetArgs(std::move(copies));
}

void M_SetArgs(std::vector<std::string> arguments) {
    g_args = std::move(arguments);
    // The fatal-error routine lies below the command line, so it asks through this.
    I_SetNoGuiQuery(NoGuiGiven);
}

int M_ArgCount() {
    return static_cast<int>(g_args.size());
}

const char* M_Arg(int i) {
    return g_args[static_cast<std::size_t>(i)].c_str();
}

const std::vector<std::string>& M_Args() {
    return g_args;
}

// Stopping at count - n guarantees n more entries after the match: with 3 arguments and n = 1 just
// index 1 is tested, so an option in last place without its value is not found. Argument 0 is
// skipped, which leaves 0 free to mean absent.
int M_FindArgWithValues(const char* name, int n) {
    const int count = M_ArgCount();
    for (int i = 1; i < count - n; ++i) {
        if (M_EqualIgnoringCase(g_args[static_cast<std::size_t>(i)], name)) {
            return i;
        }
    }
    return 0;
}

int M_FindArg(const char* name) {
    return M_FindArgWithValues(name, 0);
}

int M_HasArg(const char* name) {
    return M_FindArg(name) != 0 ? 1 : 0;
}

const char* M_ProgramBaseName() {
    return g_args.empty() ? "" : M_PathFileName(M_Arg(0));
}

// Looks for three small numbers at the start, or one byte later when the first byte is 104 to 109
// or 111. The bytes 109, 2, 1, 1 pass by the second way, since 2 < 6, 1 < 10 and 1 < 100; a first
// byte of 50 is refused at once.
bool M_IsDemoHeader(const unsigned char* header) {
    const unsigned char* triple;
    if (header[0] < 5) {
        triple = header;
    } else if ((header[0] >= 104 && header[0] <= 109) || header[0] == 111) {
        triple = header + 1;
    } else {
        return false;
    }
    return triple[0] < 6 && triple[1] < 10 && triple[2] < 100;
}

void M_ArrangeLooseFiles(std::vector<std::string>& args, IwadNameTest is_iwad_name,
                         DemoHeaderReader read_header) {
    if (args.size() <= 1 || !std::all_of(args.begin() + 1, args.end(), IsAbsoluteLoosePath)) {
        return;
    }
    std::vector<LooseEntry> entries;
    bool iwad_seen = false;
    bool demo_seen = false;
    // Indexed by the weight itself, hence 17 slots for five classes.
    bool class_seen[LOOSE_DEMO + 1] = {};
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = M_PathFileName(args[i].c_str());
        M_LowerInPlace(name);
        LooseWeight weight = LOOSE_OTHER;
        // The first game data file alone becomes the "-iwad" one; a later one whose name ends in
        // ".wad" falls to the next test and is merged.
        if (!iwad_seen && is_iwad_name != nullptr && is_iwad_name(name.c_str())) {
            weight = LOOSE_IWAD;
            iwad_seen = true;
        } else if (M_HasSuffix(name.c_str(), ".wad")) {
            weight = LOOSE_WAD;
        } else if (M_HasSuffix(name.c_str(), ".lmp")) {
            unsigned char header[DEMO_HEADER_SIZE];
            // Merged like a WAD unless the header shows a demo and no earlier file was taken as
            // one.
            weight = LOOSE_WAD;
            if (!demo_seen && read_header(args[i].c_str(), header) && M_IsDemoHeader(header)) {
                weight = LOOSE_DEMO;
                demo_seen = true;
            }
        } else if (std::any_of(std::begin(kPatchSuffixes), std::end(kPatchSuffixes),
                               [&](const char* s) { return M_HasSuffix(name.c_str(), s); })) {
            weight = LOOSE_DEH;
        }
        class_seen[weight] = true;
        // The move empties args[i], so its name and header have to be read before this point.
        entries.push_back({std::move(args[i]), weight, static_cast<int>(i)});
    }
    // Each option sorts directly in front of the files of its class.
    for (const LooseOption& option : kLooseOptions) {
        if (class_seen[option.weight]) {
            entries.push_back({option.option, option.weight - 1, 0});
        }
    }
    // std::sort does not keep equal elements in order, so position restores the order the files
    // came in. Dropping /a/x.deh, /a/y.wad and /a/z.wad gives "-merge", y.wad, z.wad, "-deh",
    // x.deh.
    std::sort(entries.begin(), entries.end(), [](const LooseEntry& a, const LooseEntry& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.position < b.position;
    });
    args.resize(1);
    for (LooseEntry& entry : entries) {
        args.push_back(std::move(entry.arg));
    }
}

void M_CollectLooseFiles(IwadNameTest is_iwad_name) {
    M_ArrangeLooseFiles(g_args, is_iwad_name, ReadFileHeader);
}

// Splits at white space. An argument that begins with a quote runs to the next quote on the same
// line and may hold spaces or be empty; a quote further inside an unquoted argument is an ordinary
// character.
ResponseSplit M_SplitResponseText(std::string_view text, std::vector<std::string>& out,
                                  std::size_t capacity) {
    std::size_t stored = 0;
    std::size_t i = 0;
    for (;;) {
        while (i < text.size() && M_IsSpace(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            return ResponseSplit::OK;
        }
        std::string_view arg;
        if (text[i] == '"') {
            const std::size_t start = ++i;
            while (i < text.size() && text[i] != '"' && text[i] != '\n') {
                ++i;
            }
            if (i >= text.size() || text[i] == '\n') {
                return ResponseSplit::UNCLOSED_QUOTE;
            }
            arg = text.substr(start, i - start);
            ++i;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !M_IsSpace(text[i])) {
                ++i;
            }
            arg = text.substr(start, i - start);
            if (i < text.size()) {
                ++i;
            }
        }
        // Tested with a further argument in hand, so a text of exactly capacity arguments with
        // trailing white space still gives OK.
        if (stored >= capacity) {
            return ResponseSplit::TOO_MANY;
        }
        // Arguments are C strings to every later reader; a NUL byte ends one.
        out.push_back(M_StringJoin(arg.substr(0, arg.find('\0'))));
        ++stored;
    }
}

// Reads to the end rather than to a length told in advance: a pipe has none, and a file in
// /proc tells 0. False when it is a directory or cannot be opened.
bool ReadResponseFile(const char* path, std::string& contents, bool& complete) {
    FILE* file = M_OpenFile(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        contents.append(buffer, got);
    }
    // Both facts are taken before fclose, which may change errno and ends the use of file. On some
    // systems a directory opens normally and fails at the first read.
    const bool failed = std::ferror(file) != 0;
    const bool is_directory = failed && errno == EISDIR;
    std::fclose(file);
    complete = !failed;
    return !is_directory;
}

int M_InsertResponseFile(int position, const char* path) {
    // path may point into the list this replaces.
    const std::string name = path;
    std::string contents;
    bool complete = false;
    if (!ReadResponseFile(name.c_str(), contents, complete)) {
        std::fputs("\nNo such response file!", stdout);
        std::fflush(stdout);
        std::exit(1);
    }
    std::printf("Found response file %s!\n", name.c_str());
    if (!complete) {
        I_Error("Failed to read full contents of '%s'", name.c_str());
    }

    const auto n = static_cast<std::size_t>(position);
    if (n >= kMaxArgs) {
        I_Error("Too many arguments up to the response file!");
    }
    if (position < 0 || n >= g_args.size()) {
        return 0;
    }
    // Copied, not moved: a fatal error below still reads the list ("-nogui").
    std::vector<std::string> list(g_args.begin(), g_args.begin() + position);
    // The entries before position count towards the limit: at position 3 the file may give at most
    // 97.
    switch (M_SplitResponseText(contents, list, kMaxArgs - n)) {
    case ResponseSplit::OK:
        break;
    case ResponseSplit::UNCLOSED_QUOTE:
        I_Error("Quotes unclosed in response file '%s'", name.c_str());
    case ResponseSplit::TOO_MANY:
        I_Error("Too many arguments in the response file!");
    }
    if (list.size() + g_args.size() - n > kMaxArgs) {
        I_Error("Too many arguments following the response file!");
    }
    const int inserted = static_cast<int>(list.size() - n);
    // No I_Error call follows, so the tail can be moved out of g_args. Starting at position + 1
    // drops the argument that named the file.
    list.insert(list.end(), std::make_move_iterator(g_args.begin() + position + 1),
                std::make_move_iterator(g_args.end()));
    g_args = std::move(list);
    return inserted;
}

// Handles the "@file" form in one pass, then the "-response file" form. An "@" argument that came
// out of a file is stepped over and stays as it is.
void M_ExpandResponseFiles() {
    for (std::size_t i = 1; i < g_args.size();) {
        if (!g_args[i].empty() && g_args[i][0] == '@') {
            // The scan goes on after the arguments the file gave, so an empty file does not
            // hide the argument that follows it.
            i += static_cast<std::size_t>(
                M_InsertResponseFile(static_cast<int>(i), g_args[i].c_str() + 1));
        } else {
            ++i;
        }
    }
    while (g_args.size() > 2) {
        const int i = M_FindArgWithValues("-response", 1);
        if (i == 0) {
            break;
        }
        // Renamed so that the next search passes over it; without this the loop would find the
        // same option again. Each search starts from the front, so a "-response" pair that came
        // out of a file is expanded too.
        g_args[static_cast<std::size_t>(i)] = "-_";
        M_InsertResponseFile(i + 1, g_args[static_cast<std::size_t>(i) + 1].c_str());
    }
}

// Started by its name through PATH, argument 0 has no directory part; the program's own path
// then tells where it lies.
void M_RecordProgramDir() {
    g_program_dir =
        M_StringJoin(g_args.empty() ? "." : M_PathDirectory(M_Arg(0)), OST_DIR_SEPARATOR_S);
    // Both sides point into the same string, so equal pointers mean that no separator was found.
    if (!g_args.empty() && M_PathFileName(M_Arg(0)) == M_Arg(0)) {
        if (std::string own_dir = PL_OwnExecutableDirectory(); !own_dir.empty()) {
            g_program_dir = std::move(own_dir);
        }
    }
}

const std::string& M_ProgramDir() {
    return g_program_dir;
}
