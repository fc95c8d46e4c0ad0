// The search against stand-in servers run as processes, and the broadcast, inside a network
// namespace of the test's own (Linux only).
#include "net/net_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/m_argv.h"
#include "tests/net/net_fixture.h"
#include "tests/net/net_namespace_fixture.h"
#include "tests/support/test_files.h"

namespace {

using ost_test::Loopback;
using ost_test::Peer;
using ost_test::StandInServer;
using ost_test::TargetAt;

// Packet type 13 in big-endian order. The length is given because the first byte is zero.
const std::string QUERY("\x00\x0d", 2);

// The packet types a stand-in server's log recorded, after giving it a moment.
std::vector<unsigned> LoggedTypes(const std::string& path) {
    // The log is written by another process, so its last lines may come a little after the packets
    // they record.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream in(path);
    std::vector<unsigned> types;
    long long ms;
    unsigned type;
    std::string from;
    // Each entry is a time, a type and a sender; reading stops at the first one that does not
    // parse, and only the type is kept.
    while (in >> ms >> type >> from) {
        types.push_back(type);
    }
    return types;
}

int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        // With a start of 0, rfind can match only at the beginning of the line, so a prefix found
        // further in does not count.
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

class LocalSearch : public ost_test::SearchTest {};

TEST_F(LocalSearch, ThreeServersAnsweringABroadcastAreEachListedOnceWithTheirTime) {
    // Has to come before anything else in the body: in the outer process it reruns the test and
    // returns, so the fixed port below is opened only inside the namespace.
    OST_IN_NET_NAMESPACE();
    // Shares port 2342 with the servers and never answers, so it holds a copy of every broadcast
    // until the end of the test, where they are counted.
    Peer listener(2342, htonl(INADDR_ANY));
    const char* descriptions[] = {"Deathmatch fun", "Coop", "Third"};
    std::vector<std::unique_ptr<StandInServer>> servers;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<StandInServer>(
            "game", std::vector<std::string>{"--listen", "2342", "--reply", "twice", "--delay",
                                             "50", "--players", std::to_string(i), "--max-players",
                                             "4", "--description", descriptions[i]}));
        ASSERT_TRUE(servers.back()->ready());
    }

    ASSERT_TRUE(NET_SearchBeginLocal());
    ASSERT_EQ(NET_SearchTargets().size(), 1u);
    EXPECT_EQ(NET_SearchTargets()[0].kind, NET_QUERY_BROADCAST);
    now_ = 100;
    EXPECT_TRUE(Step());
    EXPECT_EQ(NET_SearchTargets()[0].attempts, 1u);
    // StepUntil leaves the clock alone here, so every answer is timed at 137 - 100 = 37 ms,
    // however long the servers really take.
    now_ = 137;
    ASSERT_TRUE(StepUntil([&] { return replies_.size() == 3; }));
    // The second answer of each server comes and is ignored.
    StepUntil([] { return false; }, 0, 300);
    ASSERT_EQ(replies_.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The servers all listen on 2342, so each is told apart by its own port, the one its
        // answers come from.
        const std::string address = Loopback(servers[i]->ports()[0]);
        int listed = 0;
        for (const auto& reply : replies_) {
            if (reply.address == address) {
                ++listed;
                EXPECT_EQ(reply.ping, 37u);
                EXPECT_EQ(reply.info.description, descriptions[i]);
                EXPECT_EQ(reply.info.num_players, i);
                EXPECT_EQ(reply.info.max_players, 4);
                EXPECT_EQ(reply.info.protocol, 0);
            }
        }
        EXPECT_EQ(listed, 1) << address;
    }
    // The broadcast itself and one target for each server that answered it.
    EXPECT_EQ(NET_SearchTargets().size(), 4u);

    // Nobody answers the broadcast itself: it is repeated twice, 2 s apart, and given up.
    EXPECT_EQ(QueriesUntilTheEnd(0), (std::vector<std::uint32_t>{2101, 4102}));
    // The 2 s must be exceeded, not just reached: 100 + 2001 = 2101, then 4102, and 2001 ms after
    // the last query the target is given up at 6103. The query at 100 is not in the list above,
    // since it was made before the noting began.
    EXPECT_EQ(now_, 6103u);
    EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_NO_RESPONSE);
    EXPECT_EQ(replies_.size(), 3u);
    EXPECT_EQ(listener.Received(500), std::vector<std::string>(3, QUERY));
    // The stored records are the targets' own, long after their packets went.
    EXPECT_EQ(TargetAt(Loopback(servers[0]->ports()[0]))->info.description, "Deathmatch fun");
}

