// Stands in for game servers and the master server in tests and benchmarks: speaks the query
// datagrams over plain sockets, with the reply's fields, delay and manner chosen here.
//
//   stand_in_server game|master [options]
//   --bind HOST:PORT       the server's own address (default 127.0.0.1:0, a free port)
//   --count N              game: N servers, on PORT, PORT+1, ... (or N free ports)
//   --listen PORT          game: also take queries sent to PORT on any address (broadcasts);
//                          the first server answers them from its own address
//   --reply MODE           answer (default), silent, twice or garbage
//   --delay MS             wait this long before each answer
//   --log FILE             one line per datagram received: "<ms> <type> <a.b.c.d:port>", the
//                          time on the machine's monotonic clock (the logs of several servers
//                          compare)
//   game record:  --leading TEXT --state N --players N --max-players N --mode N --mission N
//                 --description TEXT
//                 --protocols A,B      the protocol names (empty: a count of 0);
//                                      default OSTRELIND_DOOM_0
//                 --no-protocols       the record ends after the description
//                 --protocol-count N   the count byte whatever the names (more cuts it short)
//                 --unterminated       the description has no zero byte and ends the record
//   --register HOST:PORT   game: announce every server to the stand-in master there first
//   --entry TEXT           master: one address text of the list (repeatable, in order);
//                          registered servers follow
// Texts take the escapes \t, \n, \\ and \xNN. Once every socket is open the program prints
// "ready PORT..." (the game servers' ports, or the master's) on standard output. It ends on
// SIGTERM or SIGINT, or when its parent ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Our own announcement type, between a stand-in server and the stand-in master.
constexpr unsigned TYPE_REGISTER = 0;
constexpr unsigned TYPE_MASTER_QUERY = 2;
constexpr unsigned TYPE_MASTER_LIST = 3;
constexpr unsigned TYPE_QUERY = 13;
constexpr unsigned TYPE_QUERY_REPLY = 14;
// Master lists are split so that no datagram comes near the client's 1500 bytes.
constexpr std::size_t LIST_DATAGRAM_LIMIT = 1400;

volatile sig_atomic_t g_stop;

using Bytes = std::string;

struct Options {
    bool master = false;
    std::string bind = "127.0.0.1:0";
    int count = 1;
    int listen_port = -1;
    std::string reply = "answer";
    int delay_ms = 0;
    std::string log;
    std::string leading = "stand-in";
    int fields[5] = {0, 0, 4, 0, 0};
    std::string description = "Stand-in server";
    std::vector<std::string> protocols = {"OSTRELIND_DOOM_0"};
    bool no_protocols = false;
    int protocol_count = -1;
    bool unterminated = false;
    std::string register_at;
    std::vector<std::string> entries;
};

struct Pending {
    std::chrono::steady_clock::time_point due;
    int fd;
    sockaddr_in to;
    Bytes bytes;
};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "stand_in_server: %s%s\n", what, detail.c_str());
    std::exit(2);
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 't') {
            out += '\t';
        } else if (c == 'n') {
            out += '\n';
        } else if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (!text.empty()) {
        const std::size_t comma = text.find(',', start);
        items.push_back(Unescape(text.substr(start, comma - start)));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return items;
}

sockaddr_in ParseAddress(const std::string& text) {
    const std::size_t colon = text.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (colon == std::string::npos ||
        inet_pton(AF_INET, text.substr(0, colon).c_str(), &address.sin_addr) != 1) {
        Fail("not an address: ", text);
    }
    address.sin_port = htons(static_cast<std::uint16_t>(std::atoi(text.c_str() + colon + 1)));
    return address;
}

