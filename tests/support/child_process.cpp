/*
 * Starts a program, collects its standard output and standard error separately, and reports how it
 * ended; the preprocessor picks a Win32 half or a POSIX half. In both, RunChild applies the
 * requested changes to a copy of our environment, starts the child with its output on two pipes
 * and a null input, and closes its own copies of the write ends. It then reads under one overall
 * deadline and takes the exit status last. IdleChild keeps a process that does no work, and its
 * destructor kills it and waits for it.
 */
#include "tests/support/child_process.h"

#if defined(_WIN32)

#include <windows.h>

#include "common/m_misc.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace ost_test {

namespace {

// The text is taken as UTF-8: a path built from a u8string converts from UTF-8, where one built
// from plain char would use the system's code page.
std::wstring Wide(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

// Builds the block CreateProcessW expects: each entry ends in a NUL and one more NUL ends the
// list, so A=1 and B=2 become "A=1\0B=2\0\0".
std::wstring EnvironmentBlock(const std::vector<std::string>& changes) {
    std::vector<std::wstring> env;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* e = strings; *e != L'\0'; e += wcslen(e) + 1) {
        env.emplace_back(e);
    }
    FreeEnvironmentStringsW(strings);
    for (const std::string& change : changes) {
        const std::wstring wide = Wide(change);
        // Without a '=' find gives npos and substr keeps the whole text, so a bare "NAME" is its
        // own name.
        const std::wstring name = wide.substr(0, wide.find(L'='));
        // Windows ignores case in variable names, so "path=x" replaces "Path=...". Checking for
        // '=' right after the name keeps a change to PATH from removing PATHEXT.
        std::erase_if(env, [&](const std::wstring& entry) {
            return entry.size() > name.size() && entry[name.size()] == L'=' &&
                   _wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
        });
        // A setting is an erase followed by an append, so a later change to the same name wins; a
        // bare name stops at the erase.
        if (wide.find(L'=') != std::wstring::npos) {
            env.push_back(wide);
        }
    }
    std::wstring block;
    for (const std::wstring& entry : env) {
        block += entry;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

// The program a shell would start for the name: the first directory of the child's PATH that
// holds it, ".exe" added to a name without one. CreateProcessW would search our own PATH.
std::wstring FoundOnPath(const std::wstring& name, const std::wstring& environment) {
    // The search reads the block made for the child, so a PATH set through the options counts. The
    // name is matched without case because Windows often spells it "Path".
    std::wstring path;
    for (const wchar_t* e = environment.c_str(); *e != L'\0'; e += wcslen(e) + 1) {
        if (_wcsnicmp(e, L"PATH=", 5) == 0) {
            path = e + 5;
        }
    }
    wchar_t found[MAX_PATH];
    const DWORD length = SearchPathW(path.c_str(), name.c_str(), L".exe", MAX_PATH, found, nullptr);
    // SearchPathW gives 0 when nothing is found and the size it needs when the buffer is too
    // small, so both cases fall back to the name as it came.
    return length > 0 && length < MAX_PATH ? std::wstring(found, length) : name;
}

// Takes what waits in the pipe without blocking: a process the child started (Wine's desktop,
// say) may keep the pipe's other end open long after the child is gone.
void DrainAvailable(HANDLE pipe, std::string* sink) {
    DWORD available = 0;
    // Asking for no more than the peek reported lets ReadFile return at once. The peek fails when
    // the other end is closed and the pipe is empty, which ends the loop just as an empty pipe
    // does.
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD n = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr) ||
            n == 0) {
            return;
        }
        sink->append(buffer, n);
    }
}

} // namespace

// The child's exit ends the loop here, not the end of its pipes. Both pipes are emptied between
// waits of 5 ms, so a child that writes more than a pipe holds can go on.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    ChildResult result;
    std::wstring line = Wide(M_WindowsCommandLine(argv));
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out_read, out_write, err_read, err_write;
    if (!CreatePipe(&out_read, &out_write, &inherit, 0) ||
        !CreatePipe(&err_read, &err_write, &inherit, 0)) {
        result.err = "pipe failed";
        return result;
    }
    // CreatePipe made both ends inheritable, but the child needs only the write ends, so the read
    // ends are taken out of the inheritance.
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    HANDLE null_in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_in;
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    std::wstring env = EnvironmentBlock(options.env);
    const std::wstring program =
        options.search_path ? FoundOnPath(Wide(argv[0]), env) : Wide(argv[0]);
    const std::wstring dir = Wide(options.dir);
    PROCESS_INFORMATION process = {};
    // The command line is passed through data() because CreateProcessW may write into it. Handle
    // inheritance must be on for the three standard handles to reach the child, and the flag says
    // the environment is in wide characters.
    const BOOL started = CreateProcessW(
        program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
        env.data(), options.dir.empty() ? nullptr : dir.c_str(), &startup, &process);
    CloseHandle(out_write);
    CloseHandle(err_write);
    CloseHandle(null_in);
    if (!started) {
        CloseHandle(out_read);
        CloseHandle(err_read);
        result.err = "could not start " + argv[0];
        return result;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
    for (;;) {
        DrainAvailable(out_read, &result.out);
        DrainAvailable(err_read, &result.err);
        if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            result.timed_out = true;
            TerminateProcess(process.hProcess, 1);
            // TerminateProcess only asks for the end, so wait until the process is really gone
            // before reading its last output and its code.
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
    }
    // The child may have written between the last drain and its exit; those bytes still wait in
    // the pipes.
    DrainAvailable(out_read, &result.out);
    DrainAvailable(err_read, &result.err);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.status = result.timed_out ? -1 : static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(out_read);
    CloseHandle(err_read);
    return result;
}

