#include "common/platform.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/m_misc.h"
#include "common/platform_system.h"

extern char** environ;

namespace {

// Starts a program (searching PATH when asked) without a shell; errno tells why it could not.
bool Spawn(const char* file, const std::vector<std::string>& arguments, bool search_path,
           pid_t& pid) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int failed = search_path
                           ? posix_spawnp(&pid, file, nullptr, nullptr, argv.data(), environ)
                           : posix_spawn(&pid, file, nullptr, nullptr, argv.data(), environ);
    errno = failed;
    return failed == 0;
}

// The exit status of a finished child, or -1 when a signal ended it.
int ExitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for one child (never any other, so waits elsewhere keep theirs): its exit status or -1.
int WaitFor(pid_t pid) {
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return ExitStatus(status);
}

// How long an opener has to show that it failed before it counts as having started.
constexpr std::chrono::milliseconds kOpenerGrace{250};

// What the thread that waits for an opener hands back.
struct OpenerWatch {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    int status = -1;
};

// Openers still running when no thread could wait for them, reaped at the next open.
std::vector<pid_t> g_unreaped_openers;

// Without a thread: looks at the opener now and then for its first moments; one still running
// after them is remembered and reaped later. 1 when it did not fail.
int ReapWithin(pid_t pid, std::chrono::milliseconds grace) {
    std::erase_if(g_unreaped_openers,
                  [](pid_t old) { return waitpid(old, nullptr, WNOHANG) != 0; });
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (;;) {
        int status;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            return ExitStatus(status) == 0 ? 1 : 0;
        }
        if (got < 0 && errno != EINTR) {
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            g_unreaped_openers.push_back(pid);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PlFileStatus Failed(const char* reason) {
    return {false, false, reason};
}

PlFileStatus FailedWithErrno() {
    return Failed(std::strerror(errno));
}

// A reason for refusing what stat found at a path that is not a regular file.
PlFileStatus NotRegular(const struct stat& st) {
    return Failed(S_ISDIR(st.st_mode) ? plsys::kIsDirectory : plsys::kNotRegular);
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

// Closes a file that was written to. The reason given is the first failure's: the write's when
// it failed (the close then only releases the file), else the close's, since a failed close
// can be the first sign that the bytes did not reach the disk.
PlFileStatus CloseWritten(int fd, bool written) {
    if (!written) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return FailedWithErrno();
    }
    return close(fd) == 0 ? PlFileStatus{} : FailedWithErrno();
}

// Everything up to and including the last "/" (a link's target is relative to it), or nothing.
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

int PL_RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                  std::string* failure) {
    pid_t pid;
    if (!Spawn(path.c_str(), arguments, false, pid)) {
        if (failure != nullptr) {
            *failure = std::strerror(errno);
        }
        return -1;
    }
    return WaitFor(pid);
}

int plsys::ShellOpen(const char* target) {
    // xdg-open would take a leading minus sign for one of its options.
    std::string argument = target;
    if (!argument.empty() && argument[0] == '-') {
        argument = "./" + argument;
    }
    const std::vector<std::string> arguments = {"xdg-open", argument};
    pid_t pid;
    if (!Spawn("xdg-open", arguments, true, pid)) {
        return 0;
    }
    // xdg-open may stay until the browser it started is closed: a failure shows within its
    // first moments, and past them it is left to a thread that reaps it whenever it ends.
    auto watch = std::make_shared<OpenerWatch>();
    try {
        std::thread([pid, watch] {
            const int status = WaitFor(pid);
            const std::lock_guard<std::mutex> lock(watch->mutex);
            watch->status = status;
            watch->ended = true;
            watch->changed.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return ReapWithin(pid, kOpenerGrace);
    }
    std::unique_lock<std::mutex> lock(watch->mutex);
    if (!watch->changed.wait_for(lock, kOpenerGrace, [&] { return watch->ended; })) {
        return 1;
    }
    return watch->status == 0 ? 1 : 0;
}

bool PL_StdioIsTerminal() {
    return isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0;
}

std::optional<std::string> plsys::MakeTempDir() {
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
    return pattern;
}

void plsys::RemoveDirAndFiles(const std::string& path) {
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

namespace {

// HOME when it is an absolute path, without trailing separators.
std::optional<std::string> HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (!PL_IsAbsolutePath(home)) {
        return std::nullopt;
    }
    std::string path = home;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Where Steam's installers put it besides the user's data directory: the link Steam keeps to
// its root, Debian's installer, Flatpak and Snap.
constexpr const char* kSteamHomeRoots[] = {
    "/.steam/steam",
    "/.steam/debian-installation",
    "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
    "/snap/steam/common/.local/share/Steam",
};

// Heroic's own configuration directory, native and Flatpak.
constexpr const char* kHeroicLists[] = {
    "/.config/heroic/gog_store/installed.json",
    "/.var/app/com.heroicgameslauncher.hgl/config/heroic/gog_store/installed.json",
};

} // namespace

std::vector<std::string> plsys::SteamRootPlaces() {
    std::vector<std::string> places;
    if (std::optional<std::string> data_home = PL_UserDataHome()) {
        places.push_back(M_StringJoin(*data_home, "/Steam"));
    }
    if (std::optional<std::string> home = HomeDirectory()) {
        for (const char* place : kSteamHomeRoots) {
            places.push_back(M_StringJoin(*home, place));
        }
    }
    return places;
}

bool PL_SearchesSteamLibraries() {
    return true;
}

std::vector<std::string> plsys::HeroicListPlaces() {
    std::vector<std::string> places;
    if (std::optional<std::string> home = HomeDirectory()) {
        for (const char* place : kHeroicLists) {
            places.push_back(M_StringJoin(*home, place));
        }
    }
    return places;
}

std::optional<std::string> PL_RealDirectory(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return std::nullopt;
    }
    char* real = realpath(path, nullptr);
    if (real == nullptr) {
        return std::nullopt;
    }
    std::string result = real;
    std::free(real);
    if (!IsDirectory(result)) {
        return std::nullopt;
    }
    return result;
}

// Linux has no system-wide list of MIDI outputs.
int plsys::MidiOutputCount() {
    return 0;
}

std::optional<std::string> plsys::MidiOutputName(int) {
    return std::nullopt;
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
        return Failed(plsys::kNotRegular);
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

PlFileStatus plsys::ResolveTarget(const char* path, std::string& target) {
    if (path == nullptr) {
        return Failed(std::strerror(EINVAL));
    }
    std::optional<std::string> resolved = ResolveLinks(path);
    if (!resolved) {
        return FailedWithErrno();
    }
    target = std::move(*resolved);
    return {};
}

PlFileStatus plsys::InspectFile(const std::string& target, OldFile& old) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0) {
        old = OldFile{};
        return errno == ENOENT ? PlFileStatus{} : FailedWithErrno();
    }
    old.exists = true;
    old.directory = S_ISDIR(st.st_mode);
    old.regular = S_ISREG(st.st_mode);
    old.links = static_cast<unsigned>(st.st_nlink);
    old.mode = st.st_mode & 0777;
    old.owner = st.st_uid;
    old.group = st.st_gid;
    return {};
}

PlFileStatus plsys::CheckWritable(const std::string& target, const OldFile& old) {
    // A file whose owner took away the owner's write permission (chmod u-w, a-w, 0444) is
    // read-only for everyone: root passes every access check, so the bit itself decides.
    if ((old.mode & S_IWUSR) == 0) {
        return Failed(std::strerror(EACCES));
    }
    return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? PlFileStatus{}
                                                                      : FailedWithErrno();
}

plsys::Created plsys::CreateExclusive(const std::string& name, const OldFile& old, FileHandle& file,
                                      PlFileStatus& failure) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        old.exists ? static_cast<mode_t>(old.mode) : 0666);
    if (fd >= 0) {
        file = fd;
        return Created::CREATED;
    }
    failure = FailedWithErrno();
    if (errno == EEXIST) {
        return Created::EXISTS;
    }
    // A file the user may write lies in a directory that refuses new files.
    return old.exists && (errno == EACCES || errno == EPERM) ? Created::REFUSED : Created::FAILED;
}

