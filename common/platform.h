// The operating system's services; the only interface that knows which system we run on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The compiler's check of printf-style formats, in the dialect of the system's C library (MinGW's
// stdio is built with __USE_MINGW_ANSI_STDIO, which knows the C99 formats).
#if defined(__GNUC__) && defined(__MINGW32__)
#define OST_PRINTF(fmt, args) __attribute__((format(gnu_printf, fmt, args)))
#elif defined(__GNUC__)
#define OST_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define OST_PRINTF(fmt, args)
#endif

// The program asks the PL_ questions below; tests, which check each system's own forms, may
// also ask OST_WINDOWS.
#if defined(_WIN32)
inline constexpr bool OST_WINDOWS = true;
inline constexpr char OST_DIR_SEPARATOR = '\\';
inline constexpr const char OST_DIR_SEPARATOR_S[] = "\\";
// What separates the directories of a search-path variable such as "DOOMWADPATH".
inline constexpr char OST_PATH_LIST_SEPARATOR = ';';
inline constexpr const char OST_EXECUTABLE_SUFFIX[] = ".exe";
#else
inline constexpr bool OST_WINDOWS = false;
inline constexpr char OST_DIR_SEPARATOR = '/';
inline constexpr const char OST_DIR_SEPARATOR_S[] = "/";
inline constexpr char OST_PATH_LIST_SEPARATOR = ':';
inline constexpr const char OST_EXECUTABLE_SUFFIX[] = "";
#endif

// Full path of the running program, or empty when it cannot be read.
std::string PL_OwnExecutablePath();
// Its directory, ending in the separator; empty when the path cannot be read.
std::string PL_OwnExecutableDirectory();

// Whether the path names its place whatever the working directory: "/..." on Linux; on Windows
// a drive letter, a colon and a separator, or the two backslashes of a network share.
bool PL_IsAbsolutePath(const char* path);
// Whether text begins as the system writes the full path of a file dropped on a program: "/" on
// Linux; on Windows a drive letter, a colon and a backslash, or the two backslashes of a share.
bool PL_IsDroppedFilePath(std::string_view text);
// Whether a program's settings live beside it (Windows) rather than in the user's preference
// directory, as an installed program's directory cannot be written (Linux).
bool PL_SettingsBesideProgram();
// Whether game data is looked for in the data directories of the base-directory convention
// ("XDG_DATA_HOME", "XDG_DATA_DIRS"); where not, in fixed directories at the root of the
// current drive, where the games' own installers put them.
bool PL_SearchesDataDirectories();

// Runs the program at path with the given arguments (argument 0 is path itself), without a
// shell, and waits for it: its exit status, or -1 when it cannot start or dies by a signal.
// When it cannot start, failure (if given) receives the system's reason.
int PL_RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                  std::string* failure = nullptr);

// Opens a file, folder or address with the desktop's default handler without waiting for it:
// 1 if accepted (on Linux: xdg-open started and did not fail within its first 250 ms; it is
// reaped whenever it ends).
int PL_ShellOpen(const char* target);
// Tests replace the desktop's handler; a null hook restores it.
using ShellOpenHook = int (*)(const char* target);
void PL_SetShellOpenHook(ShellOpenHook hook);

// Whether standard input and standard output both are a terminal (a program could be shown in
// it).
bool PL_StdioIsTerminal();

// A new private directory (mode 0700) for the files of one launch, under "TEMP", else
// "TMPDIR", else "/tmp"; or nothing.
std::optional<std::string> PL_MakePrivateTempDir();
// Removes a directory made by PL_MakePrivateTempDir together with the files left directly in
// it; any other path is left alone.
void PL_RemoveDir(const std::string& path);

// Where Steam is installed: on Linux every root that exists of the native, Debian, Flatpak and
// Snap installs, in that order, each real directory once (under the first path naming it); on
// Windows the registry's install path alone.
std::vector<std::string> PL_SteamRoots();
// Whether the library folders each Steam root lists are searched too (Linux); Windows searches
// the registry's install path alone.
bool PL_SearchesSteamLibraries();
// The lists of GOG games that Heroic Games Launcher installed, native and Flatpak, that exist;
// none where the registry names GOG's installs.
std::vector<std::string> PL_HeroicInstalledLists();
// base joined with a relative path written with "/", each part spelled as the directory on the
// way holds it where only letter case differs (exactly as written when nothing matches), since
// installers and the tables that name their folders disagree on case. Windows names ignore case:
// there the parts are joined as written.
std::string PL_JoinIgnoringCase(const std::string& base, std::string_view relative);
// The path of an existing directory with every link and "." or ".." resolved, so that two
// spellings of one directory compare equal; nothing when no directory is there.
std::optional<std::string> PL_RealDirectory(const char* path);

