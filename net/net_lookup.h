// Host name lookups off the loop. A queue resolves its texts in the order they were added, on
// a thread of its own that does nothing else; the loop takes the results in the same order
// and never waits for one.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

struct NetLookupResult {
    // The text as it was added.
    std::string text;
    // Network byte order; nothing when the host did not resolve.
    std::optional<std::uint32_t> host;
    std::uint16_t port;
};

class NetLookupQueue {
  public:
    NetLookupQueue();
    // Never waits: a lookup still running ends on its thread, and its result is dropped.
    ~NetLookupQueue();
    NetLookupQueue(const NetLookupQueue&) = delete;
    NetLookupQueue& operator=(const NetLookupQueue&) = delete;

    // "host" or "host:port" (port taken modulo 65536); default_port when there is no colon. A
    // dotted address is known at once; a name goes to the thread.
    void Add(const char* text, int default_port);
    // The oldest result not yet taken, once it is known; nothing while it is not.
    std::optional<NetLookupResult> Next();
    // Added and not yet taken.
    std::size_t Waiting() const { return entries_.size(); }

    // What the queue shares with its thread.
    struct Shared;

  private:
    struct Entry {
        std::uint64_t id;
        NetLookupResult result;
        bool known;
    };
    std::shared_ptr<Shared> shared_;
    std::deque<Entry> entries_;
    std::uint64_t next_id_ = 0;
    bool thread_started_ = false;
};

// Decimal digits from the start of the text, modulo 65536; stops at anything else.
std::uint16_t NET_PortFromText(const char* text);
// Splits "host" or "host:port" as NetLookupQueue::Add does; the port in host byte order.
std::string NET_SplitHostPort(const char* text, int default_port, std::uint16_t* port);
// A dotted IPv4 address (network byte order) that needs no lookup, or nothing.
std::optional<std::uint32_t> NET_ParseDottedAddress(const std::string& host);
