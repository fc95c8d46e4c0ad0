// Shared between the store's own files; not for callers outside config/.
#pragma once

#include <string>
#include <string_view>

#include "config/config.h"

// The entry of that name in one file's catalogue (exact comparison), or null.
ConfigVariable* CFG_FindInFile(ConfigFileId file, std::string_view name);

// Converts text into the bound variable by the setting's kind, as a value read from a file.
void CFG_ParseValue(ConfigVariable& variable, const char* text);
// Appends the value of a bound setting as it is written in a file.
void CFG_AppendValue(const ConfigVariable& variable, std::string& out);

void CFG_UnbindAll();
void CFG_ResetDirectories();