// MIDI output devices: how many the system has, and a device's product name (at most 31
// characters), or nothing when it cannot be read. Linux has no system-wide list: none.
int PL_MidiOutputCount();
std::optional<std::string> PL_MidiOutputName(int device);
// Tests supply devices of their own; null restores the system's.
struct MidiOutputHooks {
    int (*count)();
    std::optional<std::string> (*name)(int device);
};
void PL_SetMidiOutputHooks(const MidiOutputHooks* hooks);

// The outcome of reading or replacing a file: ok, or the system's reason for the failure.
struct PlFileStatus {
    bool ok = true;
    // Reading only: nothing exists at the path.
    bool absent = false;
    std::string reason;
};

// Reads the regular file at path (links followed) whole. Anything else at the path (a
// directory, a device, a FIFO) is refused without reading, so it can neither block nor
// feed endless bytes.
PlFileStatus PL_ReadRegularFile(const char* path, std::string& bytes);

// Replaces the regular file at path (or the file a symbolic link there names), or creates it,
// with bytes. The new text goes to a file beside the old one that takes its place only once it
// is complete; a file the user may not write, one without its owner's write permission (even
// for root), or anything but a regular file, is refused.
// Where a replacement cannot keep what the old file was (its owner and group, its other hard
// links) or cannot be made beside it (a directory the user may not write), the file is
// written in place. Leftover files of earlier replacements whose process is gone are removed.
PlFileStatus PL_ReplaceFile(const char* path, std::string_view bytes);

// Whether the file at path could be started as a program: ok, or the system's reason (nothing
// there, not a regular file, no permission to run it).
PlFileStatus PL_CheckProgram(const std::string& path);

// True when path names a regular file, or a link to one.
bool PL_IsRegularFile(const char* path);
// Creates one directory; failure (for example because it exists) is ignored.
void PL_CreateDir(const char* path);

// The user's data directory by the base-directory rules: "XDG_DATA_HOME" when it is an
// absolute path (an empty or relative value counts as unset), else "$HOME/.local/share";
// nothing when neither can be had. On Windows the application-data directory, "APPDATA".
std::optional<std::string> PL_UserDataHome();
// The application's directory inside it, ending in the separator and created; or nothing.
// problem, when given, says why there is none, or that the one there cannot be written (a
// read-only home), with the system's reason; it is empty when all is well.
std::optional<std::string> PL_PreferenceDirectory(const char* application,
                                                  std::string* problem = nullptr);

// Where the program keeps its settings and looks for IWADs on this system: lines of the usage
// text, each ending in a line feed.
const char* PL_UsagePlaces();

// Sets an environment variable for this process and the programs it starts; null unsets it.
void PL_SetEnv(const char* name, const char* value);

// A string value of a key under the local machine's registry root, or nothing (always nothing
// on systems without a registry).
std::optional<std::string> PL_ReadRegistryString(const char* key_path, const char* value_name);

// An environment variable's value as UTF-8, or nothing when it is not set.
std::optional<std::string> PL_GetEnv(const char* name);
// Names compared as the system compares them: exactly, or ignoring case where it does.
bool PL_SameEnvName(const char* a, const char* b);

// Files named in UTF-8.
std::FILE* PL_OpenFile(const char* name, const char* mode);
void PL_DeleteFile(const char* name);
enum PlPathKind : int {
    PL_PATH_NONE = 0,
    PL_PATH_FILE = 1,
    PL_PATH_DIRECTORY = 2,
};
// What exists at path (links followed).
PlPathKind PL_PathKind(const char* path);

// The IPv4 address (network byte order) of a host name or dotted address, through the
// system's resolver; nothing when it does not resolve. May wait as long as the resolver does,
// so the loop never calls it; any thread may.
std::optional<std::uint32_t> PL_ResolveIPv4(const char* host);
// The broadcast addresses (network byte order) of this machine's IPv4 interfaces.
std::vector<std::uint32_t> PL_InterfaceBroadcastAddresses();

// A socket of the system's: a descriptor, or a SOCKET on Windows.
using PlSocket = std::intptr_t;
inline constexpr PlSocket PL_NO_SOCKET = -1;
// This process's UDP socket bound to the local port, or PL_NO_SOCKET.
PlSocket PL_FindUdpSocket(int local_port);
// What ended PL_WaitSocketOrInput.
enum PlWaitEnd : int { PL_WAIT_TIMEOUT = 0, PL_WAIT_SOCKET = 1, PL_WAIT_INPUT = 2 };
// True where the wait below also wakes for the window system's input to this thread (Windows'
// messages); elsewhere that input comes on a descriptor the caller names.
extern const bool PL_WAIT_SEES_WINDOW_INPUT;
// Sleeps until the socket (PL_NO_SOCKET: none) can be read, input arrives (the descriptor
// input_descriptor can be read, -1 for none; or a message on Windows) or timeout_us
// microseconds pass (-1: no limit; Windows counts whole milliseconds).
PlWaitEnd PL_WaitSocketOrInput(PlSocket socket, int input_descriptor, long long timeout_us);

// The screen's horizontal dots per inch from the system's own display query, or nothing where
// the media library's answer is the one to use.
std::optional<int> PL_ScreenDpi();
