// Name lookups and interface addresses: the BSD socket calls both systems share, with
// Winsock's start-up and its own interface list on Windows.
#include "common/platform.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>
#else
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

#if defined(_WIN32)
using NativeSocket = SOCKET;
using AddressSize = int;
#else
using NativeSocket = int;
using AddressSize = socklen_t;
#endif

// Whether the socket is a UDP/IPv4 socket bound to the local port.
bool BoundUdpSocket(NativeSocket socket, int local_port) {
    int type = 0;
    AddressSize type_size = sizeof type;
    sockaddr_in own{};
    AddressSize own_size = sizeof own;
    // The tests run from left to right: getsockopt fails for a handle that is no socket, so the
    // local address is asked of UDP sockets alone. The port is stored in network byte order and is
    // swapped before the comparison.
    return getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &type_size) ==
               0 &&
           type == SOCK_DGRAM &&
           getsockname(socket, reinterpret_cast<sockaddr*>(&own), &own_size) == 0 &&
           own.sin_family == AF_INET && ntohs(own.sin_port) == local_port;
}

#if defined(_WIN32)
// Winsock counts its users; each call here is one.
struct SocketsInUse {
    SocketsInUse() {
        WSADATA data;
        ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~SocketsInUse() {
        // A start-up that failed took no place in Winsock's count, so nothing is given back for
        // it.
        if (ready) {
            WSACleanup();
        }
    }
    // A copy would run WSACleanup a second time for one start-up.
    SocketsInUse(const SocketsInUse&) = delete;
    SocketsInUse& operator=(const SocketsInUse&) = delete;
    bool ready = false;
};
#else
// No start-up is needed here; ready is true so that PL_ResolveIPv4 reads the same on both systems.
struct SocketsInUse {
    bool ready = true;
};
#endif

} // namespace

std::optional<std::uint32_t> PL_ResolveIPv4(const char* host) {
    SocketsInUse sockets;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the lookup from repeating an address for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (!sockets.ready || host == nullptr || *host == '\0' ||
        getaddrinfo(host, nullptr, &hints, &found) != 0) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> address;
    if (found != nullptr && found->ai_family == AF_INET) {
        // The first result is taken, in network byte order, and copied out before the list is
        // freed.
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    }
    freeaddrinfo(found);
    return address;
}

#if defined(_WIN32)
std::vector<std::uint32_t> PL_InterfaceBroadcastAddresses() {
    std::vector<std::uint32_t> addresses;
    SocketsInUse sockets;
    // This socket sends nothing; WSAIoctl needs one to put the question through.
    const SOCKET probe = sockets.ready ? socket(AF_INET, SOCK_DGRAM, 0) : INVALID_SOCKET;
    if (probe == INVALID_SOCKET) {
        return addresses;
    }
    INTERFACE_INFO list[64];
    DWORD size = 0;
    if (WSAIoctl(probe, SIO_GET_INTERFACE_LIST, nullptr, 0, list, sizeof list, &size, nullptr,
                 nullptr) == 0) {
        // The list's own broadcast field always holds the limited broadcast; an interface's
        // is its address with every host bit set.
        for (DWORD i = 0; i < size / sizeof list[0]; ++i) {
            if ((list[i].iiFlags & IFF_BROADCAST) != 0) {
                const std::uint32_t host = list[i].iiAddress.AddressIn.sin_addr.s_addr;
                const std::uint32_t mask = list[i].iiNetmask.AddressIn.sin_addr.s_addr;
                // Both values are in network byte order, so their bits combine without swapping: a
                // last byte of 20 under a mask byte of 0 becomes 20 | 255 = 255.
                addresses.push_back(host | ~mask);
            }
        }
    }
    closesocket(probe);
    return addresses;
}
#else
std::vector<std::uint32_t> PL_InterfaceBroadcastAddresses() {
    std::vector<std::uint32_t> addresses;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return addresses;
    }
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // The flag comes first because ifa_broadaddr shares its storage with the peer address of a
        // point-to-point link. An interface has an entry for each address family, so the others
        // are passed over.
        if ((entry->ifa_flags & IFF_BROADCAST) != 0 && entry->ifa_broadaddr != nullptr &&
            entry->ifa_broadaddr->sa_family == AF_INET) {
            addresses.push_back(
                reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)->sin_addr.s_addr);
        }
    }
    freeifaddrs(interfaces);
    return addresses;
}
#endif

#if defined(_WIN32)
const bool PL_WAIT_SEES_WINDOW_INPUT = true;

