// Preloaded into a whole program by the tests, it makes the X server seem slow in two ways.
// It holds back everything the process writes on one of its X connections and delivers it a
// while later, in order, from a thread of its own; the writer is told at once that all went out.
// By default that is the program's third: the screen opens one of its own and holds it while SDL
// opens its two, and SDL sends its wake-ups over its second. A busy X server that serves the
// other connections first behaves like this, only now and then.
//   OST_X_DELAY_CONNECTION  which successful connection to an X server, counted from 1 (3)
//   OST_X_DELAY_MS          how long each write is held back (300)
// And it refuses the process's connections to an X server for a while after it started, as a
// server that is resetting (or not up yet) does.
//   OST_X_REFUSE_MS         how long connections are refused (0)
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int Setting(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && text[0] != '\0' ? std::atoi(text) : fallback;
}

struct Held {
    std::vector<char> bytes;
    Clock::time_point due;
};

// Never freed: the delivering thread may still run while the process exits.
struct State {
    std::mutex lock;
    std::condition_variable changed;
    int connections = 0;
    int fd = -1;
    std::deque<Held> held;
    bool thread_started = false;
};

const Clock::time_point loaded = Clock::now();

State& TheState() {
    static State* state = new State;
    return *state;
}

bool IsXServerAddress(const sockaddr* address, socklen_t length) {
    if (address == nullptr || address->sa_family != AF_UNIX ||
        length <= static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1)) {
        return false;
    }
    const auto* unix_address = reinterpret_cast<const sockaddr_un*>(address);
    // An abstract name starts with a zero byte.
    const std::size_t size = length - offsetof(sockaddr_un, sun_path);
    const char* path = unix_address->sun_path;
    const std::size_t start = path[0] == '\0' ? 1 : 0;
    const char marker[] = ".X11-unix/X";
    return memmem(path + start, size - start, marker, sizeof marker - 1) != nullptr;
}

// Writes everything, waiting while the (non-blocking) socket is full.
void WriteAll(int fd, const char* data, std::size_t size) {
    static const auto real_write = Real<ssize_t (*)(int, const void*, size_t)>("write");
    while (size > 0) {
        const ssize_t done = real_write(fd, data, size);
        if (done > 0) {
            data += done;
            size -= static_cast<std::size_t>(done);
        } else if (done < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd entry{fd, POLLOUT, 0};
            poll(&entry, 1, 100);
        } else {
            return;
        }
    }
}

void Deliver() {
    State& state = TheState();
    std::unique_lock guard(state.lock);
    for (;;) {
        state.changed.wait(guard, [&] { return !state.held.empty(); });
        const Clock::time_point due = state.held.front().due;
        if (Clock::now() < due) {
            state.changed.wait_until(guard, due);
            continue;
        }
        Held next = std::move(state.held.front());
        const int fd = state.fd;
        // Written before the entry leaves the queue, so a close waits for it.
        WriteAll(fd, next.bytes.data(), next.bytes.size());
        state.held.pop_front();
        state.changed.notify_all();
    }
}

// Takes the bytes when they go to the held connection; false for any other descriptor.
bool Hold(int fd, const iovec* parts, int count) {
    State& state = TheState();
    std::lock_guard guard(state.lock);
    if (fd < 0 || fd != state.fd) {
        return false;
    }
    Held entry;
    for (int i = 0; i < count; ++i) {
        const char* base = static_cast<const char*>(parts[i].iov_base);
        entry.bytes.insert(entry.bytes.end(), base, base + parts[i].iov_len);
    }
    entry.due = Clock::now() + std::chrono::milliseconds(Setting("OST_X_DELAY_MS", 300));
    state.held.push_back(std::move(entry));
    if (!state.thread_started) {
        state.thread_started = true;
        std::thread(Deliver).detach();
    }
    state.changed.notify_all();
    return true;
}

ssize_t Total(const iovec* parts, int count) {
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += static_cast<ssize_t>(parts[i].iov_len);
    }
    return total;
}

} // namespace

extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
    static const auto real = Real<int (*)(int, const sockaddr*, socklen_t)>("connect");
    const bool to_x_server = IsXServerAddress(address, length);
    if (to_x_server &&
        Clock::now() - loaded < std::chrono::milliseconds(Setting("OST_X_REFUSE_MS", 0))) {
        errno = ECONNREFUSED;
        return -1;
    }
    const int result = real(fd, address, length);
    if (result == 0 && to_x_server) {
        State& state = TheState();
        std::lock_guard guard(state.lock);
        if (++state.connections == Setting("OST_X_DELAY_CONNECTION", 3)) {
            state.fd = fd;
        }
    }
    return result;
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    const iovec part{const_cast<void*>(data), size};
    return Hold(fd, &part, 1) ? static_cast<ssize_t>(size) : real(fd, data, size);
}

extern "C" ssize_t writev(int fd, const iovec* parts, int count) {
    static const auto real = Real<ssize_t (*)(int, const iovec*, int)>("writev");
    return Hold(fd, parts, count) ? Total(parts, count) : real(fd, parts, count);
}

extern "C" ssize_t send(int fd, const void* data, size_t size, int flags) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, int)>("send");
    const iovec part{const_cast<void*>(data), size};
    return Hold(fd, &part, 1) ? static_cast<ssize_t>(size) : real(fd, data, size, flags);
}

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags) {
    static const auto real = Real<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
    // Passed descriptors cannot be held back; nothing sends any on the held connection.
    if (message->msg_controllen == 0 &&
        Hold(fd, message->msg_iov, static_cast<int>(message->msg_iovlen))) {
        return Total(message->msg_iov, static_cast<int>(message->msg_iovlen));
    }
    return real(fd, message, flags);
}

// Closing the held connection first delivers what is still held for it.
extern "C" int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    State& state = TheState();
    {
        std::unique_lock guard(state.lock);
        if (fd >= 0 && fd == state.fd) {
            state.changed.wait(guard, [&] { return state.held.empty(); });
            state.fd = -1;
        }
    }
    return real(fd);
}
