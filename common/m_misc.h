// Strings, paths, files and the environment. All text is UTF-8.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/i_system.h"

// UTF-8 (code page 65001) to and from UTF-16. Failure prints a message, sets errno to EINVAL
// and gives nothing.
std::optional<std::u16string> ConvertMultiByteToWide(const char* text, unsigned code_page);
std::optional<std::string> ConvertWideToMultiByte(const char16_t* text, unsigned code_page);

FILE* M_OpenFile(const char* name, const char* mode);
void M_DeleteFile(const char* name);
void M_CreateDir(const char* path);
int M_PathExists(const char* path);
std::optional<std::string> M_FindFileAnyCase(const char* path);
int M_SizeOfFile(FILE* file);
int M_SaveBuffer(const char* name, const void* bytes, int length);

// Replaces the file at path (or the file a symbolic link there names) with bytes, so that the
// old file stays untouched unless the new one was written completely. 1 on success.
int M_ReplaceFile(const char* path, std::string_view bytes);

// The variable's value, or null; the text belongs to a cache that lives until exit.
const char* M_EnvValue(const char* name);

std::string M_DupString(const char* text);
std::string M_StringJoinList(std::initializer_list<std::string_view> parts);
template <typename... Parts>
std::string M_StringJoin(const Parts&... parts) {
    return M_StringJoinList({std::string_view(parts)...});
}
std::string M_StringReplace(const char* text, const char* pattern, const char* replacement);
int M_CopyBounded(char* buffer, const char* text, std::size_t size);
int M_AppendBounded(char* buffer, const char* text, std::size_t size);
bool M_HasPrefix(const char* text, const char* prefix);
bool M_HasSuffix(const char* text, const char* suffix);
void M_LowerInPlace(char* text);
void M_LowerInPlace(std::string& text);
int M_Format(char* buffer, std::size_t size, const char* format, ...) OST_PRINTF(3, 4);
int M_FormatList(char* buffer, std::size_t size, const char* format, va_list args);

// Paths accept both "/" and "\" as separators.
const char* M_PathFileName(const char* path);
std::string M_PathDirectory(const char* path);