std::string Describe(const sockaddr_in& address) {
    char host[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address.sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(address.sin_port));
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    if (argc < 2 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "master") != 0)) {
        Fail("usage: stand_in_server game|master [options]", "");
    }
    options.master = std::strcmp(argv[1], "master") == 0;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Fail("missing value for ", name);
            }
            return argv[++i];
        };
        if (name == "--bind") {
            options.bind = value();
        } else if (name == "--count") {
            options.count = std::atoi(value().c_str());
        } else if (name == "--listen") {
            options.listen_port = std::atoi(value().c_str());
        } else if (name == "--reply") {
            options.reply = value();
        } else if (name == "--delay") {
            options.delay_ms = std::atoi(value().c_str());
        } else if (name == "--log") {
            options.log = value();
        } else if (name == "--leading") {
            options.leading = Unescape(value());
        } else if (name == "--state") {
            options.fields[0] = std::atoi(value().c_str());
        } else if (name == "--players") {
            options.fields[1] = std::atoi(value().c_str());
        } else if (name == "--max-players") {
            options.fields[2] = std::atoi(value().c_str());
        } else if (name == "--mode") {
            options.fields[3] = std::atoi(value().c_str());
        } else if (name == "--mission") {
            options.fields[4] = std::atoi(value().c_str());
        } else if (name == "--description") {
            options.description = Unescape(value());
        } else if (name == "--protocols") {
            options.protocols = SplitList(value());
        } else if (name == "--no-protocols") {
            options.no_protocols = true;
        } else if (name == "--protocol-count") {
            options.protocol_count = std::atoi(value().c_str());
        } else if (name == "--unterminated") {
            options.unterminated = true;
        } else if (name == "--register") {
            options.register_at = value();
        } else if (name == "--entry") {
            options.entries.push_back(Unescape(value()));
        } else {
            Fail("unknown option ", name);
        }
    }
    if (options.reply != "answer" && options.reply != "silent" && options.reply != "twice" &&
        options.reply != "garbage") {
        Fail("unknown reply mode ", options.reply);
    }
    return options;
}

Bytes TypeBytes(unsigned type) {
    return Bytes{static_cast<char>(type >> 8), static_cast<char>(type & 0xff)};
}

Bytes ServerRecord(const Options& options) {
    Bytes bytes = TypeBytes(TYPE_QUERY_REPLY);
    bytes += options.leading;
    bytes += '\0';
    for (int field : options.fields) {
        bytes += static_cast<char>(field);
    }
    bytes += options.description;
    if (options.unterminated) {
        return bytes;
    }
    bytes += '\0';
    if (options.no_protocols) {
        return bytes;
    }
    const int count = options.protocol_count >= 0 ? options.protocol_count
                                                  : static_cast<int>(options.protocols.size());
    bytes += static_cast<char>(count);
    for (const std::string& name : options.protocols) {
        bytes += name;
        bytes += '\0';
    }
    return bytes;
}

std::vector<Bytes> MasterList(const std::vector<std::string>& entries) {
    std::vector<Bytes> datagrams{TypeBytes(TYPE_MASTER_LIST)};
    for (const std::string& entry : entries) {
        if (datagrams.back().size() + entry.size() + 1 > LIST_DATAGRAM_LIMIT) {
            datagrams.push_back(TypeBytes(TYPE_MASTER_LIST));
        }
        datagrams.back() += entry;
        datagrams.back() += '\0';
    }
    return datagrams;
}

// Never a type the client takes, so it is always ignored.
Bytes Garbage() {
    static unsigned seed = static_cast<unsigned>(getpid());
    Bytes bytes = {static_cast<char>(0xff), static_cast<char>(0xfe)};
    const int length = 1 + static_cast<int>(seed % 40);
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 16);
    }
    return bytes;
}

int OpenSocket(const sockaddr_in& address, bool shared) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (fd < 0 || (shared && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) ||
        bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Fail("cannot bind ", Describe(address));
    }
    return fd;
}

int LocalPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

