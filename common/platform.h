// The operating system's services; the only interface that knows which system we run on.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr char OST_DIR_SEPARATOR = '/';
inline constexpr const char OST_DIR_SEPARATOR_S[] = "/";

// Full path of the running program, or empty when it cannot be read.
std::string PL_OwnExecutablePath();

// Runs the program at path with the given arguments (argument 0 is path itself), without a
// shell, and waits for it: its exit status, or -1 when it cannot start or dies by a signal.
int PL_RunProgram(const std::string& path, const std::vector<std::string>& arguments);

// Opens a file, folder or address with the desktop's default handler; 1 if accepted.
int PL_ShellOpen(const char* target);
// Tests replace the desktop's handler; a null hook restores it.
using ShellOpenHook = int (*)(const char* target);
void PL_SetShellOpenHook(ShellOpenHook hook);

// A new private directory (mode 0700) for the files of one launch, under "TEMP", else
// "TMPDIR", else "/tmp"; or nothing.
std::optional<std::string> PL_MakePrivateTempDir();
// Removes a directory made by PL_MakePrivateTempDir together with the files left directly in
// it; any other path is left alone.
void PL_RemoveDir(const std::string& path);

// Steam's install directory when it exists.
std::optional<std::string> PL_SteamInstallPath();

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
