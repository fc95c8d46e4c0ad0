#include "common/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

constexpr const char kNotRegular[] = "Not a regular file";

PlFileStatus Failed(const char* reason) {
    return {false, false, reason};
}

PlFileStatus FailedWithErrno() {
    return Failed(std::strerror(errno));
}

// A reason for refusing what stat found at a path that is not a regular file.
PlFileStatus NotRegular(const struct stat& st) {
    return S_ISDIR(st.st_mode) ? Failed(std::strerror(EISDIR)) : Failed(kNotRegular);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Everything up to and including the last "/" (a link's target and a new file are relative to
// it), or nothing.
std::string DirectoryPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links from path to the file they finally name (which need not exist).
std::optional<std::string> ResolveLinks(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        ssize_t n;
        while ((n = readlink(path.c_str(), target.data(), target.size())) >= 0 &&
               static_cast<std::size_t>(n) == target.size()) {
            target.resize(target.size() * 2);
        }
        if (n < 0) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(n));
        if (target.empty() || target[0] != '/') {
            target = DirectoryPrefix(path) + target;
        }
        path = std::move(target);
    }
    errno = ELOOP;
    return std::nullopt;
}

// The hidden name a replacement of target is written under: "." + name + ".<pid>.<n>.tmp".
std::string SiblingPrefix(const std::string& target) {
    const std::string dir = DirectoryPrefix(target);
    return dir + "." + target.substr(dir.size()) + ".";
}

// Removes what replacements of target killed half-way left behind: files of that name whose
// writing process is gone (or is this one, which has no replacement under way).
void RemoveLeftovers(const std::string& target) {
    const std::string dir = DirectoryPrefix(target);
    const std::string prefix = SiblingPrefix(target).substr(dir.size());
    DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
    if (stream == nullptr) {
        return;
    }
    const int dir_fd = dirfd(stream);
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.size() < 4 || name.substr(name.size() - 4) != ".tmp") {
            continue;
        }
        const std::string rest(name.substr(prefix.size()));
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (pid <= 0 || end == rest.c_str() || *end != '.') {
            continue;
        }
        const bool gone = pid == static_cast<long>(getpid()) ||
                          (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        struct stat st;
        if (gone && fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            unlinkat(dir_fd, entry->d_name, 0);
        }
    }
    closedir(stream);
}

// A new file beside target, created exclusively so that nothing else can be holding it.
int CreateSibling(const std::string& target, mode_t mode, std::string& name) {
    static unsigned counter;
    const std::string prefix = SiblingPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp";
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void SyncDirectory(const std::string& target) {
    const std::string dir = DirectoryPrefix(target);
    const int dir_fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);
        close(dir_fd);
    }
}

// Overwrites the file itself: what a replacement cannot do without changing what the file is.
PlFileStatus WriteInPlace(const std::string& target, std::string_view bytes) {
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return FailedWithErrno();
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        close(fd);
        return Failed(kNotRegular);
    }
    ok = WriteAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
         fsync(fd) == 0;
    const int saved = errno;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        errno = saved;
        return FailedWithErrno();
    }
    return {};
}

enum class Replaced { DONE, FAILED, IN_PLACE };

// The new file beside the old one, renamed over it once complete.
Replaced ReplaceBeside(const std::string& target, const struct stat* old, std::string_view bytes,
                       PlFileStatus& status) {
    std::string temp;
    const int fd = CreateSibling(target, old != nullptr ? (old->st_mode & 0777) : 0666, temp);
    if (fd < 0) {
        // A file the user may write lies in a directory that refuses new files.
        if (old != nullptr && (errno == EACCES || errno == EPERM)) {
            return Replaced::IN_PLACE;
        }
        status = FailedWithErrno();
        return Replaced::FAILED;
    }
    if (old != nullptr) {
        struct stat made;
        // Run with more rights than the file's owner, the new file must still be the owner's.
        const bool same_owner =
            fstat(fd, &made) == 0 && made.st_uid == old->st_uid && made.st_gid == old->st_gid;
        if (!same_owner && fchown(fd, old->st_uid, old->st_gid) != 0) {
            close(fd);
            unlink(temp.c_str());
            return Replaced::IN_PLACE;
        }
    }
    // The creation mode passes through the umask; the old file's bits are kept exactly.
    bool ok = old == nullptr || fchmod(fd, old->st_mode & 0777) == 0;
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    int saved = errno;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        saved = errno;
        ok = false;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = saved;
        status = FailedWithErrno();
        return Replaced::FAILED;
    }
    SyncDirectory(target);
    return Replaced::DONE;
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