bool plsys::KeepOwner(FileHandle file, const OldFile& old) {
    if (!old.exists) {
        return true;
    }
    const int fd = static_cast<int>(file);
    struct stat made;
    const auto uid = static_cast<uid_t>(old.owner);
    const auto gid = static_cast<gid_t>(old.group);
    return (fstat(fd, &made) == 0 && made.st_uid == uid && made.st_gid == gid) ||
           fchown(fd, uid, gid) == 0;
}

PlFileStatus plsys::FinishFile(FileHandle file, const OldFile& old, std::string_view bytes) {
    const int fd = static_cast<int>(file);
    // The creation mode passes through the umask; the old file's bits are kept exactly.
    bool ok = !old.exists || fchmod(fd, static_cast<mode_t>(old.mode)) == 0;
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    return CloseWritten(fd, ok);
}

void plsys::CloseFile(FileHandle file) {
    close(static_cast<int>(file));
}

PlFileStatus plsys::RenameOver(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? PlFileStatus{} : FailedWithErrno();
}

void plsys::SyncDirectoryOf(const std::string& target) {
    const std::string dir = DirectoryPrefix(target);
    const int dir_fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        fsync(dir_fd);
        close(dir_fd);
    }
}

PlFileStatus plsys::WriteInPlace(const std::string& target, std::string_view bytes) {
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
    return CloseWritten(fd, ok);
}

