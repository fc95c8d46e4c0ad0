/*
 * Drives the UDP module with real datagrams over loopback and checks the addresses, reference
 * counts and bytes that come back. The fixture sets the program arguments, opens the client socket
 * and adds the module to a new context; Poll then reads through that context. An address from a
 * poll or a lookup carries one reference that the test must drop, while NET_SDL_InternAddress
 * gives none, so its result is held before it is dropped. The address table belongs to the module
 * and not to a context, so an address left held in one test would take up a slot in the next.
 * Cases that end the program run as death tests in a child process.
 */
#include "net/net_sdl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/m_argv.h"
#include "common/platform.h"
#include "tests/net/net_fixture.h"
#include "tests/support/death_test.h"

namespace {

using ost_test::Peer;
using ost_test::StderrIs;

// Puts the first number in the highest byte and then converts to network order: 127, 0, 0, 1
// becomes 0x7F000001 before htonl.
std::uint32_t Host(int a, int b, int c, int d) {
    return htonl(static_cast<std::uint32_t>(a << 24 | b << 16 | c << 8 | d));
}

std::uint16_t Port(int port) {
    return htons(static_cast<std::uint16_t>(port));
}

// A client context over the UDP module, as the search makes it.
class UdpModule : public testing::Test {
  protected:
    // The arguments come first because opening the socket reads them. A failed open ends SetUp
    // with a fatal failure, and gtest then skips the test body.
    void SetUp() override {
        M_SetArgs(std::vector<std::string>{"prog"});
        ASSERT_TRUE(NET_SDL_InitClient());
        context_ = NET_ContextCreate();
        NET_AddModule(context_, &net_sdl_module);
    }

    // Waits up to a second for a datagram.
    bool Poll(NetAddress** address, NetPacket** packet) {
        // A datagram may not have arrived yet when the sender's call returns, so one poll could
        // come too early. After a false result the two outputs must not be used.
        for (int i = 0; i < 1000; ++i) {
            if (NET_ContextPoll(context_, address, packet)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // A new peer sends one datagram; the sender's address with the reference the poll gave.
    NetAddress* FromNewPeer(std::vector<std::unique_ptr<Peer>>& peers) {
        // The peers live on in the caller's vector, so that each has a port of its own and counts
        // as a new sender.
        peers.push_back(std::make_unique<Peer>());
        peers.back()->SendTo(NET_SDL_LocalPort(), "x");
        NetAddress* address = nullptr;
        NetPacket* packet = nullptr;
        EXPECT_TRUE(Poll(&address, &packet));
        // Only the packet ends here; the reference to the address passes to the caller, who must
        // drop it.
        NET_PacketDestroy(packet);
        return address;
    }

    NetContext* context_ = nullptr;
};

// Follows one count through its life: two polls raise it to 2, the first drop leaves 1 and the
// address can still be found, and the second drop brings 0 and frees it.
TEST_F(UdpModule, OneSenderIsOneAddressUntilItsLastReferenceGoes) {
    Peer peer;
    ASSERT_TRUE(peer.bound());
    // The length is given because the first byte is zero; built from the bare literal, the string
    // would be empty.
    peer.SendTo(NET_SDL_LocalPort(), std::string("\x00\x0e", 2));
    peer.SendTo(NET_SDL_LocalPort(), "second");

    NetAddress* first;
    NetAddress* second;
    NetPacket* packets[2];
    ASSERT_TRUE(Poll(&first, &packets[0]));
    ASSERT_TRUE(Poll(&second, &packets[1]));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->references, 2);
    EXPECT_EQ(first->module, &net_sdl_module);
    EXPECT_EQ(NET_AddressDescribe(first), ost_test::Loopback(peer.port()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packets[0]->data), packets[0]->len),
              std::string("\x00\x0e", 2));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packets[1]->data), packets[1]->len), "second");
    for (NetPacket* packet : packets) {
        NET_PacketDestroy(packet);
    }

    NET_AddressDrop(first);
    // Interning takes no reference, so the count is still 1 here and the next drop is the last
    // one.
    EXPECT_EQ(NET_SDL_InternAddress(Host(127, 0, 0, 1), Port(peer.port())), first);
    NET_AddressDrop(second);
    // Freed: the same sender now gets a fresh address with no references.
    NetAddress* again = NET_SDL_InternAddress(Host(127, 0, 0, 1), Port(peer.port()));
    EXPECT_EQ(again->references, 0);
    // Dropping is what frees an entry, so the count goes from 0 to 1 and back to 0 to take this
    // address out of the table again.
    NET_AddressHold(again);
    NET_AddressDrop(again);
}

