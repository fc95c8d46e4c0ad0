// Server records read over memory, and the search against peers on 127.0.0.1 that the test
// plays itself, master and game server alike, with the search clock the test moves.
#include "net/net_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net/net_fixture.h"

namespace {

using namespace std::string_literals;
using ost_test::Loopback;
using ost_test::MasterList;
using ost_test::Peer;
using ost_test::TargetAt;

const std::string QUERY("\x00\x0d", 2);
const std::string MASTER_QUERY("\x00\x02", 2);
const std::string MASTER_FOLLOW_UP("\x00\x0b", 2);

struct RecordCase {
    const char* name;
    std::string bytes; // after the packet type
    bool read;
    int protocol;
    const char* leading;
    const char* description;
};

// Leading text, the five bytes (state, players, most players, mode, mission), the description.
std::string RecordBytes(const std::string& leading, const std::string& description) {
    return leading + '\0' + std::string("\x01\x03\x08\x02\x01", 5) + description + '\0';
}

TEST(ServerRecord, IsReadAsTheServerWroteIt) {
    const std::vector<RecordCase> cases = {
        {"known, unknown", RecordBytes("x", "a") + "\x02OSTRELIND_DOOM_0\0OTHER_1\0"s, true, 0, "x",
         "a"},
        {"unknown, known", RecordBytes("x", "b") + "\x02OTHER_1\0OSTRELIND_DOOM_0\0"s, true, 0, "x",
         "b"},
        {"unknown only", RecordBytes("x", "c") + "\x01OTHER_1\0"s, true, NET_PROTOCOL_UNKNOWN, "x",
         "c"},
        {"no count", RecordBytes("x", "e"), true, NET_PROTOCOL_UNKNOWN, "x", "e"},
        {"cut short", RecordBytes("x", "f") + "\x02OSTRELIND_DOOM_0\0"s, true, NET_PROTOCOL_UNKNOWN,
         "x", "f"},
        {"filtered texts",
         RecordBytes("a\tb\xc8"
                     "c",
                     "D\x7f"
                     "e\n\tf\xff!") +
             "\x01OSTRELIND_DOOM_0\0"s,
         true, 0, "abc", "De\nf!"},
        {"unterminated description", "x\0\x01\x03\x08\x02\x01h"s, false, 0, nullptr, nullptr},
        {"five bytes cut short", "x\0\x01\x03"s, false, 0, nullptr, nullptr},
        {"unterminated leading text", "x"s, false, 0, nullptr, nullptr},
    };
    for (const RecordCase& c : cases) {
        NetPacket* packet = NET_PacketCreate(c.bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), packet->data);
        packet->len = c.bytes.size();
        ServerInfo info{};
        EXPECT_EQ(NET_ParseServerInfo(packet, &info), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(info.protocol, c.protocol) << c.name;
            EXPECT_EQ(info.leading_text, c.leading) << c.name;
            EXPECT_EQ(info.description, c.description) << c.name;
            EXPECT_EQ((std::vector<int>{info.server_state, info.num_players, info.max_players,
                                        info.gamemode, info.gamemission}),
                      (std::vector<int>{1, 3, 8, 2, 1}))
                << c.name;
        }
        NET_PacketDestroy(packet);
    }
}

// The master is a peer of the test's: it is asked, and answers with the list it is given.
class LoopbackSearch : public ost_test::SearchTest {
  protected:
    // A new search lets the last one's addresses go: the module's address table lives as long
    // as the process, which the other tests of the module share.
    void TearDown() override {
        NET_SearchBeginLocal();
        SearchTest::TearDown();
    }
    void BeginWithList(const std::vector<std::string>& entries) {
        ASSERT_TRUE(master_.bound());
        ASSERT_TRUE(NET_SearchBeginMaster(Loopback(master_.port()).c_str()));
        now_ = 100;
        Step();
        ASSERT_EQ(master_.Received(500),
                  (std::vector<std::string>{MASTER_QUERY, MASTER_FOLLOW_UP}));
        master_.SendTo(NET_SDL_LocalPort(), ost_test::MasterList(entries));
        ASSERT_TRUE(StepUntil([] { return NET_SearchTargets().size() == 2; }));
        EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_ANSWERED);
    }

    // A server's answer that speaks our protocol.
    static std::string Reply(const std::string& description) {
        return std::string("\x00\x0e", 2) + RecordBytes("x", description) +
               "\x01OSTRELIND_DOOM_0\0"s;
    }

    Peer master_;
};