void SendTo(int fd, const sockaddr_in& to, const Bytes& bytes) {
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Each server announces itself from its own socket and waits for the master's echo.
void Register(const std::vector<int>& fds, const std::string& master_text) {
    const sockaddr_in master = ParseAddress(master_text);
    for (int fd : fds) {
        bool acknowledged = false;
        for (int attempt = 0; attempt < 20 && !acknowledged; ++attempt) {
            SendTo(fd, master, TypeBytes(TYPE_REGISTER));
            pollfd waiting{fd, POLLIN, 0};
            if (poll(&waiting, 1, 100) > 0) {
                char buffer[16];
                acknowledged = recv(fd, buffer, sizeof buffer, 0) == 2 && buffer[0] == 0 &&
                               buffer[1] == static_cast<char>(TYPE_REGISTER);
            }
        }
        if (!acknowledged) {
            Fail("the master did not take the registration at ", master_text);
        }
    }
}

void OnSignal(int) {
    g_stop = 1;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    signal(SIGTERM, OnSignal);
    signal(SIGINT, OnSignal);

    sockaddr_in own = ParseAddress(options.bind);
    const int first_port = ntohs(own.sin_port);
    std::vector<int> servers;
    for (int i = 0; i < (options.master ? 1 : options.count); ++i) {
        own.sin_port = htons(static_cast<std::uint16_t>(first_port == 0 ? 0 : first_port + i));
        servers.push_back(OpenSocket(own, false));
    }
    int listener = -1;
    if (!options.master && options.listen_port >= 0) {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(static_cast<std::uint16_t>(options.listen_port));
        listener = OpenSocket(any, true);
    }
    if (!options.register_at.empty()) {
        Register(servers, options.register_at);
    }
    std::FILE* log = nullptr;
    if (!options.log.empty() && (log = std::fopen(options.log.c_str(), "a")) == nullptr) {
        Fail("cannot write ", options.log);
    }

    std::printf("ready");
    for (int fd : servers) {
        std::printf(" %d", LocalPort(fd));
    }
    std::printf("\n");
    std::fflush(stdout);

    // Every socket in one epoll set: a datagram wakes the loop at the same cost whatever the
    // number of servers, as separate machines would each answer alike.
    std::vector<int> watched = servers;
    if (listener >= 0) {
        watched.push_back(listener);
    }
    const int ready_set = epoll_create1(EPOLL_CLOEXEC);
    if (ready_set < 0) {
        Fail("no epoll set", "");
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.u64 = i;
        if (epoll_ctl(ready_set, EPOLL_CTL_ADD, watched[i], &watch) != 0) {
            Fail("cannot watch a socket", "");
        }
    }
    const Bytes record = ServerRecord(options);
    std::vector<std::string> entries = options.entries;
    std::deque<Pending> pending;

    while (!g_stop) {
        int timeout = -1;
        const auto now = std::chrono::steady_clock::now();
        while (!pending.empty() && pending.front().due <= now) {
            SendTo(pending.front().fd, pending.front().to, pending.front().bytes);
            pending.pop_front();
        }
        if (!pending.empty()) {
            timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           pending.front().due - now)
                                           .count()) +
                      1;
        }
        epoll_event ready[64];
        const int count = epoll_wait(ready_set, ready, 64, timeout);
        for (int r = 0; r < count; ++r) {
            const int fd = watched[ready[r].data.u64];
            char buffer[2048];
            sockaddr_in from{};
            socklen_t size = sizeof from;
            const ssize_t got = recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &size);
            if (got < 2) {
                continue;
            }
            const unsigned type = static_cast<unsigned char>(buffer[0]) * 256u +
                                  static_cast<unsigned char>(buffer[1]);
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            if (log != nullptr) {
                std::fprintf(log, "%lld %u %s\n", static_cast<long long>(elapsed.count()), type,
                             Describe(from).c_str());
                std::fflush(log);
            }
            // Answers leave from the server's own socket, even for a broadcast query.
            const int reply_fd = fd == listener ? servers[0] : fd;
            std::vector<Bytes> answer;
            if (options.master && type == TYPE_REGISTER) {
                const std::string text = Describe(from);
                bool known = false;
                for (const std::string& entry : entries) {
                    known = known || entry == text;
                }
                if (!known) {
                    entries.push_back(text);
                }
                SendTo(reply_fd, from, TypeBytes(TYPE_REGISTER));
                continue;
            }
            if (options.master ? type == TYPE_MASTER_QUERY : type == TYPE_QUERY) {
                answer = options.master ? MasterList(entries) : std::vector<Bytes>{record};
            }
            if (answer.empty() || options.reply == "silent") {
                continue;
            }
            const int times = options.reply == "twice" ? 2 : 1;
            const auto due =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(options.delay_ms);
            for (int t = 0; t < times; ++t) {
                for (const Bytes& bytes : answer) {
                    pending.push_back(
                        {due, reply_fd, from, options.reply == "garbage" ? Garbage() : bytes});
                }
            }
        }
    }
    return 0;
}
