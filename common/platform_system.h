// What each system gives the portable half of the platform layer (common/platform.cpp): small
// primitives with no policy of their own, one set in common/platform_linux.cpp and one in
// common/platform_windows.cpp. Only the platform files include this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Declared in common/platform.h, which every user of these primitives includes first.
struct PlFileStatus;

namespace plsys {

// The reasons both systems give in the same words.
inline constexpr char kIsDirectory[] = "Is a directory";
inline constexpr char kNotRegular[] = "Not a regular file";

// Whether c ends a directory in a path: "/" on every system, and the system's own separator.
bool IsDirSeparator(char c);

// The desktop's default handler, the system's MIDI outputs, a new private directory and its
// removal with the files directly in it.
int ShellOpen(const char* target);
int MidiOutputCount();
std::optional<std::string> MidiOutputName(int device);
std::optional<std::string> MakeTempDir();
void RemoveDirAndFiles(const std::string& path);

// What a replacement needs to know of the file it replaces.
struct OldFile {
    bool exists = false;
    bool directory = false;
    // A file of data, not a device, a FIFO or a socket.
    bool regular = false;
    // How many names the file has; 1 when that cannot be told.
    unsigned links = 1;
    // What a replacement copies where the system keeps it: permission bits, owner and group.
    unsigned mode = 0;
    std::int64_t owner = -1;
    std::int64_t group = -1;
};

// The file a replacement of path writes: the one its symbolic links finally name where the
// system follows them; a failure when path can name no file.
PlFileStatus ResolveTarget(const char* path, std::string& target);
// What stands at target; a failure other than "nothing there".
PlFileStatus InspectFile(const std::string& target, OldFile& old);
// Whether the user may write the existing file itself (renaming over it needs only the
// directory's permission).
PlFileStatus CheckWritable(const std::string& target, const OldFile& old);

using FileHandle = std::intptr_t;
enum class Created { CREATED, EXISTS, REFUSED, FAILED };
// Creates name exclusively, so that nothing else can be holding it: EXISTS when the name is
// taken; REFUSED when the directory turns new files away but the old file itself may still be
// written in place; FAILED otherwise, with the reason in failure.
Created CreateExclusive(const std::string& name, const OldFile& old, FileHandle& file,
                        PlFileStatus& failure);
// Makes the new file belong to the old one's owner and group where they differ (a program run
// with more rights than the owner); false when it cannot.
bool KeepOwner(FileHandle file, const OldFile& old);
// Gives the new file the old one's permission bits, writes bytes and makes them durable; the
// file is closed in any case.
PlFileStatus FinishFile(FileHandle file, const OldFile& old, std::string_view bytes);
void CloseFile(FileHandle file);
// Puts from in to's place in one step.
PlFileStatus RenameOver(const std::string& from, const std::string& to);
// Makes a rename in target's directory durable where the rename itself does not.
void SyncDirectoryOf(const std::string& target);
// Overwrites the existing file itself, as its other names must keep showing it.
PlFileStatus WriteInPlace(const std::string& target, std::string_view bytes);

// The names in a directory ("" is the current one).
std::vector<std::string> DirectoryNames(const std::string& dir);
// Removes a plain file (not a directory, not a link); anything else stays.
void RemovePlainFile(const std::string& path);
std::uint32_t ProcessId();
bool ProcessGone(std::uint32_t pid);
// Whether the system's file names match whatever their letter case.
bool NamesIgnoreCase();

// Where Steam may be installed, in the order to search, whether or not anything is there.
std::vector<std::string> SteamRootPlaces();
// Where Heroic Games Launcher keeps its lists of installed GOG games, whether or not they exist.
std::vector<std::string> HeroicListPlaces();

} // namespace plsys
