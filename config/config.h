// The settings catalogue, binding settings to program variables, and the two configuration
// files of the selected game.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum ConfigVarKind : int {
    CVK_INT = 0,
    CVK_HEX = 1,
    CVK_STRING = 2,
    CVK_FLOAT = 3,
    CVK_KEY = 4,
};

struct ConfigVariable {
    const char* name;
    // int* for CVK_INT, CVK_HEX and CVK_KEY; float* for CVK_FLOAT; std::string* for CVK_STRING.
    void* location;
    ConfigVarKind kind;
    // Key settings only: the number last read from a file (0 when none) and its key code.
    std::int32_t file_number;
    std::int32_t loaded_key;
    std::int32_t bound;
};

// The vanilla file holds the settings the games always kept, the extended one the engine
// family's own.
enum class ConfigFileId : int { VANILLA = 0, EXTENDED = 1 };

// The entries of one file's catalogue, in file order.
std::span<ConfigVariable> CFG_Catalogue(ConfigFileId file);

// The entry of that name in either catalogue; an unknown name is fatal.
ConfigVariable* CFG_FindVariable(const char* name);

// Binding a variable of the wrong type for the setting's kind is a programming error (fatal).
ConfigVariable* CFG_BindVariable(const char* name, int* location);
ConfigVariable* CFG_BindVariable(const char* name, float* location);
ConfigVariable* CFG_BindVariable(const char* name, std::string* location);

// The text of a bound string setting, or null.
const std::string* CFG_GetStringValue(const char* name);
// Sets a bound setting from text exactly as a file would; false when it is not bound.
bool CFG_SetFromText(const char* name, const char* text);

void CFG_SetFileNames(const char* vanilla_name, const char* extended_name);
// Null: the user's preference directory.
void CFG_SetConfigDir(const char* directory);
// Empty when there is none (CFG_ConfigDirProblem says why): then the defaults are used, nothing
// is read from or written to any directory, and every save fails with that reason.
const std::string& CFG_ConfigDir();
const std::string& CFG_ConfigDirProblem();

void CFG_LoadAll();
// Both files, each as CFG_SaveFile; a file that existed but could not be read at load is never
// written over, and counts as failed. True when both were saved; the failure lines (as printed)
// are appended to failures when it is given.
bool CFG_SaveAll(std::string* failures = nullptr);
bool CFG_SaveAllAs(const char* vanilla_path, const char* extended_path);

std::string CFG_MakeSaveDir(const char* iwad_name);
void M_SetMusicPackDir();

// The file format over memory; the file functions below and CFG_LoadAll / CFG_SaveAll are thin
// wrappers around these.
void CFG_LoadText(ConfigFileId file, std::string_view text);
std::string CFG_SaveText(ConfigFileId file);
// False when the file could not be read (only regular files are read; what exists but cannot be
// read is named on standard error), or could not be replaced (the old file is then kept, and
// "Failed to save settings to <path>: <reason>" goes to standard error).
bool CFG_LoadFile(ConfigFileId file, const char* path);
bool CFG_SaveFile(ConfigFileId file, const char* path);

// Unbinds every setting and forgets paths, names and the directory, so tests and the fuzzer can
// start from a fresh store.
void CFG_ResetStore();
