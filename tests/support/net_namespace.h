// Private network namespaces and stand-in server processes for the network tests and the
// benchmark. Nothing here sends a packet anywhere but loopback or a namespace it made.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace ost_test {

struct NetNamespaceOptions {
    // A route that delivers 255.255.255.255 to loopback listeners in the namespace.
    bool broadcast_route = true;
    // The master server's name in /etc/hosts; without it the name goes to the resolver.
    bool master_name_mapped = true;
    // When above 0: the system's resolver asks 127.0.0.1:53 (where the test may keep a socket
    // that never answers) and gives a name up after this many seconds.
    int resolver_timeout_s = 0;
    // When not empty ("a.b.c.d/bits"): a network interface of the namespace with this address
    // and its broadcast address (one end of a pair that leads nowhere else).
    std::string lan_address = "";
};

// True in a process started by RunInNetNamespace or after EnterNetNamespace.
bool InNetNamespace();

// Moves this process into new network and mount namespaces: loopback up, the broadcast route
// unless left out, and a private /etc/hosts mapping the master server's name to 127.0.0.1.
// False, with the reason on standard error, when they cannot be made; the process may then
// be left in some of them.
bool EnterNetNamespace(const NetNamespaceOptions& options);

// Runs argv (argv[0] a path) in a child that has entered its own namespaces as above. Returns the
// child's exit status, -1 for a signal, or 77 when no namespace could be made (the reason is then
// on standard error).
inline constexpr int NET_NAMESPACE_UNAVAILABLE = 77;
int RunInNetNamespace(const std::vector<std::string>& argv, const NetNamespaceOptions& options);

// The stand-in game or master server (tools/stand_in_server), running until the object goes.
class StandInServer {
  public:
    // role is "game" or "master"; waits until the program says it is ready.
    StandInServer(const std::string& role, const std::vector<std::string>& options);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    bool ready() const { return !ports_.empty(); }
    // The servers' ports, in the order of their sockets.
    const std::vector<int>& ports() const { return ports_; }

  private:
    pid_t pid_ = -1;
    std::vector<int> ports_;
};

std::string StandInServerPath();

} // namespace ost_test