std::vector<std::string> plsys::DirectoryNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
    if (stream == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(stream)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(stream);
    return names;
}

void plsys::RemovePlainFile(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        unlink(path.c_str());
    }
}

std::uint32_t plsys::ProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

bool plsys::ProcessGone(std::uint32_t pid) {
    // Past the largest process id there is no process; a negative one would name a group.
    return pid > static_cast<std::uint32_t>(INT32_MAX) ||
           (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

bool plsys::NamesIgnoreCase() {
    return false;
}

bool plsys::IsDirSeparator(char c) {
    return c == '/';
}

PlFileStatus PL_CheckProgram(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        const bool absent = errno == ENOENT;
        PlFileStatus status = FailedWithErrno();
        status.absent = absent;
        return status;
    }
    if (!S_ISREG(st.st_mode)) {
        return NotRegular(st);
    }
    // Root too needs an execute bit; a mount that forbids running programs answers here as well.
    if (faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0) {
        return FailedWithErrno();
    }
    return {};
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
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); PL_IsAbsolutePath(data_home)) {
        base = data_home;
    } else if (const char* home = std::getenv("HOME"); PL_IsAbsolutePath(home)) {
        base = M_StringJoin(home, "/.local/share");
    } else {
        return std::nullopt;
    }
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::optional<std::string> PL_PreferenceDirectory(const char* application, std::string* problem) {
    std::string ignored;
    std::string& why = problem != nullptr ? *problem : ignored;
    why.clear();
    std::optional<std::string> base = PL_UserDataHome();
    if (!base) {
        why = "no preference directory (neither XDG_DATA_HOME nor HOME is an absolute path)";
        return std::nullopt;
    }
    // Each missing directory on the way is made, as the base directory itself may not exist.
    std::string path = M_StringJoin(*base, base->back() == '/' ? "" : "/", application, "/");
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) == 0) {
            continue;
        }
        const int error = errno;
        if (error != EEXIST || !IsDirectory(part)) {
            why = M_StringJoin("the preference directory ", path, " cannot be made (", part, ": ",
                               std::strerror(error == EEXIST ? ENOTDIR : error), ")");
            return std::nullopt;
        }
    }
    // A read-only home holds the directory but takes no settings; root is refused too there.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        why = M_StringJoin("the preference directory ", path,
                           " cannot be written: ", std::strerror(errno));
    }
    return path;
}

const char* PL_UsagePlaces() {
    return "Settings are kept in $XDG_DATA_HOME/ostrelind-doom/ (normally\n"
           "~/.local/share/ostrelind-doom/).\n"
           "IWADs are looked for in the current directory, the program's directory, $DOOMWADDIR,\n"
           "$DOOMWADPATH (directories separated by \":\"), Steam's libraries, the GOG games that\n"
           "Heroic Games Launcher installed, $XDG_DATA_HOME/games/doom, and the games/doom and\n"
           "doom directories of $XDG_DATA_DIRS.\n";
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

bool PL_IsAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool PL_IsDroppedFilePath(std::string_view text) {
    return !text.empty() && text[0] == '/';
}

bool PL_SettingsBesideProgram() {
    return false;
}

bool PL_SearchesDataDirectories() {
    return true;
}
