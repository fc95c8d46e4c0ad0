#include "common/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/m_misc.h"

extern char** environ;

namespace {

ShellOpenHook g_shell_open_hook;
const MidiOutputHooks* g_midi_hooks;
// Only directories this process made may be emptied and removed.
std::vector<std::string> g_private_dirs;

// Starts a program (searching PATH when asked) and waits: exit status, or -1.
int SpawnAndWait(const char* file, const std::vector<std::string>& arguments, bool search_path) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid;
    const int failed = search_path
                           ? posix_spawnp(&pid, file, nullptr, nullptr, argv.data(), environ)
                           : posix_spawn(&pid, file, nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        return -1;
    }
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string PL_OwnExecutablePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) {
            return std::string();
        }
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

int PL_RunProgram(const std::string& path, const std::vector<std::string>& arguments) {
    return SpawnAndWait(path.c_str(), arguments, false);
}

int PL_ShellOpen(const char* target) {
    if (g_shell_open_hook != nullptr) {
        return g_shell_open_hook(target);
    }
    // xdg-open would take a leading minus sign for one of its options.
    std::string argument = target;
    if (!argument.empty() && argument[0] == '-') {
        argument = "./" + argument;
    }
    return SpawnAndWait("xdg-open", {"xdg-open", argument}, true) == 0 ? 1 : 0;
}

void PL_SetShellOpenHook(ShellOpenHook hook) {
    g_shell_open_hook = hook;
}

std::optional<std::string> PL_MakePrivateTempDir() {
    const char* base = nullptr;
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const char* value = M_EnvValue(name);
        if (value != nullptr && value[0] != '\0') {
            base = value;
            break;
        }
    }
    std::string pattern = M_StringJoin(base != nullptr ? base : "/tmp", "/ostrelind-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        return std::nullopt;
    }
    g_private_dirs.push_back(pattern);
    return pattern;
}

void PL_RemoveDir(const std::string& path) {
    const auto known = std::find(g_private_dirs.begin(), g_private_dirs.end(), path);
    if (known == g_private_dirs.end()) {
        return;
    }
    g_private_dirs.erase(known);
    const int dir_fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir_fd < 0) {
        return;
    }
    DIR* dir = fdopendir(dir_fd);
    if (dir == nullptr) {
        close(dir_fd);
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            unlinkat(dir_fd, entry->d_name, 0);
        }
    }
    closedir(dir);
    rmdir(path.c_str());
}

std::optional<std::string> PL_SteamInstallPath() {
    const char* home = M_EnvValue("HOME");
    if (home == nullptr || home[0] == '\0') {
        return std::nullopt;
    }
    std::string path = M_StringJoin(home, "/.local/share/Steam");
    if (!IsDirectory(path)) {
        return std::nullopt;
    }
    return path;
}

int PL_MidiOutputCount() {
    return g_midi_hooks != nullptr ? g_midi_hooks->count() : 0;
}

std::optional<std::string> PL_MidiOutputName(int device) {
    if (g_midi_hooks == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> name = g_midi_hooks->name(device);
    // The system's capabilities record holds no more.
    if (name && name->size() > 31) {
        name->resize(31);
    }
    return name;
}

void PL_SetMidiOutputHooks(const MidiOutputHooks* hooks) {
    g_midi_hooks = hooks;
}