std::string ProgramPath() {
    return std::string(OST_BUILD_DIR) + "/ostrelind-setup.exe";
}

// A suspended copy of this program: it never runs a line.
IdleChild::IdleChild() {
    wchar_t own[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    // A length equal to the buffer size means the path was cut off. Returning here leaves pid_ at
    // -1 and process_ null, which the destructor takes as nothing to end.
    if (length == 0 || length == MAX_PATH) {
        return;
    }
    std::wstring line = L"\"" + std::wstring(own) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(own, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process)) {
        return;
    }
    // Closing this handle does not resume the thread; the process handle alone is enough to end
    // the child later.
    CloseHandle(process.hThread);
    process_ = process.hProcess;
    pid_ = static_cast<long>(process.dwProcessId);
}

IdleChild::~IdleChild() {
    if (process_ != nullptr) {
        TerminateProcess(process_, 1);
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
    }
}

long CurrentPid() {
    return static_cast<long>(GetCurrentProcessId());
}

} // namespace ost_test

#else

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ost_test {

namespace {

// Changes apply in order, so "A=1" followed by "A=2" leaves only "A=2".
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    for (const std::string& change : changes) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(env, [&](const std::string& entry) {
            // The '=' is part of the comparison, so HOME matches "HOME=/x" but not "HOMEDIR=/x".
            return entry.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.find('=') != std::string::npos) {
            env.push_back(change);
        }
    }
    return env;
}

// The exec calls want an array ended by a null pointer. The pointers lead into the given strings,
// which must outlive them and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

// End of file on both pipes ends the loop here, so every holder of a write end must have closed
// it. Status 126 means the working directory could not be entered, 127 that the program could not
// be started.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    ChildResult result;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChildEnvironment(options.env);
    std::vector<char*> arg_ptrs = Pointers(args);
    std::vector<char*> env_ptrs = Pointers(env);

    int out_pipe[2];
    int err_pipe[2];
    // Close-on-exec makes the original pipe ends vanish when the program starts; the copies dup2
    // puts on 1 and 2 do not carry the flag and stay open.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        result.err = "pipe failed";
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
            _exit(126);
        }
        if (options.search_path) {
            // execvp searches the PATH found in environ, so the child's environment has to be in
            // place first. This runs after the fork and leaves our own environ alone.
            environ = env_ptrs.data();
            execvp(arg_ptrs[0], arg_ptrs.data());
        } else {
            execve(arg_ptrs[0], arg_ptrs.data(), env_ptrs.data());
        }
        _exit(127);
    }
    // While we held a write end ourselves, the reads below would never see end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_fds = 2;
    while (open_fds > 0) {
        // The time left is worked out anew on each pass, so steady output cannot stretch the total
        // beyond the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed pipe with nothing left may report POLLHUP without POLLIN; the read then
            // returns 0 and the pipe is retired.
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    close(fds[i].fd);
                    // poll skips a negative descriptor, and the cleanup after the loop takes it as
                    // already closed.
                    fds[i].fd = -1;
                    --open_fds;
                }
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and gives -1, as does one killed at the
    // deadline.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ProgramPath() {
    return std::string(OST_BUILD_DIR) + "/ostrelind-setup";
}

IdleChild::IdleChild() {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // pause returns after a signal handler has run, so it is called again.
        for (;;) {
            pause();
        }
    }
    pid_ = child > 0 ? static_cast<long>(child) : -1;
}

IdleChild::~IdleChild() {
    // The check matters: kill with -1 would signal every process we may signal. The wait
    // afterwards leaves no zombie.
    if (pid_ > 0) {
        kill(static_cast<pid_t>(pid_), SIGKILL);
        waitpid(static_cast<pid_t>(pid_), nullptr, 0);
    }
}

long CurrentPid() {
    return static_cast<long>(getpid());
}

} // namespace ost_test

#endif
