// rand_s, the system's random numbers, is declared only on request, before any C header.
#define _CRT_RAND_S
#include "common/platform.h"

#include <windows.h>

#include <mmsystem.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <stdlib.h>

#include "common/m_misc.h"
#include "common/platform_system.h"

namespace {

// The system's own conversions; text that is not valid UTF-8 gives nothing.
std::optional<std::wstring> Widen(std::string_view text) {
    // The conversion call reports failure for a length of zero, so empty text is answered here;
    // otherwise it would look like invalid UTF-8.
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    // The first call measures and the second fills. The size is passed explicitly, so no
    // terminator is counted or needed: the two bytes of "é" give a length of 1.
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
    // With no flags set, a lone surrogate becomes the replacement character instead of failing the
    // call, so such a name comes back changed and may not lead to the same file again.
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
    // The format must take exactly one unsigned long. A result longer than 63 characters is cut.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::wstring WidenOrEmpty(const char* text) {
    // Null and invalid UTF-8 both end as an empty string. Functions that must report a bad name
    // call Widen themselves.
    std::optional<std::wstring> wide = Widen(text != nullptr ? text : "");
    return wide ? *wide : std::wstring();
}

std::string SystemReason(DWORD code) {
    wchar_t* message = nullptr;
    // The system allocates the text and stores its address in message, hence the cast and the
    // LocalFree below. Inserts such as %1 stay as they are, since there are no arguments to fill
    // them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string reason = length > 0 ? Narrow(std::wstring_view(message, length)) : std::string();
    if (message != nullptr) {
        LocalFree(message);
    }
    // System messages end in a full stop and a line break; they are cut so that the reason can
    // stand inside a longer line: "Access is denied.\r\n" becomes "Access is denied".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? Printed("error %lu", static_cast<unsigned long>(code)) : reason;
}

PlFileStatus Failed(DWORD code) {
    PlFileStatus status;
    status.ok = false;
    // A missing directory on the way counts as absent just as a missing file does.
    status.absent = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    status.reason = SystemReason(code);
    return status;
}

PlFileStatus Refusal(const char* reason) {
    // Neither ok nor absent: something stands at the path, but of the wrong kind.
    return {false, false, reason};
}

PlFileStatus FailedNow() {
    // Must follow the failed call directly, since another system call, even a CloseHandle, may
    // overwrite the last error.
    return Failed(GetLastError());
}

bool IsDirectoryW(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so a missing path
    // would pass for a directory without the first test.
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
    // The first query gives the length in bytes, the second the text. The type is checked both
    // times, as the value may change in between.
    if (RegQueryValueExW(handle, value->c_str(), nullptr, &type, nullptr, &length) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        // Registry strings may be stored with or without their terminator, so there is room for
        // one more. "C:\A" with its terminator is 10 bytes: 6 characters are allotted, 5 are kept,
        // and trimming the null leaves 4.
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

// How many names the file has; 1 when that cannot be told.
DWORD LinkCount(const std::wstring& path) {
    // Asking for attributes alone and sharing everything lets the file be opened while another
    // program is using it.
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
        // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // A call may write less than asked, and the loop goes on from there; a call that wrote
        // nothing ends it, or it could run forever.
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return FailedNow();
        }
        bytes.remove_prefix(written);
    }
    // Success is reported only once the system has flushed its buffers for the file. The handle
    // stays open whatever happens; closing it is the caller's part.
    if (!FlushFileBuffers(file)) {
        return FailedNow();
    }
    return {};
}

PlFileStatus WriteInPlaceW(const std::wstring& target, std::string_view bytes) {
    // OPEN_ALWAYS keeps an existing file and its contents, and makes the file when there is none.
    // A share mode of 0 makes the open fail while another program holds the file for reading or
    // writing.
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FailedNow();
    }
    PlFileStatus status = WriteHandle(file, bytes);
    // The old bytes were overwritten from the start, so what is left of a longer file is cut off
    // here: 4 bytes written over 10 leave the position at 4, which becomes the new end.
    if (status.ok && !SetEndOfFile(file)) {
        status = FailedNow();
    }
    // CloseHandle stands first so that it runs after a failure too; status.ok then keeps an
    // earlier reason from being replaced.
    if (!CloseHandle(file) && status.ok) {
        status = FailedNow();
    }
    return status;
}

} // namespace

std::string PL_OwnExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A path that does not fit is cut and the buffer's full size returned, so only a smaller
        // number means success. For 300 characters the first call returns 260, the buffer grows to
        // 520, and the second call returns 300.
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

