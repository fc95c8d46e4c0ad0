/*
 * Resolves host names on a detached thread while the owner collects the answers in order. Add
 * settles dotted and empty hosts itself and queues the rest as numbered jobs; the thread files
 * each answer under its number, and Next looks there for the front entry. The mutex covers only
 * the shared block, so calls on one queue must not overlap.
 */
#include "net/net_lookup.h"

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "common/platform.h"

// What the queue and its thread share. The thread holds its own reference, so a queue that goes
// away while a lookup hangs leaves nothing behind that the thread could touch.
struct NetLookupQueue::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool cancelled = false;
    // Names to look up, oldest first.
    std::deque<std::pair<std::uint64_t, std::string>> jobs;
    // An entry holding nothing means the lookup failed; no entry means it is still pending.
    std::map<std::uint64_t, std::optional<std::uint32_t>> done;
};

namespace {

void ResolveJobs(const std::shared_ptr<NetLookupQueue::Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // The condition is tested before sleeping, so a job queued before the thread got here is
        // not missed.
        shared->wake.wait(lock, [&] { return shared->cancelled || !shared->jobs.empty(); });
        if (shared->cancelled) {
            return;
        }
        auto [id, host] = std::move(shared->jobs.front());
        shared->jobs.pop_front();
        // Unlocked during the lookup, which may take long, so that Add, Next and the destructor
        // can take the mutex meanwhile.
        lock.unlock();
        const std::optional<std::uint32_t> address = PL_ResolveIPv4(host.c_str());
        lock.lock();
        // The queue may have gone during the lookup; then nobody is left to take the answer.
        if (shared->cancelled) {
            return;
        }
        shared->done.emplace(id, address);
    }
}

} // namespace

std::uint16_t NET_PortFromText(const char* text) {
    unsigned port = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Reducing at each digit keeps the number from overflowing: 65537 becomes 6553 * 10 + 7,
        // which wraps to 1.
        port = (port * 10 + static_cast<unsigned>(*text - '0')) % 65536;
    }
    return static_cast<std::uint16_t>(port);
}

std::string NET_SplitHostPort(const char* text, int default_port, std::uint16_t* port) {
    std::string host = text;
    *port = static_cast<std::uint16_t>(default_port);
    // Splits at the first colon. A colon without digits after it, as in "host:", gives port 0 and
    // not the default.
    const std::size_t colon = host.find(':');
    if (colon != std::string::npos) {
        *port = NET_PortFromText(host.c_str() + colon + 1);
        host.resize(colon);
    }
    return host;
}

std::optional<std::uint32_t> NET_ParseDottedAddress(const std::string& host) {
    std::uint8_t bytes[4];
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && (at >= host.size() || host[at++] != '.')) {
            return std::nullopt;
        }
        unsigned value = 0;
        const std::size_t start = at;
        // Stops after three digits, so in "1234.0.0.1" the 4 stands where a dot is needed and the
        // text is refused.
        while (at < host.size() && at - start < 3 && host[at] >= '0' && host[at] <= '9') {
            value = value * 10 + static_cast<unsigned>(host[at++] - '0');
        }
        if (at == start || value > 255) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    if (at != host.size()) {
        return std::nullopt;
    }
    // The bytes in the order they go on the wire, whatever this machine's own order.
    std::uint32_t address;
    static_assert(sizeof address == sizeof bytes);
    std::memcpy(&address, bytes, sizeof address);
    return address;
}

NetLookupQueue::NetLookupQueue() : shared_(std::make_shared<Shared>()) {}

NetLookupQueue::~NetLookupQueue() {
    {
        // Setting the flag under the mutex keeps the thread from testing it, missing the wake-up
        // and then sleeping on.
        std::lock_guard lock(shared_->mutex);
        shared_->cancelled = true;
        shared_->jobs.clear();
    }
    shared_->wake.notify_all();
}

void NetLookupQueue::Add(const char* text, int default_port) {
    Entry entry{next_id_++, NetLookupResult{text, std::nullopt, 0}, false};
    const std::string host = NET_SplitHostPort(text, default_port, &entry.result.port);
    entry.result.host = NET_ParseDottedAddress(host);
    // An empty host, as in ":5000", counts as known with no address, so it fails without a lookup.
    entry.known = entry.result.host.has_value() || host.empty();
    if (!entry.known) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->jobs.emplace_back(entry.id, host);
        }
        // The thread starts with the first name that needs it; a queue given only dotted addresses
        // never starts one.
        if (!thread_started_) {
            thread_started_ = true;
            std::thread(ResolveJobs, shared_).detach();
        }
        shared_->wake.notify_one();
    }
    entries_.push_back(std::move(entry));
}

std::optional<NetLookupResult> NetLookupQueue::Next() {
    if (entries_.empty()) {
        return std::nullopt;
    }
    Entry& front = entries_.front();
    // Only the front is examined, so a dotted address waits behind an unresolved name added
    // earlier.
    if (!front.known) {
        std::lock_guard lock(shared_->mutex);
        const auto found = shared_->done.find(front.id);
        if (found == shared_->done.end()) {
            return std::nullopt;
        }
        front.result.host = found->second;
        shared_->done.erase(found);
    }
    NetLookupResult result = std::move(front.result);
    entries_.pop_front();
    return result;
}
