// Strings, paths, files and the environment. All text is UTF-8.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/i_system.h"

inline constexpr unsigned OST_CODE_PAGE_UTF8 = 65001;

// UTF-8 (code page 65001) to and from UTF-16, without the terminator. Text that is not valid
// in its encoding, or another code page, prints a message, sets errno to EINVAL and gives
// nothing.
std::optional<std::u16string> ConvertMultiByteToWide(const char* text, unsigned code_page);
std::optional<std::string> ConvertWideToMultiByte(const char16_t* text, unsigned code_page);

// File names are used as UTF-8 bytes, as the system takes them.
FILE* M_OpenFile(const char* name, const char* mode);
void M_DeleteFile(const char* name);
void M_CreateDir(const char* path);
int M_PathExists(const char* path);
// A variant of path differing at most in the letter case of its file name under which
// something exists, or nothing.
std::optional<std::string> M_FindFileAnyCase(const char* path);
// The file's length, leaving the read position where it was; -1 when it cannot be told or
// does not fit an int.
int M_SizeOfFile(FILE* file);
// 1 when the file was created and all bytes were written and closed.
int M_SaveBuffer(const char* name, const void* bytes, int length);

// Replaces the file at path (or the file a symbolic link there names) with bytes, so that the
// old file stays untouched unless the new one was written completely (PL_ReplaceFile). 1 on
// success; on failure the system's reason goes to reason when one is given.
int M_ReplaceFile(const char* path, std::string_view bytes, std::string* reason = nullptr);

// The variable's value, or null; the text belongs to a cache that lives until exit. Names are
// compared exactly, and later changes to the environment are not seen.
const char* M_EnvValue(const char* name);
// For tests only: forgets every cached value (earlier results become invalid), so a test that
// changed the environment sees the change.
void M_ResetEnvCache();

std::string M_DupString(const char* text);
std::string M_StringJoinList(std::initializer_list<std::string_view> parts);
template <typename... Parts>
std::string M_StringJoin(const Parts&... parts) {
    return M_StringJoinList({std::string_view(parts)...});
}
// Every non-overlapping occurrence of pattern replaced; an empty pattern changes nothing.
std::string M_StringReplace(const char* text, const char* pattern, const char* replacement);
// The arguments as one command line that the Windows C runtime's parser splits back into exactly
// them: blanks, tabs and quotes need quotes, and backslashes are doubled only before a quote.
std::string M_WindowsCommandLine(const std::vector<std::string>& arguments);
// Copies at most size - 1 bytes and zeroes the rest of the buffer (the last byte always); 1 when
// the whole text fitted. Size 0 writes nothing and answers 0.
int M_CopyBounded(char* buffer, const char* text, std::size_t size);
int M_AppendBounded(char* buffer, const char* text, std::size_t size);
bool M_HasPrefix(const char* text, const char* prefix);
bool M_HasSuffix(const char* text, const char* suffix);
// Only ASCII letters change.
void M_LowerInPlace(char* text);
void M_LowerInPlace(std::string& text);
// The text with every byte outside printable ASCII (control characters, line ends, bytes above
// 126) shown as a blank: what a peer sends stays one row of plain characters.
std::string M_BlankUnprintable(std::string_view text);
// White space as the C locale's isspace sees it: what separates response-file arguments and the
// parts of a configuration line.
constexpr bool M_IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// The one ASCII case rule, for bytes of text and for key codes alike: only 'A'-'Z' and 'a'-'z'
// change, so UTF-8 bytes and codes past 127 pass unchanged.
template <typename Char>
constexpr Char M_LowerAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}
template <typename Char>
constexpr Char M_UpperAscii(Char c) {
    return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}
// Equal but for the case of ASCII letters, as options and IWAD names are compared.
constexpr bool M_EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (M_LowerAscii(a[i]) != M_LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}
// Writes the UTF-8 form of the code point (one to four bytes, no terminator) and returns the
// position after it; a value past 0x1FFFFF writes nothing. The caller gives room for four bytes.
char* M_EncodeUtf8(char* buffer, char32_t code_point);
// The leading decimal integer of the text as strtol reads it, held to the int range; 0 when the
// text starts with none. What the user types into a number field is read this way.
int M_ParseIntClamped(const char* text);
int M_Format(char* buffer, std::size_t size, const char* format, ...) OST_PRINTF(3, 4);
int M_FormatList(char* buffer, std::size_t size, const char* format, va_list args);

// Paths accept both "/" and "\" as separators.
const char* M_PathFileName(const char* path);
std::string M_PathDirectory(const char* path);
// The name inside the directory: the two joined by this system's separator.
std::string M_PathJoin(std::string_view directory, std::string_view name);