TEST_F(LocalSearch, WithoutARouteForTheBroadcastWarnsAndEnds) {
    OST_IN_NET_NAMESPACE({.broadcast_route = false});
    testing::internal::CaptureStderr();
    ASSERT_TRUE(NET_SearchBeginLocal());
    // QueriesUntilTheEnd moves the clock before it steps, so starting at 99 lets it note the first
    // query at 100.
    now_ = 99;
    const std::vector<std::uint32_t> queries = QueriesUntilTheEnd(0);
    const std::string err = testing::internal::GetCapturedStderr();
    // A send that fails still counts as an attempt, so the times are those of a broadcast that
    // went out but got no answer.
    EXPECT_EQ(queries, (std::vector<std::uint32_t>{100, 2101, 4102}));
    EXPECT_EQ(now_, 6103u);
    EXPECT_FALSE(Step());
    // One line for each failed send. Only the prefix is compared, because the rest is the error's
    // own text.
    EXPECT_EQ(CountLinesStartingWith(err, "NET_SDL_SendPacket: Error transmitting packet: "), 3)
        << err;
}

// The give-up step and the send step each read the clock; here it moves between the two.
std::uint32_t ClockMovingWithinAStep() {
    // The remainder runs 1, 0, 1, 0, so two readings in a row differ by a millisecond even though
    // now_ has not changed.
    static unsigned readings;
    return ost_test::SearchTest::Now() + (++readings % 2);
}

TEST_F(LocalSearch, NobodyAnsweringIsAskedThreeTimesEvenIfTheClockMovesWithinAStep) {
    OST_IN_NET_NAMESPACE();
    NET_SetTickSource(ClockMovingWithinAStep);
    // As in SetUp, a reading is taken right after the source is set, while now_ is still 0, so
    // that the zero does not depend on the search's first step.
    NET_SearchClock();
    ASSERT_TRUE(NET_SearchBeginLocal());
    now_ = 99;
    EXPECT_EQ(QueriesUntilTheEnd(0), (std::vector<std::uint32_t>{100, 2101, 4102}));
    // The give-up check reads the clock one millisecond behind the send. At 6103 it sees just 2000
    // ms since the last query while the send already sees 2001; a fourth query must not slip out
    // then, and the target is given up one step later.
    EXPECT_EQ(now_, 6104u);
    EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_NO_RESPONSE);
}

// The description is both what the server is told to send and what is expected back. A case whose
// options carry a --description of their own gives the expected, filtered text here instead.
struct ReplyCase {
    const char* name;
    std::vector<std::string> options;
    int protocol; // -1: not reported at all
    const char* leading;
    const char* description;
};

// The protocol is known if any name in the list is known, whatever its place, but a list shorter
// than its count is unknown as a whole, even when the name that did arrive is a known one. Neither
// makes the record unreadable: only the unterminated description and the garbage keep a server
// from being reported.
TEST_F(LocalSearch, RepliesAreReadAsTheServersWroteThem) {
    OST_IN_NET_NAMESPACE();
    // Each server describes itself by its case's letter unless the case says otherwise.
    const std::vector<ReplyCase> cases = {
        {"known, unknown", {"--protocols", "OSTRELIND_DOOM_0,OTHER_1"}, 0, "stand-in", "a"},
        {"unknown, known", {"--protocols", "OTHER_1,OSTRELIND_DOOM_0"}, 0, "stand-in", "b"},
        {"unknown only", {"--protocols", "OTHER_1"}, NET_PROTOCOL_UNKNOWN, "stand-in", "c"},
        {"empty list", {"--protocols", ""}, NET_PROTOCOL_UNKNOWN, "stand-in", "d"},
        {"no count", {"--no-protocols"}, NET_PROTOCOL_UNKNOWN, "stand-in", "e"},
        {"cut short",
         {"--protocols", "OSTRELIND_DOOM_0", "--protocol-count", "2"},
         NET_PROTOCOL_UNKNOWN,
         "stand-in",
         "f"},
        {"filtered texts",
         {"--leading", "a\\tb\\xc8c", "--description", "D\\x7fe\\n\\tf\\xff!"},
         0,
         "abc",
         "De\nf!"},
        {"unterminated description", {"--unterminated"}, -1, nullptr, "h"},
        {"garbage", {"--reply", "garbage"}, -1, nullptr, "i"},
    };
    std::vector<std::unique_ptr<StandInServer>> servers;
    for (const ReplyCase& c : cases) {
        std::vector<std::string> options{"--listen", "2342", "--description", c.description};
        // The case's options go last, so that a --description among them takes the place of the
        // default given before it.
        options.insert(options.end(), c.options.begin(), c.options.end());
        servers.push_back(std::make_unique<StandInServer>("game", options));
        ASSERT_TRUE(servers.back()->ready()) << c.name;
    }
    ASSERT_TRUE(NET_SearchBeginLocal());
    now_ = 100;
    Step();
    // Nine servers, less the two whose protocol is -1. The wait after it gives a wrongly accepted
    // eighth reply time to show up.
    StepUntil([&] { return replies_.size() == 7; });
    StepUntil([] { return false; }, 0, 300);
    EXPECT_EQ(replies_.size(), 7u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string address = Loopback(servers[i]->ports()[0]);
        const auto reply = std::find_if(replies_.begin(), replies_.end(),
                                        [&](const auto& r) { return r.address == address; });
        // These servers must be missing from the replies, so there is no record to compare and the
        // iterator must not be followed.
        if (cases[i].protocol < 0) {
            EXPECT_EQ(reply, replies_.end()) << cases[i].name;
            continue;
        }
        ASSERT_NE(reply, replies_.end()) << cases[i].name;
        EXPECT_EQ(reply->info.protocol, cases[i].protocol) << cases[i].name;
        EXPECT_EQ(reply->info.leading_text, cases[i].leading) << cases[i].name;
        EXPECT_EQ(reply->info.description, cases[i].description) << cases[i].name;
    }
}