int PL_RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                  std::string* failure) {
    // The reason is written only when the program could not be started. An exit code that cannot
    // be read also gives -1 but leaves failure untouched.
    const auto cannot_start = [failure](DWORD code) {
        if (failure != nullptr) {
            *failure = SystemReason(code);
        }
        return -1;
    };
    const std::optional<std::wstring> program = Widen(path);
    if (!program) {
        return cannot_start(ERROR_INVALID_NAME);
    }
    // Valid UTF-8 in, so the line converts whole.
    std::optional<std::wstring> line = Widen(M_WindowsCommandLine(arguments));
    if (!line) {
        return cannot_start(ERROR_INVALID_PARAMETER);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it is given the string's own buffer and
    // not a constant.
    if (!CreateProcessW(program->c_str(), line->data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return cannot_start(GetLastError());
    }
    CloseHandle(process.hThread);
    // Blocks until the program ends. The process handle must stay open until the exit code has
    // been read.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &code) != 0;
    CloseHandle(process.hProcess);
    return known ? static_cast<int>(code) : -1;
}

int plsys::ShellOpen(const char* target) {
    const std::optional<std::wstring> wide = Widen(target != nullptr ? target : "");
    if (!wide) {
        return 0;
    }
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a number in the guise of a handle; values up to 32 are its error
    // codes.
    return result > 32 ? 1 : 0;
}

bool PL_StdioIsTerminal() {
    // Redirecting either input or output is enough to make this false.
    return _isatty(_fileno(stdin)) != 0 && _isatty(_fileno(stdout)) != 0;
}

std::optional<std::string> plsys::MakeTempDir() {
    const char* base = M_EnvValue("TEMP");
    const std::string parent = base != nullptr && base[0] != '\0' ? base : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned int random = 0;
        if (rand_s(&random) != 0) {
            return std::nullopt;
        }
        // A random value of 0xabcd gives a name ending in "-0000abcd".
        std::string path = parent + Printed("\\ostrelind-%08lx", random);
        const std::optional<std::wstring> wide = Widen(path);
        if (!wide) {
            return std::nullopt;
        }
        // Creation fails when the name exists, so the directory is ours alone.
        if (CreateDirectoryW(wide->c_str(), nullptr)) {
            return path;
        }
        // Only a name already taken is worth another random number; a missing or protected parent
        // would fail the same way each time.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void plsys::RemoveDirAndFiles(const std::string& path) {
    const std::wstring dir = WidenOrEmpty(path.c_str());
    WIN32_FIND_DATAW entry;
    // The path comes without a trailing separator, as MakeTempDir returns it.
    HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Subdirectories are left alone, "." and ".." with them. RemoveDirectoryW below takes
            // only an empty directory, so one that still holds something stays.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileW((dir + L"\\" + entry.cFileName).c_str());
            }
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(dir.c_str());
}

std::vector<std::string> plsys::SteamRootPlaces() {
    // The key spells out the 32-bit branch itself, so the first view PL_ReadRegistryString tries
    // can already find it.
    std::optional<std::string> path =
        PL_ReadRegistryString("Software\\Wow6432Node\\Valve\\Steam", "InstallPath");
    if (!path) {
        return {};
    }
    return {std::move(*path)};
}

bool PL_SearchesSteamLibraries() {
    return false;
}

// GOG's own installer registers its games; the registry is read for them instead.
std::vector<std::string> plsys::HeroicListPlaces() {
    return {};
}

// Only the one Steam root is ever compared here: an existing directory stands for itself.
std::optional<std::string> PL_RealDirectory(const char* path) {
    if (path == nullptr || !IsDirectoryW(WidenOrEmpty(path))) {
        return std::nullopt;
    }
    return std::string(path);
}

std::optional<std::string> PL_ReadRegistryString(const char* key_path, const char* value_name) {
    // Keys under Wow6432Node name the 32-bit view themselves; the others are read in the
    // 64-bit view first, where this program's own installers write.
    if (std::optional<std::string> value = RegistryString(key_path, value_name, KEY_WOW64_64KEY)) {
        return value;
    }
    // Reached also when the 64-bit view has the value but not as a plain string, since
    // RegistryString accepts REG_SZ alone.
    return RegistryString(key_path, value_name, KEY_WOW64_32KEY);
}

int plsys::MidiOutputCount() {
    return static_cast<int>(midiOutGetNumDevs());
}

std::optional<std::string> plsys::MidiOutputName(int device) {
    MIDIOUTCAPSA caps;
    // A negative number would turn into a huge unsigned device number, so it is refused before the
    // cast.
    if (device < 0 ||
        midiOutGetDevCapsA(static_cast<UINT_PTR>(device), &caps, sizeof caps) != MMSYSERR_NOERROR) {
        return std::nullopt;
    }
    // The length is bounded by the array, so the copy ends there even if no terminator is found.
    return std::string(caps.szPname, strnlen(caps.szPname, sizeof caps.szPname));
}

PlFileStatus PL_ReadRegularFile(const char* path, std::string& bytes) {
    bytes.clear();
    const std::optional<std::wstring> wide = Widen(path != nullptr ? path : "");
    if (!wide || wide->empty()) {
        return Failed(ERROR_INVALID_NAME);
    }
    // Writers are tolerated, so a file that another program still has open for writing can be read
    // if that program shares it.
    HANDLE file = CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A directory cannot be opened as a file; said as a replacement of it says it.
        if (code == ERROR_ACCESS_DENIED && IsDirectoryW(*wide)) {
            return Refusal(plsys::kIsDirectory);
        }
        return Failed(code);
    }
    // Device names such as NUL open like files; their type gives them away before anything is
    // read.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return Refusal(plsys::kNotRegular);
    }
    char buffer[16384];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            // The reason is taken before the handle is closed. bytes keeps what was read up to
            // then, so the status must be looked at before the contents are used.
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