PlSocket PL_FindUdpSocket(int local_port) {
    // Winsock's sockets are handles, small multiples of four; none can be listed, so the first
    // few thousand are asked.
    for (UINT_PTR handle = 4; handle < 4 * 16384; handle += 4) {
        if (BoundUdpSocket(static_cast<SOCKET>(handle), local_port)) {
            return static_cast<PlSocket>(handle);
        }
    }
    return PL_NO_SOCKET;
}

PlWaitEnd PL_WaitSocketOrInput(PlSocket socket, int, long long timeout_us) {
    // Rounded up to whole milliseconds, so a short wait does not become none: 1 gives 1, 1500
    // gives 2, and 0 still just polls. A negative time waits without end.
    const DWORD timeout = timeout_us < 0 ? INFINITE : static_cast<DWORD>((timeout_us + 999) / 1000);
    const auto native = static_cast<SOCKET>(socket);
    WSAEVENT readable = WSACreateEvent();
    if (readable == WSA_INVALID_EVENT || WSAEventSelect(native, readable, FD_READ) != 0) {
        if (readable != WSA_INVALID_EVENT) {
            WSACloseEvent(readable);
        }
        // Without an event the wait goes on for window input alone; with no handles in the list,
        // WAIT_OBJECT_0 means input.
        return MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout, QS_ALLINPUT) == WAIT_OBJECT_0
                   ? PL_WAIT_INPUT
                   : PL_WAIT_TIMEOUT;
    }
    // FD_READ is signalled only by a datagram that arrives from now on: one already waiting
    // is seen first.
    fd_set waiting;
    FD_ZERO(&waiting);
    FD_SET(native, &waiting);
    timeval now{0, 0};
    PlWaitEnd end = PL_WAIT_TIMEOUT;
    if (select(0, &waiting, nullptr, nullptr, &now) > 0) {
        end = PL_WAIT_SOCKET;
    } else {
        const DWORD woke = MsgWaitForMultipleObjects(1, &readable, FALSE, timeout, QS_ALLINPUT);
        // The result is an index: 0 is the event, and 1, one past the handles, is window input.
        end = woke == WAIT_OBJECT_0       ? PL_WAIT_SOCKET
              : woke == WAIT_OBJECT_0 + 1 ? PL_WAIT_INPUT
                                          : PL_WAIT_TIMEOUT;
    }
    // Back to blocking, as a socket is made.
    WSAEventSelect(native, nullptr, 0);
    // WSAEventSelect made the socket non-blocking, and Winsock refuses to change that while an
    // event is still tied to it, so the line above must come first.
    u_long blocking = 0;
    ioctlsocket(native, FIONBIO, &blocking);
    WSACloseEvent(readable);
    return end;
}
#else
const bool PL_WAIT_SEES_WINDOW_INPUT = false;

PlSocket PL_FindUdpSocket(int local_port) {
    DIR* descriptors = opendir("/proc/self/fd");
    if (descriptors == nullptr) {
        return PL_NO_SOCKET;
    }
    PlSocket found = PL_NO_SOCKET;
    for (const dirent* entry; found == PL_NO_SOCKET && (entry = readdir(descriptors)) != nullptr;) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat st;
        // Entries are named by descriptor number: "17" is tried as 17, while "." and ".." leave no
        // digits read and are skipped. The directory's own descriptor is listed too and fails
        // S_ISSOCK.
        if (end != entry->d_name && *end == '\0' && fstat(static_cast<int>(fd), &st) == 0 &&
            S_ISSOCK(st.st_mode) && BoundUdpSocket(static_cast<int>(fd), local_port)) {
            found = fd;
        }
    }
    closedir(descriptors);
    return found;
}

PlWaitEnd PL_WaitSocketOrInput(PlSocket socket, int input_descriptor, long long timeout_us) {
    pollfd watched[2] = {{static_cast<int>(socket), POLLIN, 0}, {input_descriptor, POLLIN, 0}};
    // 1500000 microseconds become 1 second and 500000000 nanoseconds. A negative time never
    // reaches ppoll, which gets a null pointer instead and waits without end.
    const timespec timeout{static_cast<time_t>(timeout_us / 1000000),
                           static_cast<long>(timeout_us % 1000000) * 1000};
    // A failed call, such as one interrupted by a signal, is reported as a timeout too.
    if (ppoll(watched, input_descriptor >= 0 ? 2 : 1, timeout_us < 0 ? nullptr : &timeout,
              nullptr) <= 0) {
        return PL_WAIT_TIMEOUT;
    }
    // The socket wins when both are ready. An error pending on it counts as readable, so that the
    // caller's next receive collects it.
    return (watched[0].revents & (POLLIN | POLLERR)) != 0 ? PL_WAIT_SOCKET : PL_WAIT_INPUT;
}
#endif