TEST_F(UdpModule, SeventeenthSenderGrowsTheTableAndAFreedSlotIsReused) {
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<NetAddress*> held;
    for (int i = 0; i < 16; ++i) {
        held.push_back(FromNewPeer(peers));
        ASSERT_NE(held.back(), nullptr);
    }
    EXPECT_EQ(NET_SDL_AddressTableCapacity(), 16u);

    // One sender gone: a new one takes its slot.
    NET_AddressDrop(held[3]);
    // Taken out of the list as well, so that the loop at the end does not drop it a second time.
    held.erase(held.begin() + 3);
    NetAddress* reusing = NET_SDL_InternAddress(Host(10, 0, 0, 1), Port(1));
    NET_AddressHold(reusing);
    held.push_back(reusing);
    EXPECT_EQ(NET_SDL_AddressTableCapacity(), 16u);

    // Fifteen peers and the interned address fill all 16 slots, so this sender forces the table to
    // double to 32.
    NetAddress* seventeenth = FromNewPeer(peers);
    ASSERT_NE(seventeenth, nullptr);
    held.push_back(seventeenth);
    EXPECT_EQ(NET_SDL_AddressTableCapacity(), 32u);
    EXPECT_EQ(NET_AddressDescribe(seventeenth), ost_test::Loopback(peers.back()->port()));
    // The bound stops before the last element, which is the seventeenth address itself. The others
    // must not share its pointer after the growth.
    for (std::size_t i = 0; i + 1 < held.size(); ++i) {
        EXPECT_NE(held[i], seventeenth);
    }
    for (NetAddress* address : held) {
        NET_AddressDrop(address);
    }
}

struct DescribeCase {
    int bytes[4];
    int port;
    const char* expected;
};

// Port 2342 is the one left out. Its neighbour 2343 and also 0 are written, so a zero port is not
// taken for a missing one.
TEST(AddressDescribe, LeavesOutTheDefaultPortOnly) {
    const DescribeCase cases[] = {
        {{127, 0, 0, 1}, 2342, "127.0.0.1"},
        {{10, 1, 2, 3}, 5000, "10.1.2.3:5000"},
        {{192, 168, 255, 254}, 2343, "192.168.255.254:2343"},
        {{1, 2, 3, 4}, 0, "1.2.3.4:0"},
    };
    for (const DescribeCase& c : cases) {
        NetAddress* address = NET_SDL_InternAddress(
            Host(c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]), Port(c.port));
        NET_AddressHold(address);
        EXPECT_STREQ(NET_AddressDescribe(address), c.expected);
        NET_AddressDrop(address);
    }
}

struct LookupCase {
    const char* text;
    const char* expected; // described; null: no address
};