PlFileStatus plsys::ResolveTarget(const char* path, std::string& target) {
    // A name that cannot be converted is stopped here. The functions that take target later use
    // WidenOrEmpty, which would turn it into an empty name without a word.
    const std::optional<std::wstring> wide = Widen(path != nullptr ? path : "");
    if (!wide || wide->empty()) {
        return Failed(ERROR_INVALID_NAME);
    }
    // Links are replaced, not followed: making one needs rights of its own here.
    target = path;
    return {};
}

PlFileStatus plsys::InspectFile(const std::string& target, OldFile& old) {
    const std::wstring wide = WidenOrEmpty(target.c_str());
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    old = OldFile{};
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Nothing there is a success with exists left false, as the file can still be made. A
        // missing directory gives a different code and stays a failure, though one marked absent.
        return GetLastError() == ERROR_FILE_NOT_FOUND ? PlFileStatus{} : FailedNow();
    }
    old.exists = true;
    old.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    old.regular = !old.directory;
    old.links = old.directory ? 1 : LinkCount(wide);
    return {};
}

PlFileStatus plsys::CheckWritable(const std::string& target, const OldFile&) {
    // A file the user marked read-only is never replaced.
    const DWORD attributes = GetFileAttributesW(WidenOrEmpty(target.c_str()).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Failed(ERROR_ACCESS_DENIED);
    }
    return {};
}

plsys::Created plsys::CreateExclusive(const std::string& name, const OldFile&, FileHandle& file,
                                      PlFileStatus& failure) {
    // CREATE_NEW tests for the name and makes the file in one step, so two programs cannot both
    // get it. The share mode of 0 keeps others from opening it for reading or writing until the
    // handle is closed.
    HANDLE handle = CreateFileW(WidenOrEmpty(name.c_str()).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        file = reinterpret_cast<FileHandle>(handle);
        return Created::CREATED;
    }
    const DWORD code = GetLastError();
    // The reason is filled in for a taken name too, not just for a refusal.
    failure = Failed(code);
    // A directory the user may not write: the file itself may still be writable, or creatable.
    return code == ERROR_FILE_EXISTS ? Created::EXISTS : Created::REFUSED;
}

// The system keeps neither owner nor permission bits that a replacement could lose.
bool plsys::KeepOwner(FileHandle, const OldFile&) {
    return true;
}

PlFileStatus plsys::FinishFile(FileHandle file, const OldFile&, std::string_view bytes) {
    HANDLE handle = reinterpret_cast<HANDLE>(file);
    PlFileStatus status = WriteHandle(handle, bytes);
    // The handle is closed even when writing failed, and the first failure's reason is the one
    // reported. The caller must not pass the handle to CloseFile afterwards.
    if (!CloseHandle(handle) && status.ok) {
        status = FailedNow();
    }
    return status;
}

void plsys::CloseFile(FileHandle file) {
    CloseHandle(reinterpret_cast<HANDLE>(file));
}

