// Real UDP peers on loopback and a search clock the test moves.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/net_query.h"
#include "net/net_sdl.h"

namespace ost_test {

// A plain UDP socket on 127.0.0.1 (or the address given, in network byte order), for sending
// to and reading from the program's socket.
class Peer {
  public:
    explicit Peer(std::uint16_t port = 0, std::uint32_t host = htonl(INADDR_LOOPBACK)) {
#if defined(_WIN32)
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
#else
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Windows would let a second socket take the port over; only the namespace tests,
        // which run on Linux, listen on a fixed one.
        const int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
#endif
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = host;
        address.sin_port = htons(port);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Peer() {
#if defined(_WIN32)
        closesocket(fd_);
        WSACleanup();
#else
        close(fd_);
#endif
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool bound() const {
        return bound_;
    }
    int port() const {
        return port_;
    }
    void SendTo(int port, const std::string& bytes) const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        sendto(fd_, bytes.data(), static_cast<int>(bytes.size()), 0,
               reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Every datagram waiting now, after waiting up to wait_ms for the first.
    std::vector<std::string> Received(int wait_ms = 0) {
        std::vector<std::string> got;
        pollfd waiting{fd_, POLLIN, 0};
        while (Poll(&waiting, got.empty() ? wait_ms : 0) > 0) {
            char buffer[2048];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const int n = static_cast<int>(
                recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size));
            if (n < 0) {
                break;
            }
            got.emplace_back(buffer, static_cast<std::size_t>(n));
            sender_port_ = ntohs(from.sin_port);
        }
        return got;
    }

    // The port the last datagram received came from (another process's socket is answered
    // there).
    int sender_port() const {
        return sender_port_;
    }

  private:
#if defined(_WIN32)
    using Socket = SOCKET;
    static int Poll(pollfd* fd, int wait_ms) {
        return WSAPoll(fd, 1, wait_ms);
    }
#else
    using Socket = int;
    static int Poll(pollfd* fd, int wait_ms) {
        return poll(fd, 1, wait_ms);
    }
#endif
    Socket fd_;
    int port_ = 0;
    bool bound_ = false;
    int sender_port_ = 0;
};

// A search driven step by step with a clock the test sets.
class SearchTest : public testing::Test {
  public:
    static std::uint32_t Now() { return now_; }

  protected:
    struct Reply {
        std::string address;
        ServerInfo info;
        unsigned ping;
    };

    void SetUp() override {
        now_ = 0;
        NET_SetTickSource(Ticks);
        // The first reading fixes the clock's zero: the test's own.
        NET_SearchClock();
    }
    void TearDown() override { NET_SetTickSource(nullptr); }

    static std::uint32_t Ticks() { return now_; }
    static void Record(NetAddress* address, const ServerInfo* info, unsigned ping, void* data) {
        static_cast<std::vector<Reply>*>(data)->push_back(
            {NET_AddressDescribe(address), *info, ping});
    }

    bool Step() { return NET_MasterQuery(Record, &replies_); }

    // Steps once a real millisecond, moving the clock by `advance` each time, until done() or
    // real_ms pass.
    template <typename Done>
    bool StepUntil(Done done, std::uint32_t advance = 0, int real_ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(real_ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            now_ += advance;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Moves the clock to `until` one millisecond at a time, stepping at each; false as soon as
    // the search reports itself finished (the clock then stays there).
    bool RunClockTo(std::uint32_t until) {
        while (now_ < until) {
            ++now_;
            if (!Step()) {
                return false;
            }
        }
        return true;
    }

    // Runs the clock on from now until the search ends (at most until `limit`), noting each
    // time the target at `index` is queried.
    std::vector<std::uint32_t> QueriesUntilTheEnd(std::size_t index, std::uint32_t limit = 20000) {
        std::vector<std::uint32_t> times;
        unsigned attempts = NET_SearchTargets().at(index).attempts;
        while (now_ < limit) {
            ++now_;
            const bool going_on = Step();
            if (NET_SearchTargets().at(index).attempts != attempts) {
                attempts = NET_SearchTargets().at(index).attempts;
                times.push_back(now_);
            }
            if (!going_on) {
                break;
            }
        }
        return times;
    }

    static inline std::uint32_t now_;
    std::vector<Reply> replies_;
};

// The target whose address prints as this text, or null.
inline const SearchTarget* TargetAt(const std::string& text) {
    for (const SearchTarget& target : NET_SearchTargets()) {
        if (target.address != nullptr && text == NET_AddressDescribe(target.address)) {
            return &target;
        }
    }
    return nullptr;
}

inline std::string Loopback(int port) {
    return "127.0.0.1:" + std::to_string(port);
}

// A master's list datagram naming the entries in order.
inline std::string MasterList(const std::vector<std::string>& entries) {
    std::string list("\x00\x03", 2);
    for (const std::string& entry : entries) {
        list += entry + '\0';
    }
    return list;
}

} // namespace ost_test