// Only numeric addresses here: a name could reach the system's resolver and the network. Names
// are looked up in the search tests, inside their own namespace.
TEST_F(UdpModule, LookupTakesThePortAfterTheColonModulo65536) {
    // 70000 - 65536 gives 4464, and "12x" is read up to the first character that is no digit. A
    // text without a port gets 2342, which the description leaves out, so it reads the same as one
    // that names 2342.
    const LookupCase cases[] = {
        {"127.0.0.1:5000", "127.0.0.1:5000"}, {"127.0.0.1", "127.0.0.1"},
        {"10.0.0.7:70000", "10.0.0.7:4464"},  {"10.0.0.7:2342", "10.0.0.7"},
        {"10.0.0.7:12x", "10.0.0.7:12"},
    };
    for (const LookupCase& c : cases) {
        NetAddress* address = NET_ContextLookup(context_, c.text);
        if (c.expected == nullptr) {
            EXPECT_EQ(address, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(address, nullptr) << c.text;
        // Unlike interning, a lookup hands over one reference, which the drop below gives back.
        EXPECT_EQ(address->references, 1);
        EXPECT_STREQ(NET_AddressDescribe(address), c.expected);
        NET_AddressDrop(address);
    }
}

// "-port" is read when the socket opens, so this runs in a fresh process.
TEST(UdpPortOption, ChangesThePortOfALookupWithoutOne) {
    // The "threadsafe" style starts the test program anew for the child, where no earlier test has
    // opened the socket.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The option moves the port a lookup fills in, but not the one a description leaves out: the
    // bare address shows ":2500", while the one given 2342 shows no port. The child reports on
    // stderr because that is the stream a death test matches.
    EXPECT_EXIT(
        {
            M_SetArgs(std::vector<std::string>{"prog", "-port", "2500"});
            NET_SDL_InitClient();
            NetAddress* bare = NET_SDL_LookupHost("127.0.0.1");
            NetAddress* given = NET_SDL_LookupHost("127.0.0.1:2342");
            std::fprintf(stderr, "%s|", NET_AddressDescribe(bare));
            std::fprintf(stderr, "%s", NET_AddressDescribe(given));
            std::exit(0);
        },
        testing::ExitedWithCode(0), StderrIs("127.0.0.1:2500|127.0.0.1"));
}

// An address the module never made.
void DropStrayAddress() {
    // The single reference makes the drop reach zero, which sends the address to the module to be
    // freed, although its table has no such entry.
    static NetAddress stray = {&net_sdl_module, 1, nullptr};
    NET_AddressDrop(&stray);
}

TEST(NetFatalErrors, SeventeenthModuleAndAnUnknownAddressEndTheProgram) {
    M_SetArgs(std::vector<std::string>{"prog", "-nogui"});
    EXPECT_EXIT(
        {
            NetContext* context = NET_ContextCreate();
            for (int i = 0; i <= NET_MAX_MODULES; ++i) {
                // The loop's bound is inclusive, so it makes one call more than the limit, and
                // that last call ends the program. Adding the same module each time is enough,
                // since every call takes a place.
                NET_AddModule(context, &net_sdl_module);
            }
        },
        testing::ExitedWithCode(ost_test::kFatalStatus),
        StderrIs("NET_AddModule: No more modules for context\n\n"));
    EXPECT_EXIT(DropStrayAddress(), testing::ExitedWithCode(ost_test::kFatalStatus),
                StderrIs("NET_SDL_FreeAddress: Attempted to remove an unused address!\n\n"));
}

// The loop's sleep over the module's own socket, found by its port: it ends with a datagram that
// comes during it or was already waiting, at its time when none comes, and leaves the socket
// as the module reads it.
TEST_F(UdpModule, TheSleepOverItsSocketEndsWithADatagramOrAtItsTime) {
    const PlSocket socket = PL_FindUdpSocket(NET_SDL_LocalPort());
    ASSERT_NE(socket, PL_NO_SOCKET);
    Peer peer;
    ASSERT_TRUE(peer.bound());
    using Clock = std::chrono::steady_clock;

    auto start = Clock::now();
    // The time is in microseconds: 50'000 is 50 ms, and the check below leaves one millisecond of
    // slack.
    EXPECT_EQ(PL_WaitSocketOrInput(socket, -1, 50'000), PL_WAIT_TIMEOUT);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(49));

    start = Clock::now();
    // The delay of 100 ms gives the main thread time to be inside the wait before the datagram is
    // sent.
    std::thread sender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        peer.SendTo(NET_SDL_LocalPort(), "during");
    });
    EXPECT_EQ(PL_WaitSocketOrInput(socket, -1, 10'000'000), PL_WAIT_SOCKET);
    // The wait could last ten seconds, so an end within five shows that the datagram woke it and
    // not the time limit.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "the sleep ran on";
    sender.join();
    NetAddress* address = nullptr;
    NetPacket* packet = nullptr;
    // The wait only reports the datagram and leaves it in the socket, so the module can still read
    // it.
    ASSERT_TRUE(Poll(&address, &packet));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet->data), packet->len), "during");
    NET_PacketDestroy(packet);
    NET_AddressDrop(address);

    peer.SendTo(NET_SDL_LocalPort(), "waiting");
    // Gives the datagram time to arrive before the wait starts, so that this round covers one that
    // is already there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    start = Clock::now();
    EXPECT_EQ(PL_WaitSocketOrInput(socket, -1, 10'000'000), PL_WAIT_SOCKET);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "a waiting datagram was missed";
    ASSERT_TRUE(Poll(&address, &packet));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(packet->data), packet->len), "waiting");
    NET_PacketDestroy(packet);
    NET_AddressDrop(address);
    // Nothing is left to read, and the module still reads without blocking.
    EXPECT_FALSE(NET_ContextPoll(context_, &address, &packet));
}

} // namespace
