// The search against stand-in servers run as processes, and the broadcast, inside a network
// namespace of the test's own (Linux only).
#include "net/net_query.h"

#include <gtest/gtest.h>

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

const std::string QUERY("\x00\x0d", 2);

// The packet types a stand-in server's log recorded, after giving it a moment.
std::vector<unsigned> LoggedTypes(const std::string& path) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream in(path);
    std::vector<unsigned> types;
    long long ms;
    unsigned type;
    std::string from;
    while (in >> ms >> type >> from) {
        types.push_back(type);
    }
    return types;
}

int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return count;
}

class LocalSearch : public ost_test::SearchTest {};

TEST_F(LocalSearch, ThreeServersAnsweringABroadcastAreEachListedOnceWithTheirTime) {
    OST_IN_NET_NAMESPACE();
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
    now_ = 137;
    ASSERT_TRUE(StepUntil([&] { return replies_.size() == 3; }));
    // The second answer of each server comes and is ignored.
    StepUntil([] { return false; }, 0, 300);
    ASSERT_EQ(replies_.size(), 3u);
    for (int i = 0; i < 3; ++i) {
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
    EXPECT_EQ(NET_SearchTargets().size(), 4u);

    // Nobody answers the broadcast itself: it is repeated twice, 2 s apart, and given up.
    EXPECT_EQ(QueriesUntilTheEnd(0), (std::vector<std::uint32_t>{2101, 4102}));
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
    now_ = 99;
    const std::vector<std::uint32_t> queries = QueriesUntilTheEnd(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(queries, (std::vector<std::uint32_t>{100, 2101, 4102}));
    EXPECT_EQ(now_, 6103u);
    EXPECT_FALSE(Step());
    EXPECT_EQ(CountLinesStartingWith(err, "NET_SDL_SendPacket: Error transmitting packet: "), 3)
        << err;
}

// The give-up step and the send step each read the clock; here it moves between the two.
std::uint32_t ClockMovingWithinAStep() {
    static unsigned readings;
    return ost_test::SearchTest::Now() + (++readings % 2);
}

TEST_F(LocalSearch, NobodyAnsweringIsAskedThreeTimesEvenIfTheClockMovesWithinAStep) {
    OST_IN_NET_NAMESPACE();
    NET_SetTickSource(ClockMovingWithinAStep);
    NET_SearchClock();
    ASSERT_TRUE(NET_SearchBeginLocal());
    now_ = 99;
    EXPECT_EQ(QueriesUntilTheEnd(0), (std::vector<std::uint32_t>{100, 2101, 4102}));
    EXPECT_EQ(now_, 6104u);
    EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_NO_RESPONSE);
}

struct ReplyCase {
    const char* name;
    std::vector<std::string> options;
    int protocol; // -1: not reported at all
    const char* leading;
    const char* description;
};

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
        options.insert(options.end(), c.options.begin(), c.options.end());
        servers.push_back(std::make_unique<StandInServer>("game", options));
        ASSERT_TRUE(servers.back()->ready()) << c.name;
    }
    ASSERT_TRUE(NET_SearchBeginLocal());
    now_ = 100;
    Step();
    StepUntil([&] { return replies_.size() == 7; });
    StepUntil([] { return false; }, 0, 300);
    EXPECT_EQ(replies_.size(), 7u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string address = Loopback(servers[i]->ports()[0]);
        const auto reply = std::find_if(replies_.begin(), replies_.end(),
                                        [&](const auto& r) { return r.address == address; });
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
    ASSERT_EQ(NET_SearchTargets().size(), 1u);
    EXPECT_EQ(NET_SearchTargets()[0].kind, NET_QUERY_MASTER);
    EXPECT_STREQ(NET_AddressDescribe(NET_SearchTargets()[0].address), "127.0.0.1");
    now_ = 100;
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
    EXPECT_EQ(LoggedTypes(log), (std::vector<unsigned>{2, 11}));
}

TEST_F(InternetSearch, UnresolvableMasterServerEndsTheSearchAtOnceAndGivesNoAddress) {
    OST_IN_NET_NAMESPACE();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(NET_SearchBeginMaster("nowhere.invalid:2342"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: Failed to resolve address for master server: nowhere.invalid:2342\n");
    EXPECT_TRUE(NET_SearchTargets().empty());
    EXPECT_FALSE(Step());
    // Neither a failed lookup nor the limited broadcast address may become a broadcast.
    for (const char* text : {"nowhere.invalid", "nowhere.invalid:2342", "", "255.255.255.255",
                             "255.255.255.255:2342"}) {
        EXPECT_EQ(NET_SDL_LookupHost(text), nullptr) << text;
    }
}

} // namespace