bool PL_StdioIsTerminal() {
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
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

PlFileStatus PL_ReadRegularFile(const char* path, std::string& bytes) {
    bytes.clear();
    struct stat st;
    if (stat(path, &st) != 0) {
        PlFileStatus status = FailedWithErrno();
        status.absent = errno == ENOENT;
        return status;
    }
    if (!S_ISREG(st.st_mode)) {
        return NotRegular(st);
    }
    // Non-blocking, so a FIFO put in the file's place since the check cannot hang the open.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return FailedWithErrno();
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return Failed(kNotRegular);
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            PlFileStatus status = FailedWithErrno();
            close(fd);
            return status;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return {};
}

PlFileStatus PL_ReplaceFile(const char* path, std::string_view bytes) {
    const std::optional<std::string> target = ResolveLinks(path);
    if (!target) {
        return FailedWithErrno();
    }
    struct stat old;
    const bool had_old = stat(target->c_str(), &old) == 0;
    if (!had_old && errno != ENOENT) {
        return FailedWithErrno();
    }
    if (had_old && !S_ISREG(old.st_mode)) {
        return NotRegular(old);
    }
    // A file whose owner took away the owner's write permission (chmod u-w, a-w, 0444) is
    // read-only for everyone: root passes every access check, so the bit itself decides.
    if (had_old && (old.st_mode & S_IWUSR) == 0) {
        return Failed(std::strerror(EACCES));
    }
    // Renaming over a file needs only the directory's permission; the file's own must hold too.
    if (had_old && faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
        return FailedWithErrno();
    }
    RemoveLeftovers(*target);
    PlFileStatus status;
    // Other hard links stay one file with this one only when it is written in place.
    if (!had_old || old.st_nlink <= 1) {
        switch (ReplaceBeside(*target, had_old ? &old : nullptr, bytes, status)) {
        case Replaced::DONE:
            return {};
        case Replaced::FAILED:
            return status;
        case Replaced::IN_PLACE:
            break;
        }
    }
    return WriteInPlace(*target, bytes);
}

bool PL_IsRegularFile(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

void PL_CreateDir(const char* path) {
    if (path != nullptr) {
        mkdir(path, 0777);
    }
}

// Read afresh each time: the environment may change before the first call that matters.
std::optional<std::string> PL_UserDataHome() {
    std::string base;
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); M_IsAbsolutePath(data_home)) {
        base = data_home;
    } else if (const char* home = std::getenv("HOME"); M_IsAbsolutePath(home)) {
        base = M_StringJoin(home, "/.local/share");
    } else {
        return std::nullopt;
    }
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::optional<std::string> PL_PreferenceDirectory(const char* application) {
    std::optional<std::string> base = PL_UserDataHome();
    if (!base) {
        return std::nullopt;
    }
    // Each missing directory on the way is made, as the base directory itself may not exist.
    std::string path = M_StringJoin(*base, base->back() == '/' ? "" : "/", application, "/");
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST && !IsDirectory(part)) {
            return std::nullopt;
        }
    }
    return path;
}

void PL_SetEnv(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

std::optional<std::string> PL_ReadRegistryString(const char*, const char*) {
    return std::nullopt;
}

std::optional<std::string> PL_GetEnv(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

bool PL_SameEnvName(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

std::FILE* PL_OpenFile(const char* name, const char* mode) {
    return std::fopen(name, mode);
}

void PL_DeleteFile(const char* name) {
    std::remove(name);
}

PlPathKind PL_PathKind(const char* path) {
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0) {
        return PL_PATH_NONE;
    }
    return S_ISDIR(st.st_mode) ? PL_PATH_DIRECTORY : PL_PATH_FILE;
}

std::optional<int> PL_ScreenDpi() {
    return std::nullopt;
}

bool PL_WaitReadable(int descriptor, int timeout_ms) {
    pollfd entry{descriptor, POLLIN, 0};
    return poll(&entry, 1, timeout_ms) > 0;
}