TEST_F(LocalSearch, RecordFieldsArriveInOrder) {
    OST_IN_NET_NAMESPACE();
    // Players, most players and mode have values found nowhere else in the record, so a mix-up
    // among those bytes shows in the checks below.
    StandInServer server("game", {"--listen", "2342", "--state", "1", "--players", "3",
                                  "--max-players", "8", "--mode", "2", "--mission", "1"});
    ASSERT_TRUE(server.ready());
    ASSERT_TRUE(NET_SearchBeginLocal());
    now_ = 100;
    ASSERT_TRUE(StepUntil([&] { return replies_.size() == 1; }));
    const ServerInfo& info = replies_[0].info;
    EXPECT_EQ(info.server_state, 1);
    EXPECT_EQ(info.num_players, 3);
    EXPECT_EQ(info.max_players, 8);
    EXPECT_EQ(info.gamemode, 2);
    EXPECT_EQ(info.gamemission, 1);
}

class InternetSearch : public ost_test::SearchTest {
  protected:
    ost_test::TempDir dir_;
};

// Of the six entries only two become targets: the repeat and the localhost name lead to the first
// server again, the .invalid name does not resolve, and the broadcast address is refused.
TEST_F(InternetSearch, MasterListAddsEachServerOnce) {
    OST_IN_NET_NAMESPACE();
    StandInServer one("game", {"--description", "One"});
    StandInServer two("game", {"--description", "Two"});
    ASSERT_TRUE(one.ready() && two.ready());
    const std::string p1 = std::to_string(one.ports()[0]);
    const std::string log = dir_.File("master.log");
    // The second list repeats everything the first gave.
    StandInServer master("master",
                         {"--bind", "127.0.0.1:2342", "--reply", "twice", "--log", log, "--entry",
                          "127.0.0.1:" + p1, "--entry", "127.0.0.1:" + p1, "--entry",
                          "localhost:" + p1, "--entry", "nowhere.invalid:5000", "--entry",
                          "255.255.255.255", "--entry", Loopback(two.ports()[0])});
    ASSERT_TRUE(master.ready());

    ASSERT_TRUE(NET_SearchBeginInternet());
    // The master's name is looked up while the search steps.
    ASSERT_TRUE(StepUntil([] { return !NET_SearchTargets().empty(); }));
    ASSERT_EQ(NET_SearchTargets().size(), 1u);
    EXPECT_EQ(NET_SearchTargets()[0].kind, NET_QUERY_MASTER);
    // The master is bound to port 2342, and an address on that port prints without it.
    EXPECT_STREQ(NET_AddressDescribe(NET_SearchTargets()[0].address), "127.0.0.1");
    now_ = 100;
    // The clock has to move here: queries are spaced 50 ms apart, so with a still clock the listed
    // servers would never be asked.
    ASSERT_TRUE(StepUntil([&] { return replies_.size() == 2; }, 1));
    StepUntil([] { return false; }, 1, 300);
    EXPECT_FALSE(Step());
    ASSERT_EQ(NET_SearchTargets().size(), 3u);
    EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_ANSWERED);
    ASSERT_EQ(replies_.size(), 2u);
    EXPECT_EQ(replies_[0].address, Loopback(one.ports()[0]));
    EXPECT_EQ(replies_[0].info.description, "One");
    EXPECT_EQ(replies_[1].address, Loopback(two.ports()[0]));
    EXPECT_EQ(replies_[1].info.description, "Two");
    // Types 2 and 11 are the request and its follow-up, sent together. Seeing them once shows that
    // the master was not asked again, although its list came twice.
    EXPECT_EQ(LoggedTypes(log), (std::vector<unsigned>{2, 11}));
}