PlFileStatus plsys::RenameOver(const std::string& from, const std::string& to) {
    // Copying is not allowed by the flags, so a move to another volume fails instead of becoming a
    // copy that could stop halfway. Both names should lie on one volume.
    if (!MoveFileExW(WidenOrEmpty(from.c_str()).c_str(), WidenOrEmpty(to.c_str()).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return FailedNow();
    }
    return {};
}

// The move above is written through already.
void plsys::SyncDirectoryOf(const std::string&) {}

PlFileStatus plsys::WriteInPlace(const std::string& target, std::string_view bytes) {
    return WriteInPlaceW(WidenOrEmpty(target.c_str()), bytes);
}

std::vector<std::string> plsys::DirectoryNames(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    // The pattern is joined without a separator, so dir must bring its own: "saves\" gives
    // "saves\*", and "" gives "*", the current directory.
    HANDLE search = FindFirstFileW((WidenOrEmpty(dir.c_str()) + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(Narrow(name));
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

void plsys::RemovePlainFile(const std::string& path) {
    const std::wstring wide = WidenOrEmpty(path.c_str());
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // Symbolic links and junctions are reparse points and are kept, as are directories. A missing
    // file fails the first test, and nothing is done.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
        DeleteFileW(wide.c_str());
    }
}

std::uint32_t plsys::ProcessId() {
    return GetCurrentProcessId();
}

bool plsys::ProcessGone(std::uint32_t pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) {
        // Any other refusal (a process of another user) means it is there.
        return GetLastError() == ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    // Opening it proves little: a process that has ended can still be opened while someone holds a
    // handle to it, so the exit code decides.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return !running;
}

bool plsys::NamesIgnoreCase() {
    return true;
}

bool plsys::IsDirSeparator(char c) {
    return c == '\\' || c == '/';
}

PlFileStatus PL_CheckProgram(const std::string& path) {
    const std::optional<std::wstring> wide = Widen(path);
    if (!wide) {
        return Failed(ERROR_INVALID_NAME);
    }
    // Asked before the file is opened, so that a missing program keeps its own error and a folder
    // can be told apart.
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return FailedNow();
    }
    // What starting a folder as a program would answer.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Failed(ERROR_ACCESS_DENIED);
    }
    // The system opens a program for execution to start it; a file the user may not run fails.
    const HANDLE file = CreateFileW(wide->c_str(), FILE_EXECUTE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FailedNow();
    }
    CloseHandle(file);
    return {};
}

bool PL_IsRegularFile(const char* path) {
    if (path == nullptr) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(WidenOrEmpty(path).c_str());
    // Links are not followed here: the attributes are those of the link itself.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

void PL_CreateDir(const char* path) {
    if (path != nullptr) {
        // Makes the last part of the path alone, so the parent must exist. The result is dropped:
        // neither an existing directory nor a failure is reported.
        CreateDirectoryW(WidenOrEmpty(path).c_str(), nullptr);
    }
}

// The roaming application-data directory the system names for each user in "APPDATA", where
// the media library puts its preference directories too.
std::optional<std::string> PL_UserDataHome() {
    std::optional<std::string> base = PL_GetEnv("APPDATA");
    if (!base || !PL_IsAbsolutePath(base->c_str())) {
        return std::nullopt;
    }
    // Trailing separators go, but three characters are kept: "C:\Data\" becomes "C:\Data", while
    // "C:\" stays, since "C:" would mean the drive's current directory.
    while (base->size() > 3 && (base->back() == '\\' || base->back() == '/')) {
        base->pop_back();
    }
    return base;
}

std::optional<std::string> PL_PreferenceDirectory(const char* application, std::string* problem) {
    std::string ignored;
    // Lets the rest write a reason whether or not the caller wants one. It is cleared first, so it
    // is empty on success.
    std::string& why = problem != nullptr ? *problem : ignored;
    why.clear();
    std::optional<std::string> base = PL_UserDataHome();
    if (!base) {
        why = "no preference directory (APPDATA is not an absolute path)";
        return std::nullopt;
    }
    const std::string dir = M_PathJoin(*base, application);
    // The base comes first because CreateDirectoryW makes one level at a time.
    for (const std::string& part : {*base, dir}) {
        // Creation also fails when the directory is there already, which is fine; only when no
        // directory stands there is it a problem.
        if (!CreateDirectoryW(WidenOrEmpty(part.c_str()).c_str(), nullptr) &&
            !IsDirectoryW(WidenOrEmpty(part.c_str()))) {
            why = M_StringJoin("the preference directory ", dir, " cannot be made (", part, ")");
            return std::nullopt;
        }
    }
    // The trailing separator lets callers add a file name directly.
    return dir + OST_DIR_SEPARATOR;
}

const char* PL_UsagePlaces() {
    // The first line has to agree with PL_SettingsBesideProgram below, which returns true.
    return "Settings are kept in the program's directory.\n"
           "IWADs are looked for in the current directory, the program's directory, %DOOMWADDIR%,\n"
           "%DOOMWADPATH% (directories separated by \";\"), the retail, Collector's Edition, GOG\n"
           "and Steam installs the registry names, and fixed directories at the root of the\n"
           "drive.\n";
}

void PL_SetEnv(const char* name, const char* value) {
    const std::wstring wide_name = WidenOrEmpty(name);
    const std::wstring wide_value = WidenOrEmpty(value);
    // Both the C runtime's copy and the process's, which the media library and children read.
    _wputenv_s(wide_name.c_str(), value != nullptr ? wide_value.c_str() : L"");
    // A null value removes the variable from both copies: the C runtime takes an empty string for
    // that, this call a null pointer.
    SetEnvironmentVariableW(wide_name.c_str(), value != nullptr ? wide_value.c_str() : nullptr);
}

std::optional<std::string> PL_GetEnv(const char* name) {
    const std::optional<std::wstring> wide = Widen(name != nullptr ? name : "");
    if (!wide) {
        return std::nullopt;
    }
    // Reads the C runtime's copy, which PL_SetEnv keeps up to date. An unset variable gives
    // nothing, not an empty string.
    const wchar_t* value = _wgetenv(wide->c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return Narrow(value);
}

std::FILE* PL_OpenFile(const char* name, const char* mode) {
    // Unlike PL_GetEnv, this takes no null: both name and mode must point to text. Invalid UTF-8
    // returns null without setting errno.
    const std::optional<std::wstring> wide_name = Widen(name);
    const std::optional<std::wstring> wide_mode = Widen(mode);
    if (!wide_name || !wide_mode) {
        return nullptr;
    }
    return _wfopen(wide_name->c_str(), wide_mode->c_str());
}

void PL_DeleteFile(const char* name) {
    // The outcome is dropped, so a file that is missing or in use goes unreported.
    DeleteFileW(WidenOrEmpty(name).c_str());
}

PlPathKind PL_PathKind(const char* path) {
    const DWORD attributes = GetFileAttributesW(WidenOrEmpty(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return PL_PATH_NONE;
    }
    // Whatever is not a directory counts as a file, devices included; PL_IsRegularFile is the
    // stricter test.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PL_PATH_DIRECTORY : PL_PATH_FILE;
}

std::optional<int> PL_ScreenDpi() {
    HDC context = GetDC(nullptr);
    if (context == nullptr) {
        return std::nullopt;
    }
    // The horizontal figure for the whole screen; 96 is the system's 100% scale. The context is
    // shared and must be released after use.
    const int dpi = GetDeviceCaps(context, LOGPIXELSX);
    ReleaseDC(nullptr, context);
    return dpi;
}

namespace {

// A drive letter, a colon and a backslash (or a slash where it counts), or the two backslashes
// of a network share.
bool StartsAtRoot(std::string_view path, bool forward_slash_counts) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        return true;
    }
    // A path shorter than three characters gives a null letter, which fails the range test before
    // path[1] and path[2] are read. "C:\a" passes, "C:a" does not, and "C:/a" passes only where
    // the slash counts.
    const char letter = M_LowerAscii(path.size() >= 3 ? path[0] : '\0');
    return letter >= 'a' && letter <= 'z' && path[1] == ':' &&
           (path[2] == '\\' || (forward_slash_counts && path[2] == '/'));
}

} // namespace

bool PL_IsAbsolutePath(const char* path) {
    // A lone leading backslash is not enough, since such a path still depends on the current
    // drive.
    return path != nullptr && StartsAtRoot(path, true);
}

bool PL_IsDroppedFilePath(std::string_view text) {
    // Text such as "c:/doom" is not taken for a dropped file; the drive form needs its backslash.
    return StartsAtRoot(text, false);
}

bool PL_SettingsBesideProgram() {
    return true;
}

bool PL_SearchesDataDirectories() {
    return false;
}

bool PL_SameEnvName(const char* a, const char* b) {
    // The system's environment names ignore case.
    return M_EqualIgnoringCase(a, b);
}
