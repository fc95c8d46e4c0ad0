// rand_s, the system's random numbers, is declared only on request, before any C header.
#define _CRT_RAND_S
#include "common/platform.h"

#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <io.h>
#include <stdlib.h>

#include "common/m_misc.h"

namespace {

ShellOpenHook g_shell_open_hook;
const MidiOutputHooks* g_midi_hooks;
// Only directories this process made may be emptied and removed.
std::vector<std::string> g_private_dirs;

// The system's own conversions; text that is not valid UTF-8 gives nothing.
std::optional<std::wstring> Widen(std::string_view text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return std::string();
    }
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string Printed(const char* format, unsigned long value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::wstring WidenOrEmpty(const char* text) {
    std::optional<std::wstring> wide = Widen(text != nullptr ? text : "");
    return wide ? *wide : std::wstring();
}

std::string SystemReason(DWORD code) {
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string reason = length > 0 ? Narrow(std::wstring_view(message, length)) : std::string();
    if (message != nullptr) {
        LocalFree(message);
    }
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? Printed("error %lu", static_cast<unsigned long>(code)) : reason;
}

PlFileStatus Failed(DWORD code) {
    PlFileStatus status;
    status.ok = false;
    status.absent = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    status.reason = SystemReason(code);
    return status;
}

PlFileStatus FailedNow() {
    return Failed(GetLastError());
}

bool IsDirectoryW(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> RegistryString(const char* key_path, const char* value_name,
                                          REGSAM view) {
    const std::optional<std::wstring> key = Widen(key_path);
    const std::optional<std::wstring> value = Widen(value_name);
    if (!key || !value) {
        return std::nullopt;
    }
    HKEY handle;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key->c_str(), 0, KEY_READ | view, &handle) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::optional<std::string> result;
    DWORD type = 0;
    DWORD length = 0;
    if (RegQueryValueExW(handle, value->c_str(), nullptr, &type, nullptr, &length) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        std::wstring text(length / sizeof(wchar_t) + 1, L'\0');
        DWORD size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (RegQueryValueExW(handle, value->c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            text.resize(std::min<std::size_t>(size / sizeof(wchar_t), text.size()));
            while (!text.empty() && text.back() == L'\0') {
                text.pop_back();
            }
            result = Narrow(text);
        }
    }
    RegCloseKey(handle);
    return result;
}

// The name a replacement of target is first written under, beside it:
// "." + name + ".<pid>.<n>.tmp"; everything up to the pid is the prefix.
std::wstring SiblingPrefix(const std::wstring& target) {
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::size_t name = slash == std::wstring::npos ? 0 : slash + 1;
    return target.substr(0, name) + L"." + target.substr(name) + L".";
}

// True unless the process is still running; this one has no replacement under way.
bool ProcessGone(DWORD pid) {
    if (pid == GetCurrentProcessId()) {
        return true;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        // Any other refusal (a process of another user) means it is there.
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return !running;
}

// Removes what replacements of target killed half-way left behind: files of that name whose
// writing process is gone.
void RemoveLeftovers(const std::wstring& target) {
    const std::wstring prefix = SiblingPrefix(target);
    const std::size_t slash = prefix.find_last_of(L"\\/");
    const std::wstring dir = slash == std::wstring::npos ? L"" : prefix.substr(0, slash + 1);
    const std::wstring name_prefix = prefix.substr(dir.size());
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((prefix + L"*.tmp").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        // The pattern also matches short names and ignores case; the long name must fit exactly.
        const std::wstring_view name = entry.cFileName;
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                0 ||
            name.size() <= name_prefix.size() + 4 ||
            _wcsnicmp(name.data(), name_prefix.c_str(), name_prefix.size()) != 0 ||
            _wcsicmp(name.data() + name.size() - 4, L".tmp") != 0) {
            continue;
        }
        const wchar_t* digits = name.data() + name_prefix.size();
        wchar_t* end = nullptr;
        const unsigned long long pid = std::wcstoull(digits, &end, 10);
        if (*digits < L'0' || *digits > L'9' || *end != L'.' || pid == 0 || pid > 0xFFFFFFFFull) {
            continue;
        }
        if (ProcessGone(static_cast<DWORD>(pid))) {
            DeleteFileW((dir + entry.cFileName).c_str());
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// How many names the file has; 1 when that cannot be told.
DWORD LinkCount(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD links = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 1;
    CloseHandle(file);
    return links;
}

PlFileStatus WriteHandle(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return FailedNow();
        }
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file)) {
        return FailedNow();
    }
    return {};
}

PlFileStatus WriteInPlace(const std::wstring& target, std::string_view bytes) {
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FailedNow();
    }
    PlFileStatus status = WriteHandle(file, bytes);
    if (status.ok && !SetEndOfFile(file)) {
        status = FailedNow();
    }
    if (!CloseHandle(file) && status.ok) {
        status = FailedNow();
    }
    return status;
}

} // namespace

std::string PL_OwnExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) {
            return std::string();
        }
        if (n < path.size()) {
            path.resize(n);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

int PL_RunProgram(const std::string& path, const std::vector<std::string>& arguments) {
    const std::optional<std::wstring> program = Widen(path);
    if (!program) {
        return -1;
    }
    // Valid UTF-8 in, so the line converts whole.
    std::optional<std::wstring> line = Widen(M_WindowsCommandLine(arguments));
    if (!line) {
        return -1;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program->c_str(), line->data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &code) != 0;
    CloseHandle(process.hProcess);
    return known ? static_cast<int>(code) : -1;
}

int PL_ShellOpen(const char* target) {
    if (g_shell_open_hook != nullptr) {
        return g_shell_open_hook(target);
    }
    const std::optional<std::wstring> wide = Widen(target != nullptr ? target : "");
    if (!wide) {
        return 0;
    }
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32 ? 1 : 0;
}

void PL_SetShellOpenHook(ShellOpenHook hook) {
    g_shell_open_hook = hook;
}

bool PL_StdioIsTerminal() {
    return _isatty(_fileno(stdin)) != 0 && _isatty(_fileno(stdout)) != 0;
}

std::optional<std::string> PL_MakePrivateTempDir() {
    const char* base = M_EnvValue("TEMP");
    const std::string parent = base != nullptr && base[0] != '\0' ? base : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned int random = 0;
        if (rand_s(&random) != 0) {
            return std::nullopt;
        }
        std::string path = parent + Printed("\\ostrelind-%08lx", random);
        const std::optional<std::wstring> wide = Widen(path);
        if (!wide) {
            return std::nullopt;
        }
        // Creation fails when the name exists, so the directory is ours alone.
        if (CreateDirectoryW(wide->c_str(), nullptr)) {
            g_private_dirs.push_back(path);
            return path;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void PL_RemoveDir(const std::string& path) {
    const auto known = std::find(g_private_dirs.begin(), g_private_dirs.end(), path);
    if (known == g_private_dirs.end()) {
        return;
    }
    g_private_dirs.erase(known);
    const std::wstring dir = WidenOrEmpty(path.c_str());
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileW((dir + L"\\" + entry.cFileName).c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(dir.c_str());
}

std::optional<std::string> PL_SteamInstallPath() {
    std::optional<std::string> path =
        PL_ReadRegistryString("Software\\Wow6432Node\\Valve\\Steam", "InstallPath");
    if (!path || !IsDirectoryW(WidenOrEmpty(path->c_str()))) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> PL_ReadRegistryString(const char* key_path, const char* value_name) {
    // Keys under Wow6432Node name the 32-bit view themselves; the others are read in the
    // 64-bit view first, where this program's own installers write.
    if (std::optional<std::string> value = RegistryString(key_path, value_name, KEY_WOW64_64KEY)) {
        return value;
    }
    return RegistryString(key_path, value_name, KEY_WOW64_32KEY);
}

int PL_MidiOutputCount() {
    if (g_midi_hooks != nullptr) {
        return g_midi_hooks->count();
    }
    return static_cast<int>(midiOutGetNumDevs());
}

std::optional<std::string> PL_MidiOutputName(int device) {
    std::optional<std::string> name;
    if (g_midi_hooks != nullptr) {
        name = g_midi_hooks->name(device);
    } else {
        MIDIOUTCAPSA caps;
        if (device < 0 || midiOutGetDevCapsA(static_cast<UINT_PTR>(device), &caps, sizeof caps) !=
                              MMSYSERR_NOERROR) {
            return std::nullopt;
        }
        name = std::string(caps.szPname, strnlen(caps.szPname, sizeof caps.szPname));
    }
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
    const std::optional<std::wstring> wide = Widen(path != nullptr ? path : "");
    if (!wide || wide->empty()) {
        return Failed(ERROR_INVALID_NAME);
    }
    HANDLE file = CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A directory cannot be opened as a file; said as a replacement of it says it.
        if (code == ERROR_ACCESS_DENIED && IsDirectoryW(*wide)) {
            PlFileStatus status = Failed(code);
            status.reason = "Is a directory";
            return status;
        }
        return Failed(code);
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        PlFileStatus status;
        status.ok = false;
        status.reason = "Not a regular file";
        return status;
    }
    char buffer[16384];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            PlFileStatus status = FailedNow();
            CloseHandle(file);
            return status;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, n);
    }
    CloseHandle(file);
    return {};
}

PlFileStatus PL_ReplaceFile(const char* path, std::string_view bytes) {
    const std::optional<std::wstring> target = Widen(path != nullptr ? path : "");
    if (!target || target->empty()) {
        return Failed(ERROR_INVALID_NAME);
    }
    const DWORD attributes = GetFileAttributesW(target->c_str());
    const bool had_old = attributes != INVALID_FILE_ATTRIBUTES;
    if (!had_old && GetLastError() != ERROR_FILE_NOT_FOUND) {
        return FailedNow();
    }
    if (had_old && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        PlFileStatus status = Failed(ERROR_ACCESS_DENIED);
        status.reason = "Is a directory";
        return status;
    }
    // A file the user marked read-only is never replaced.
    if (had_old && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Failed(ERROR_ACCESS_DENIED);
    }
    // Other hard links stay one file with this one only when it is written in place.
    if (had_old && LinkCount(*target) > 1) {
        return WriteInPlace(*target, bytes);
    }
    RemoveLeftovers(*target);
    static unsigned counter;
    const std::wstring prefix =
        SiblingPrefix(*target) + std::to_wstring(GetCurrentProcessId()) + L".";
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = prefix + std::to_wstring(counter++) + L".tmp";
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        // A directory the user may not write: the file itself may still be writable.
        return WriteInPlace(*target, bytes);
    }
    PlFileStatus status = WriteHandle(file, bytes);
    if (!CloseHandle(file) && status.ok) {
        status = FailedNow();
    }
    if (status.ok && !MoveFileExW(temp.c_str(), target->c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        status = FailedNow();
    }
    if (!status.ok) {
        DeleteFileW(temp.c_str());
    }
    return status;
}

bool PL_IsRegularFile(const char* path) {
    if (path == nullptr) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(WidenOrEmpty(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

void PL_CreateDir(const char* path) {
    if (path != nullptr) {
        CreateDirectoryW(WidenOrEmpty(path).c_str(), nullptr);
    }
}

// The roaming application-data directory the system names for each user in "APPDATA", where
// the media library puts its preference directories too.
std::optional<std::string> PL_UserDataHome() {
    std::optional<std::string> base = PL_GetEnv("APPDATA");
    if (!base || !M_IsAbsolutePath(base->c_str())) {
        return std::nullopt;
    }
    while (base->size() > 3 && (base->back() == '\\' || base->back() == '/')) {
        base->pop_back();
    }
    return base;
}

std::optional<std::string> PL_PreferenceDirectory(const char* application) {
    std::optional<std::string> base = PL_UserDataHome();
    if (!base) {
        return std::nullopt;
    }
    const std::string dir = M_PathJoin(*base, application);
    for (const std::string& part : {*base, dir}) {
        if (!CreateDirectoryW(WidenOrEmpty(part.c_str()).c_str(), nullptr) &&
            !IsDirectoryW(WidenOrEmpty(part.c_str()))) {
            return std::nullopt;
        }
    }
    return dir + OST_DIR_SEPARATOR;
}

void PL_SetEnv(const char* name, const char* value) {
    const std::wstring wide_name = WidenOrEmpty(name);
    const std::wstring wide_value = WidenOrEmpty(value);
    // Both the C runtime's copy and the process's, which the media library and children read.
    _wputenv_s(wide_name.c_str(), value != nullptr ? wide_value.c_str() : L"");
    SetEnvironmentVariableW(wide_name.c_str(), value != nullptr ? wide_value.c_str() : nullptr);
}

std::optional<std::string> PL_GetEnv(const char* name) {
    const std::optional<std::wstring> wide = Widen(name != nullptr ? name : "");
    if (!wide) {
        return std::nullopt;
    }
    const wchar_t* value = _wgetenv(wide->c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return Narrow(value);
}

std::FILE* PL_OpenFile(const char* name, const char* mode) {
    const std::optional<std::wstring> wide_name = Widen(name);
    const std::optional<std::wstring> wide_mode = Widen(mode);
    if (!wide_name || !wide_mode) {
        return nullptr;
    }
    return _wfopen(wide_name->c_str(), wide_mode->c_str());
}

void PL_DeleteFile(const char* name) {
    DeleteFileW(WidenOrEmpty(name).c_str());
}

PlPathKind PL_PathKind(const char* path) {
    const DWORD attributes = GetFileAttributesW(WidenOrEmpty(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return PL_PATH_NONE;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PL_PATH_DIRECTORY : PL_PATH_FILE;
}

std::optional<int> PL_ScreenDpi() {
    HDC context = GetDC(nullptr);
    if (context == nullptr) {
        return std::nullopt;
    }
    const int dpi = GetDeviceCaps(context, LOGPIXELSX);
    ReleaseDC(nullptr, context);
    return dpi;
}

bool PL_SameEnvName(const char* a, const char* b) {
    // The system's environment names ignore case.
    return M_EqualIgnoringCase(a, b);
}
