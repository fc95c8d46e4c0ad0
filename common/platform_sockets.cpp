// Name lookups and interface addresses: the BSD socket calls both systems share, with
// Winsock's start-up and its own interface list on Windows.
#include "common/platform.h"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace {

#if defined(_WIN32)
// Winsock counts its users; each call here is one.
struct SocketsInUse {
    SocketsInUse() {
        WSADATA data;
        ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~SocketsInUse() {
        if (ready) {
            WSACleanup();
        }
    }
    SocketsInUse(const SocketsInUse&) = delete;
    SocketsInUse& operator=(const SocketsInUse&) = delete;
    bool ready = false;
};
#else
struct SocketsInUse {
    bool ready = true;
};
#endif

} // namespace

std::optional<std::uint32_t> PL_ResolveIPv4(const char* host) {
    SocketsInUse sockets;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (!sockets.ready || host == nullptr || *host == '\0' ||
        getaddrinfo(host, nullptr, &hints, &found) != 0) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> address;
    if (found != nullptr && found->ai_family == AF_INET) {
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    }
    freeaddrinfo(found);
    return address;
}

#if defined(_WIN32)
std::vector<std::uint32_t> PL_InterfaceBroadcastAddresses() {
    std::vector<std::uint32_t> addresses;
    SocketsInUse sockets;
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
