#include "tests/support/net_namespace.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "common/build_config.h"

namespace ost_test {

namespace {

// The mark lives in the environment, so it passes through exec to programs started inside. Its
// value tells whether the broadcast route was added.
constexpr const char NAMESPACE_MARK[] = "OST_NET_NAMESPACE";

bool WriteText(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The text goes out in one write because the kernel takes an id map only as a single write; a
    // short write counts as failure.
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

// As root the namespaces come directly; otherwise a user namespace in which we are root.
bool EnterNamespaces() {
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) == 0) {
        return true;
    }
    // The ids are read before unshare, since in a new user namespace they show as the overflow id
    // until the maps are written.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0) {
        return false;
    }
    // An unprivileged process must deny setgroups before the kernel accepts its gid_map. For user
    // 1000 the uid map is "0 1000 1": id 0 inside is id 1000 outside, for one id.
    return WriteText("/proc/self/setgroups", "deny") &&
           WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// True only when the tool ran and exited with 0. The list is taken by value so that the closing
// null can be added.
bool RunQuietly(std::vector<const char*> argv) {
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        // The tool lives in sbin, which a user's PATH may lack.
        for (const char* dir : {"/usr/sbin/", "/sbin/"}) {
            // Reached only when execvp failed, as a successful exec does not return.
            execv((std::string(dir) + argv[0]).c_str(), const_cast<char* const*>(argv.data()));
        }
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A private file with the text in place of the system's file at target.
bool MountPrivateFile(const char* target, const std::string& text) {
    char path[] = "/tmp/ost-etc-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    // The bind mount covers the target within this mount namespace only, and it keeps the file
    // alive after the unlink, so nothing stays behind in /tmp.
    const bool mounted = written && mount(path, target, nullptr, MS_BIND, nullptr) == 0;
    unlink(path);
    return mounted;
}

// The new hosts file replaces the system's whole file, so it has to name localhost itself.
bool MapHostNames(const NetNamespaceOptions& options) {
    std::string hosts = "127.0.0.1 localhost\n";
    if (options.master_name_mapped) {
        hosts += std::string("127.0.0.1 ") + OST_MASTER_SERVER + "\n";
    }
    if (!MountPrivateFile("/etc/hosts", hosts)) {
        return false;
    }
    if (options.resolver_timeout_s <= 0) {
        return true;
    }
    // A timeout of 2 gives "timeout:2 attempts:1": one try of two seconds per lookup. Names are
    // looked up in the hosts file first, then asked of a name server on loopback.
    const std::string resolver =
        "nameserver 127.0.0.1\noptions timeout:" + std::to_string(options.resolver_timeout_s) +
        " attempts:1\n";
    return MountPrivateFile("/etc/resolv.conf", resolver) &&
           MountPrivateFile("/etc/nsswitch.conf", "hosts: files dns\n");
}

bool Unavailable(const char* what) {
    std::fprintf(stderr, "cannot make a private network namespace: %s (%s)\n", what,
                 std::strerror(errno));
    return false;
}

} // namespace

bool InNetNamespace() {
    return std::getenv(NAMESPACE_MARK) != nullptr;
}

bool EnterNetNamespace(const NetNamespaceOptions& options) {
    if (!EnterNamespaces()) {
        return Unavailable("unshare");
    }
    // A new mount namespace may still share mount events with the old one, so all mounts are made
    // private before anything is bound over /etc.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Unavailable("private mounts");
    }
    // Loopback starts out down in a new network namespace, and the route below needs it up.
    if (!RunQuietly({"ip", "link", "set", "lo", "up"})) {
        return Unavailable("ip link set lo up");
    }
    if (options.broadcast_route && !RunQuietly({"ip", "route", "add", "255.255.255.255/32", "dev",
                                                "lo", "src", "127.0.0.1"})) {
        return Unavailable("ip route add 255.255.255.255/32");
    }
    if (!options.lan_address.empty() &&
        !(RunQuietly(
              {"ip", "link", "add", "ost-lan0", "type", "veth", "peer", "name", "ost-lan1"}) &&
          RunQuietly(
              {"ip", "addr", "add", options.lan_address.c_str(), "brd", "+", "dev", "ost-lan0"}))) {
        return Unavailable("a network interface with its own address");
    }
    if (!MapHostNames(options)) {
        return Unavailable("bind mounts over /etc/hosts, /etc/resolv.conf, /etc/nsswitch.conf");
    }
    // Set last, so the mark is there only when every step has succeeded.
    setenv(NAMESPACE_MARK, options.broadcast_route ? "route" : "noroute", 1);
    return true;
}

// Returns the program's own exit status, NET_NAMESPACE_UNAVAILABLE when the setup failed, 127 when
// the program could not be started, or -1 when a signal ended it. execv does not search PATH, so
// argv[0] must be a path.
int RunInNetNamespace(const std::vector<std::string>& argv, const NetNamespaceOptions& options) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!EnterNetNamespace(options)) {
            _exit(NET_NAMESPACE_UNAVAILABLE);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string StandInServerPath() {
    return std::string(OST_BUILD_DIR) + "/tools/stand_in_server";
}

// Returns once the server has written its first line, has closed its output, or has been silent
// for 10 seconds. Without a "ready" line ports_ stays empty.
StandInServer::StandInServer(const std::string& role, const std::vector<std::string>& options) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> argv{StandInServerPath(), role};
    argv.insert(argv.end(), options.begin(), options.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        std::vector<char*> args;
        for (std::string& arg : argv) {
            args.push_back(arg.data());
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // With our copy closed, a server that dies early gives end of file at once instead of using up
    // the wait.
    close(out[1]);
    std::string line;
    pollfd waiting{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&waiting, 1, 10000) > 0) {
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    std::istringstream words(line);
    std::string word;
    // A line "ready 5000 5001" gives the ports 5000 and 5001; reading stops at the first word that
    // is not a number.
    if (words >> word && word == "ready") {
        int port;
        while (words >> port) {
            ports_.push_back(port);
        }
    }
}

// Asks the server to end and waits until it has, so it does not outlive the object.
StandInServer::~StandInServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace ost_test