TEST_F(LoopbackSearch, AReplyBeforeTheServerWasAskedIsIgnored) {
    Peer server;
    ASSERT_TRUE(server.bound());
    // The listed server once; a repeat and the broadcast address add nothing.
    BeginWithList({Loopback(server.port()), Loopback(server.port()), "255.255.255.255"});
    ASSERT_EQ(NET_SearchTargets()[1].state, NET_QUERY_QUEUED);
    const std::string record = Reply("Listed");

    // Not yet asked (the next query is due at 150): nothing to answer.
    server.SendTo(NET_SDL_LocalPort(), record);
    StepUntil([] { return false; }, 0, 300);
    EXPECT_TRUE(replies_.empty());
    EXPECT_EQ(NET_SearchTargets()[1].state, NET_QUERY_QUEUED);

    now_ = 150;
    Step();
    EXPECT_EQ(server.Received(500), std::vector<std::string>{QUERY});
    now_ = 170;
    server.SendTo(NET_SDL_LocalPort(), record);
    ASSERT_TRUE(StepUntil([&] { return !replies_.empty(); }));
    EXPECT_EQ(replies_[0].address, Loopback(server.port()));
    EXPECT_EQ(replies_[0].info.description, "Listed");
    EXPECT_EQ(replies_[0].info.max_players, 8);
    EXPECT_EQ(replies_[0].ping, 20u);
    EXPECT_FALSE(Step());
}

// The answer a server gave an earlier search reaches that search's socket, never this one's,
// even when it comes just after this search asked the same server.
TEST_F(LoopbackSearch, AnAnswerToAnEarlierSearchIsNotTakenByTheNext) {
    Peer server;
    ASSERT_TRUE(server.bound());
    BeginWithList({Loopback(server.port())});
    now_ = 150;
    Step();
    ASSERT_EQ(server.Received(500), std::vector<std::string>{QUERY});
    const int earlier_port = NET_SDL_LocalPort();

    BeginWithList({Loopback(server.port())});
    now_ = 150;
    Step();
    ASSERT_EQ(server.Received(500), std::vector<std::string>{QUERY});
    server.SendTo(earlier_port, Reply("Late"));
    StepUntil([] { return false; }, 0, 300);
    EXPECT_TRUE(replies_.empty()) << "the earlier search's answer was taken, "
                                  << replies_.front().ping << " ms";
    now_ = 175;
    server.SendTo(NET_SDL_LocalPort(), Reply("Fresh"));
    ASSERT_TRUE(StepUntil([&] { return !replies_.empty(); }));
    EXPECT_EQ(replies_[0].info.description, "Fresh");
    EXPECT_EQ(replies_[0].ping, 25u);
}