TEST_F(InternetSearch, UnresolvableMasterServerEndsTheSearchWithAWarningAndGivesNoAddress) {
    OST_IN_NET_NAMESPACE();
    testing::internal::CaptureStderr();
    // Beginning succeeds because the name is only looked up while the search steps; the failure
    // shows later, as a step that returns false.
    EXPECT_TRUE(NET_SearchBeginMaster("nowhere.invalid:2342"));
    EXPECT_TRUE(StepUntil([&] { return !Step(); }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: Failed to resolve address for master server: nowhere.invalid:2342\n");
    EXPECT_TRUE(NET_SearchTargets().empty());
    EXPECT_FALSE(Step());
    // An address that can never be one is refused at once.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(NET_SearchBeginMaster("255.255.255.255:2342"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: Failed to resolve address for master server: 255.255.255.255:2342\n");
    EXPECT_FALSE(Step());
    // Neither a failed lookup nor the limited broadcast address may become a broadcast.
    for (const char* text : {"nowhere.invalid", "nowhere.invalid:2342", "", "255.255.255.255",
                             "255.255.255.255:2342"}) {
        EXPECT_EQ(NET_SDL_LookupHost(text), nullptr) << text;
    }
}

// The list's names are looked up while the search goes on: no step waits for the resolver, and
// the server listed after a name is taken only once the name is settled, in the list's order.
TEST_F(InternetSearch, NameLookupsNeverHoldAStepAndKeepTheListsOrder) {
    OST_IN_NET_NAMESPACE({.resolver_timeout_s = 2});
    // Takes the name queries on the DNS port and never answers, so a lookup hangs until the
    // resolver's timeout of 2 s.
    Peer resolver(53);
    Peer master;
    Peer server;
    ASSERT_TRUE(resolver.bound() && master.bound() && server.bound());
    ASSERT_TRUE(NET_SearchBeginMaster(Loopback(master.port()).c_str()));
    now_ = 100;
    Step();
    // The request and its follow-up. The list may be sent only after them, since one that comes
    // before the request is dropped.
    ASSERT_EQ(master.Received(500).size(), 2u);
    master.SendTo(NET_SDL_LocalPort(),
                  ost_test::MasterList({"slow.example:5000", Loopback(server.port())}));

    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    // One second of real time, shorter than the resolver's 2 s, so the name is still unsettled
    // during all these steps. The search clock stays at 100.
    for (const auto end = Clock::now() + std::chrono::seconds(1); Clock::now() < end;) {
        const auto start = Clock::now();
        EXPECT_TRUE(Step());
        longest = std::max(longest, Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LT(longest, std::chrono::milliseconds(200)) << "a step waited for the resolver";
    EXPECT_FALSE(resolver.Received().empty()) << "the name was never asked for";
    EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_ANSWERED);
    EXPECT_EQ(NET_SearchTargets().size(), 1u) << "a server was taken before the name ahead of it";

    // The resolver gives the name up after its 2 s; then the server is asked.
    ASSERT_TRUE(StepUntil([] { return NET_SearchTargets().size() == 2; }, 0, 10000));
    now_ = 200;
    Step();
    EXPECT_EQ(server.Received(500), std::vector<std::string>{QUERY});
}

// A search whose lookups hang gives way to the next at once; the hung lookup ends unheard, and
// the program can end while one still waits (as this test does).
TEST_F(InternetSearch, ASearchWhoseLookupHangsGivesWayAtOnce) {
    // The master's name is left unmapped so that its lookup goes to the silent resolver below, and
    // the 30 s timeout outlasts the waits of the test.
    OST_IN_NET_NAMESPACE({.master_name_mapped = false, .resolver_timeout_s = 30});
    Peer resolver(53);
    Peer master;
    Peer server;
    ASSERT_TRUE(resolver.bound() && master.bound() && server.bound());
    ASSERT_TRUE(NET_SearchBeginInternet());
    // Waits until the lookup has really reached the resolver; otherwise the next search might
    // start before there was anything hanging.
    EXPECT_FALSE(resolver.Received(2000).empty());
    EXPECT_TRUE(Step());
    EXPECT_TRUE(NET_SearchTargets().empty());

    ASSERT_TRUE(NET_SearchBeginMaster(Loopback(master.port()).c_str()));
    now_ = 100;
    Step();
    ASSERT_EQ(master.Received(500).size(), 2u);
    master.SendTo(NET_SDL_LocalPort(), ost_test::MasterList({Loopback(server.port())}));
    ASSERT_TRUE(StepUntil([] { return NET_SearchTargets().size() == 2; }));
    now_ = 150;
    Step();
    EXPECT_EQ(server.Received(500), std::vector<std::string>{QUERY});

    ASSERT_TRUE(NET_SearchBeginInternet());
    EXPECT_TRUE(Step());
}

// Only unicast hosts of a list are asked; an entry that names this network, a multicast group,
// a reserved or broadcast address (the limited one or an interface's) is said once and dropped,
// its text shown without control characters.
TEST_F(InternetSearch, OnlyHostAddressesOfAListAreTakenAndEachRefusalIsSaidOnce) {
    OST_IN_NET_NAMESPACE({.lan_address = "192.168.77.1/24"});
    Peer master;
    Peer server;
    ASSERT_TRUE(master.bound() && server.bound());
    ASSERT_TRUE(NET_SearchBeginMaster(Loopback(master.port()).c_str()));
    now_ = 100;
    Step();
    ASSERT_EQ(master.Received(500).size(), 2u);
    const std::vector<std::string> refused = {
        "0.1.2.3",         "224.0.0.1:2342", "239.255.255.250:1900", "240.0.0.1",
        "255.255.255.255", "192.168.77.255", "224.0.0.2:\x1b[2J\n"};
    std::vector<std::string> list = refused;
    // Entries are taken in order, so once this last one is a target, all the refused ones before
    // it have been dealt with.
    list.push_back(Loopback(server.port()));
    testing::internal::CaptureStderr();
    master.SendTo(NET_SDL_LocalPort(), ost_test::MasterList(list));
    // The same list again must add neither a target nor a second message.
    master.SendTo(NET_SDL_LocalPort(), ost_test::MasterList(list));
    ASSERT_TRUE(StepUntil([] { return NET_SearchTargets().size() == 2; }));
    StepUntil([] { return false; }, 0, 300);
    std::string said;
    // The expected texts, in list order. In the last one the escape character and the line feed
    // have each become a space.
    for (const char* entry : {"0.1.2.3", "224.0.0.1:2342", "239.255.255.250:1900", "240.0.0.1",
                              "255.255.255.255", "192.168.77.255", "224.0.0.2: [2J "}) {
        said += "NET_MasterQuery: ignoring " + std::string(entry) +
                " from the master server: not the address of a host.\n";
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), said);
    ASSERT_EQ(NET_SearchTargets().size(), 2u);
    EXPECT_NE(TargetAt(Loopback(server.port())), nullptr);
}

// In a process of its own: the address table it fills lives as long as the process.
TEST_F(InternetSearch, ASearchHoldsAtMost4096TargetsAndSaysOnceThatAListWasCut) {
    OST_IN_NET_NAMESPACE();
    Peer master;
    ASSERT_TRUE(master.bound());
    ASSERT_TRUE(NET_SearchBeginMaster(Loopback(master.port()).c_str()));
    now_ = 1000;
    Step();
    ASSERT_EQ(master.Received(500).size(), 2u);
    // 45 lists of 100 distinct loopback hosts; the clock stays, so none of them is asked.
    testing::internal::CaptureStderr();
    // 45 lists of 100 make 4500 entries, more than the limit, and several whole lists still arrive
    // after the cut, which must not repeat the message.
    for (int list = 0; list < 45; ++list) {
        std::vector<std::string> entries;
        for (int i = 0; i < 100; ++i) {
            entries.push_back("127.1." + std::to_string(list) + "." + std::to_string(i + 1));
        }
        master.SendTo(NET_SDL_LocalPort(), ost_test::MasterList(entries));
    }
    StepUntil([] { return NET_SearchTargets().size() >= 4096; });
    StepUntil([] { return false; }, 0, 500);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "NET_MasterQuery: the master server's list was cut at 4096 servers.\n");
    EXPECT_EQ(NET_SearchTargets().size(), 4096u);
    // The master takes one of the 4096 places, leaving 4095: lists 0 to 39 fill 4000 and list 40
    // the last 95, so its host 95 is in and host 96 is out.
    EXPECT_NE(TargetAt("127.1.40.95"), nullptr);
    EXPECT_EQ(TargetAt("127.1.40.96"), nullptr);
}

} // namespace
