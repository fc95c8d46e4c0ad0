#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/m_argv.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "config/config.h"
#include "config/store.h"

namespace {

struct ConfigFile {
    ConfigFileId id;
    // Decided by CFG_LoadAll; empty until then.
    std::string path;
    // Why the file at path must not be written: it exists but could not be read, so writing
    // would replace settings that were never seen. Empty when it may be written.
    std::string unread_reason;
    // There is no configuration directory for it (CFG_ConfigDirProblem).
    bool homeless = false;
};

ConfigFile g_files[] = {{ConfigFileId::VANILLA, {}, {}, false},
                        {ConfigFileId::EXTENDED, {}, {}, false}};
std::string g_vanilla_name;
std::string g_extended_name;
// autoload_path belongs to the game alone; the store keeps it so it survives a save.
std::string g_autoload_path;

ConfigFile& File(ConfigFileId id) {
    return g_files[static_cast<int>(id)];
}

// The blank is printing; control characters and bytes from 0x7F up are not.
constexpr bool IsPrinting(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
}

// The files' readers were C strings: nothing after a NUL byte counts.
std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

void ApplyPair(ConfigFileId file, std::string_view name, std::string_view value) {
    ConfigVariable* variable = CFG_FindInFile(file, UpToNul(name));
    if (variable == nullptr || !variable->bound) {
        return;
    }
    value = UpToNul(value);
    while (!value.empty() && !IsPrinting(value.back())) {
        value.remove_suffix(1);
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    CFG_ParseValue(*variable, std::string(value).c_str());
}

// The path given after the option (announced), or the file name in the configuration directory;
// nothing when there is no configuration directory.
std::optional<std::string> DecidePath(const char* option, const char* announcement,
                                      const std::string& name) {
    if (int i = M_FindArgWithValues(option, 1); i != 0) {
        std::printf("%s%s\n", announcement, M_Arg(i + 1));
        return M_Arg(i + 1);
    }
    if (CFG_ConfigDir().empty() && !CFG_ConfigDirProblem().empty()) {
        return std::nullopt;
    }
    return M_StringJoin(CFG_ConfigDir(), name);
}

// A file with no directory to live in keeps the defaults and is never read or written: a bare
// name would be looked for wherever the program runs. Its name stays for the failed save's
// message.
void DecideFile(ConfigFile& file, const char* option, const char* announcement,
                const std::string& name) {
    std::optional<std::string> path = DecidePath(option, announcement, name);
    file.path = path.value_or(name);
    file.homeless = !path;
}

constexpr std::size_t kMaxNameLength = 79;
constexpr std::size_t kValueColumn = 30;
// Some editors begin a UTF-8 file with this mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads the file into the settings. An absent file is no failure; anything that exists but
// cannot be read (no permission, a directory, a device, a FIFO) is named on standard error.
PlFileStatus LoadFile(ConfigFileId file, const char* path) {
    std::string text;
    PlFileStatus status = PL_ReadRegularFile(path, text);
    if (!status.ok && !status.absent) {
        std::fprintf(stderr, "Failed to read settings from %s: %s\n", path, status.reason.c_str());
    }
    // What was read before a read error is applied too: those settings were the file's.
    CFG_LoadText(file, text);
    return status;
}

bool SaveFailed(const char* path, const std::string& reason, std::string* failures) {
    std::fprintf(stderr, "Failed to save settings to %s: %s\n", path, reason.c_str());
    if (failures != nullptr) {
        *failures += M_StringJoin(failures->empty() ? "" : "\n", "Failed to save settings to ",
                                  path, ": ", reason);
    }
    return false;
}

bool SaveFile(const ConfigFile& file, std::string* failures) {
    if (!file.unread_reason.empty()) {
        return SaveFailed(file.path.c_str(), file.unread_reason, failures);
    }
    std::string reason;
    if (M_ReplaceFile(file.path.c_str(), CFG_SaveText(file.id), &reason) != 1) {
        return SaveFailed(file.path.c_str(), reason, failures);
    }
    return true;
}

} // namespace

// Pairs as "%79s %99[^\n]\n" reads them: a name, blanks and line ends, then the rest of the line
// as the value; a name alone on its line takes the next line. A longer name leaves its tail to
// the value, as the pattern does. The value runs to the end of its line whatever its length:
// cutting it at 99 would leave the rest to be read as a name that swallows the next line.
void CFG_LoadText(ConfigFileId file, std::string_view text) {
    std::size_t pos =
        text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    const std::size_t size = text.size();
    auto skip_blanks = [&] {
        while (pos < size && M_IsSpace(text[pos])) {
            ++pos;
        }
    };
    for (;;) {
        skip_blanks();
        const std::size_t name_start = pos;
        while (pos < size && !M_IsSpace(text[pos]) && pos - name_start < kMaxNameLength) {
            ++pos;
        }
        if (pos == name_start) {
            return;
        }
        std::string_view name = text.substr(name_start, pos - name_start);
        skip_blanks();
        if (pos == size) {
            return;
        }
        std::size_t line_end = text.find('\n', pos);
        if (line_end == std::string_view::npos) {
            line_end = size;
        }
        ApplyPair(file, name, text.substr(pos, line_end - pos));
        pos = line_end;
    }
}

std::string CFG_SaveText(ConfigFileId file) {
    std::string out;
    out.reserve(64 * 64);
    for (const ConfigVariable& variable : CFG_Catalogue(file)) {
        if (!variable.bound) {
            continue;
        }
        const std::size_t line_start = out.size();
        out += variable.name;
        out += ' ';
        if (out.size() - line_start < kValueColumn) {
            out.append(kValueColumn - (out.size() - line_start), ' ');
        }
        CFG_AppendValue(variable, out);
        out += '\n';
    }
    return out;
}

bool CFG_LoadFile(ConfigFileId file, const char* path) {
    return LoadFile(file, path).ok;
}

// Written to a new file that replaces the old one only once complete, so a full disk or a
// failing write never leaves the user with a truncated file.
bool CFG_SaveFile(ConfigFileId file, const char* path) {
    return SaveFile(ConfigFile{file, path, {}}, nullptr);
}

void CFG_SetFileNames(const char* vanilla_name, const char* extended_name) {
    g_vanilla_name = vanilla_name;
    g_extended_name = extended_name;
}

void CFG_LoadAll() {
    g_autoload_path.clear();
    CFG_BindVariable("autoload_path", &g_autoload_path);

    ConfigFile& vanilla = File(ConfigFileId::VANILLA);
    DecideFile(vanilla, "-config", "\tdefault file: ", g_vanilla_name);
    if (!vanilla.homeless) {
        std::printf("saving config in %s\n", vanilla.path.c_str());
    }
    DecideFile(File(ConfigFileId::EXTENDED), "-extraconfig",
               "        extra configuration file: ", g_extended_name);

    for (ConfigFile& file : g_files) {
        if (file.homeless) {
            file.unread_reason = CFG_ConfigDirProblem();
            continue;
        }
        const PlFileStatus status = LoadFile(file.id, file.path.c_str());
        file.unread_reason = status.ok || status.absent ? std::string() : status.reason;
    }
}

bool CFG_SaveAll(std::string* failures) {
    bool saved = true;
    for (const ConfigFile& file : g_files) {
        if (!file.path.empty()) {
            saved = SaveFile(file, failures) && saved;
        }
    }
    return saved;
}

bool CFG_SaveAllAs(const char* vanilla_path, const char* extended_path) {
    const bool vanilla = CFG_SaveFile(ConfigFileId::VANILLA, vanilla_path);
    const bool extended = CFG_SaveFile(ConfigFileId::EXTENDED, extended_path);
    return vanilla && extended;
}

void CFG_ResetStore() {
    CFG_UnbindAll();
    for (ConfigFile& file : g_files) {
        file.path.clear();
        file.unread_reason.clear();
        file.homeless = false;
    }
    g_vanilla_name.clear();
    g_extended_name.clear();
    g_autoload_path.clear();
    CFG_ResetDirectories();
}