// A master's list counts only once this search has asked for it: one sent before, or to an
// earlier search, adds nothing; every list after the request is taken, however many come.
TEST_F(LoopbackSearch, MasterListsAreTakenOnlyFromThisSearchsRequestOn) {
    Peer early, first, second, stale;
    BeginWithList({Loopback(early.port())});
    const int earlier_port = NET_SDL_LocalPort();

    ASSERT_TRUE(NET_SearchBeginMaster(Loopback(master_.port()).c_str()));
    master_.SendTo(NET_SDL_LocalPort(), MasterList({Loopback(early.port())}));
    // Within 50 ms of the last query nothing is sent; the list is read and must be dropped.
    now_ = 120;
    StepUntil([] { return false; }, 0, 300);
    ASSERT_EQ(NET_SearchTargets().size(), 1u) << "a list nobody asked for was taken";
    EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_QUEUED);

    now_ = 150;
    Step();
    ASSERT_EQ(master_.Received(500), (std::vector<std::string>{MASTER_QUERY, MASTER_FOLLOW_UP}));
    master_.SendTo(earlier_port, MasterList({Loopback(stale.port())}));
    master_.SendTo(NET_SDL_LocalPort(), MasterList({Loopback(first.port())}));
    master_.SendTo(NET_SDL_LocalPort(),
                   MasterList({Loopback(second.port()), Loopback(first.port())}));
    ASSERT_TRUE(StepUntil([] { return NET_SearchTargets().size() == 3; }));
    StepUntil([] { return false; }, 0, 300);
    EXPECT_EQ(NET_SearchTargets().size(), 3u);
    EXPECT_NE(TargetAt(Loopback(first.port())), nullptr);
    EXPECT_NE(TargetAt(Loopback(second.port())), nullptr);
}

TEST_F(LoopbackSearch, ServerThatNeverAnswersIsAskedThreeTimesAndGivenUp) {
    Peer silent;
    ASSERT_TRUE(silent.bound());
    BeginWithList({Loopback(silent.port())});
    testing::internal::CaptureStderr();
    EXPECT_EQ(QueriesUntilTheEnd(1), (std::vector<std::uint32_t>{150, 2151, 4152}));
    EXPECT_EQ(now_, 6153u);
    EXPECT_EQ(NET_SearchTargets()[1].state, NET_QUERY_NO_RESPONSE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(replies_.empty());
    EXPECT_EQ(silent.Received(500), std::vector<std::string>(3, QUERY));
}

TEST_F(LoopbackSearch, AnswerAfterGivingUpIsReportedOnce) {
    Peer slow;
    ASSERT_TRUE(slow.bound());
    BeginWithList({Loopback(slow.port())});
    // The test clock runs through all three queries before the server answers any.
    EXPECT_EQ(QueriesUntilTheEnd(1), (std::vector<std::uint32_t>{150, 2151, 4152}));
    ASSERT_EQ(NET_SearchTargets()[1].state, NET_QUERY_NO_RESPONSE);
    EXPECT_EQ(slow.Received(500), std::vector<std::string>(3, QUERY));
    for (int i = 0; i < 3; ++i) {
        slow.SendTo(NET_SDL_LocalPort(), Reply("Slow"));
    }
    ASSERT_TRUE(StepUntil([&] { return !replies_.empty(); }));
    EXPECT_EQ(replies_[0].info.description, "Slow");
    EXPECT_EQ(replies_[0].ping, 6153u - 4152u);
    EXPECT_EQ(NET_SearchTargets()[1].state, NET_QUERY_ANSWERED);
    // The answers to the other two queries are not reported again.
    StepUntil([] { return false; }, 0, 300);
    EXPECT_EQ(replies_.size(), 1u);
}

TEST_F(LoopbackSearch, SilentMasterIsGivenUpWithAMessage) {
    ASSERT_TRUE(master_.bound());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(NET_SearchBeginMaster(Loopback(master_.port()).c_str()));
    now_ = 99;
    EXPECT_EQ(QueriesUntilTheEnd(0), (std::vector<std::uint32_t>{100, 2101, 4102}));
    EXPECT_EQ(now_, 6103u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "NET_MasterQuery: no response from master server.\n");
    EXPECT_EQ(NET_SearchTargets()[0].state, NET_QUERY_NO_RESPONSE);
    EXPECT_EQ(master_.Received(500),
              (std::vector<std::string>{MASTER_QUERY, MASTER_FOLLOW_UP, MASTER_QUERY,
                                        MASTER_FOLLOW_UP, MASTER_QUERY, MASTER_FOLLOW_UP}));
}

} // namespace
