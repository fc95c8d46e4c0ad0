// The settings catalogue, binding settings to program variables, and the two configuration
// files of the selected game.
#pragma once

#include <cstdint>
#include <string>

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
    std::int32_t file_number;
    std::int32_t loaded_key;
    std::int32_t bound;
};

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
const std::string& CFG_ConfigDir();

void CFG_LoadAll();
void CFG_SaveAll();
void CFG_SaveAllAs(const char* vanilla_path, const char* extended_path);

std::string CFG_MakeSaveDir(const char* iwad_name);
void M_SetMusicPackDir();
