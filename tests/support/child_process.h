// Runs a real program as a child process and collects what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

namespace ost_test {

struct ChildResult {
    // Exit status, or -1 when the child died by a signal (also after a timeout).
    int status = -1;
    bool timed_out = false;
    std::string out;
    std::string err;
};

struct ChildOptions {
    // Changes to the inherited environment: "NAME=value" sets, a bare "NAME" removes.
    std::vector<std::string> env;
    // Working directory of the child; empty keeps ours.
    std::string dir;
    // The child is killed after this many seconds.
    int timeout_seconds = 60;
    // argv[0] is a bare name looked up in the child's PATH, as a shell starts a program.
    bool search_path = false;
};

// argv[0] is the program's path (or its name, with search_path); standard input is /dev/null.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// The built program, build/ostrelind-setup.
std::string ProgramPath();

// A child process that does nothing until the object goes away and ends it: a process surely
// alive, for code that asks the system whether one is.
class IdleChild {
  public:
    IdleChild();
    ~IdleChild();
    IdleChild(const IdleChild&) = delete;
    IdleChild& operator=(const IdleChild&) = delete;

    // Its process id, or -1 when it could not be started.
    long pid() const { return pid_; }

  private:
    long pid_ = -1;
    // The process handle on Windows.
    [[maybe_unused]] void* process_ = nullptr;
};

// This process's id.
long CurrentPid();

} // namespace ost_test
