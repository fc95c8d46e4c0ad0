// The server lists of "Join a Network Game" against stand-in servers run as processes in a
// network namespace of the test's own (Linux only).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/build_config.h"
#include "net/net_query.h"
#include "setup/su_gameoptions.h"
#include "setup/su_netjoin.h"
#include "tests/net/net_fixture.h"
#include "tests/net/net_namespace_fixture.h"
#include "tests/setup/su_fixture.h"
#include "tests/setup/su_net_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/net_namespace.h"
#include "tests/support/screen_harness.h"
#include "tests/support/tmux_pane.h"

namespace {

using ost_test::DOOM;
using ost_test::HEXEN;
using ost_test::StandInServer;

class JoinWindow : public ost_test::NetWindows {};

// Search clocks the tests choose: each counts its readings, so a test sees whether anything
// still polls.
std::atomic<int> clock_readings = 0;
// The ticks of the clock's first reading, which is the search clock's 0.
std::uint32_t clock_base = 0;
std::uint32_t CountingClock() {
    const std::uint32_t ticks = SDL_GetTicks();
    if (clock_readings++ == 0) {
        clock_base = ticks;
    }
    return ticks;
}
// A hundred times faster, so that the 2 s repeats of an unanswered search pass at once.
std::uint32_t FastClock() {
    ++clock_readings;
    return SDL_GetTicks() * 100;
}

// Master at the built-in name (127.0.0.1:2342 in the namespace) listing the game servers.
class ServerList : public JoinWindow {
  protected:
    void SetUp() override {
        JoinWindow::SetUp();
        clock_readings = 0;
        NET_SetTickSource(CountingClock);
    }
    void TearDown() override {
        NET_SetTickSource(nullptr);
        JoinWindow::TearDown();
    }

    // A game server on a free port of 127.0.0.1 (or the address given); returns its address.
    std::string GameServer(std::vector<std::string> options, const char* bind = "127.0.0.1:0") {
        options.insert(options.end(), {"--bind", bind});
        servers_.push_back(std::make_unique<StandInServer>("game", options));
        EXPECT_TRUE(servers_.back()->ready());
        const std::string host = std::string(bind).substr(0, std::string(bind).find(':'));
        return host + ":" + std::to_string(servers_.back()->ports().at(0));
    }
    void Master(std::vector<std::string> options) {
        options.insert(options.end(), {"--bind", "127.0.0.1:2342"});
        master_ = std::make_unique<StandInServer>("master", options);
        ASSERT_TRUE(master_->ready());
    }

    static bool SearchOver() { return !NET_SearchRunning(); }
    // Runs the desktop loop as the program does, a user event keeping its wait short once
    // nothing polls any more, until the condition holds (false after 10 s).
    template <typename Until>
    static bool Pump(Until until) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!until()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            TS_DesktopStep();
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
            TS_DesktopWait();
        }
        return true;
    }
    static void PumpRounds(int rounds) {
        Pump([&] { return rounds-- == 0; });
    }
    // Opens the Internet search from the join window with a click, as a player does, and
    // lets it run to its end.
    void SearchInternet() {
        ClickOn("Find server on Internet...");
        ASSERT_EQ(TS_TopWindow()->title, "Find Internet server");
        ASSERT_TRUE(Pump(SearchOver));
        PumpRounds(3);
    }
    // With the master listing the server at address and "kept.example" typed as the address,
    // searches the Internet from the join window and clicks the server's row; gives the join
    // window.
    TsWindow* PickListedServer(const std::string& address) {
        Master({"--entry", address});
        su_game_options.connect_address = "kept.example";
        SU_JoinSetupWindow(nullptr, nullptr);
        TsWindow* join = TS_TopWindow();
        SearchInternet();
        ClickOn(address.c_str());
        return join;
    }
    // The list window's row showing the text, or empty.
    static std::string RowWith(const std::string& text) {
        std::istringstream frame(Frame());
        for (std::string line; std::getline(frame, line);) {
            if (line.find(text) != std::string::npos) {
                return line;
            }
        }
        return "";
    }

    std::vector<std::unique_ptr<StandInServer>> servers_;
    std::unique_ptr<StandInServer> master_;
};

TEST_F(ServerList, ShowsTimeAddressPlayersAndDescriptionOfWhatSpeaksOurProtocol) {
    OST_IN_NET_NAMESPACE();
    UseGame(DOOM, {"doom2.wad"});
    const std::string busy =
        GameServer({"--players", "2", "--max-players", "4", "--description", "Deathmatch fun"});
    GameServer({"--description", "Quiet"}, "127.0.0.2:2342");
    GameServer({"--protocols", "OTHER_GAME_1", "--description", "Foreign"});
    GameServer({"--description", std::string(60, 'x')});
    Master({"--entry", busy, "--entry", "127.0.0.2:2342", "--entry",
            "127.0.0.1:" + std::to_string(servers_[2]->ports()[0]), "--entry",
            "127.0.0.1:" + std::to_string(servers_[3]->ports()[0])});
    SU_JoinSetupWindow(nullptr, nullptr);
    SearchInternet();

    EXPECT_TRUE(std::regex_search(
        RowWith(busy), std::regex("│ +[0-9]+ms +" + busy + " +\\(2/4\\) Deathmatch fun +│")))
        << Frame();
    // Port 2342 is left out; no players, no count.
    EXPECT_TRUE(std::regex_search(RowWith("Quiet"), std::regex("ms +127\\.0\\.0\\.2 +Quiet +│")))
        << Frame();
    EXPECT_EQ(RowWith("Foreign"), "") << "a server of another protocol is listed";
    // The long description runs past the pane: scrolled to its end with the bar's arrow
    // (code page 437's 26), it shows 46 characters.
    for (int i = 0; i < 20; ++i) {
        ClickOn("\x1a");
    }
    EXPECT_NE(RowWith(std::string(46, 'x')), "") << Frame();
    EXPECT_EQ(RowWith(std::string(47, 'x')), "") << Frame();
    EXPECT_EQ(RowWith("No compatible servers found."), "");

    // The search is over and nothing polls any more.
    const int readings = clock_readings;
    PumpRounds(5);
    EXPECT_EQ(clock_readings, readings);
}

struct PickCase {
    const char* label;
    // The server's options; its address is the one picked.
    std::vector<std::string> server;
    // The connect address afterwards: the server's, or the one already there.
    bool takes_address;
    const char* iwad_after;
    // A message box's title and a line of its text, or null for none.
    const char* box_title;
    const char* box_text;
};

void PrintTo(const PickCase& c, std::ostream* out) {
    *out << c.label;
}

class Pick : public ServerList, public ::testing::WithParamInterface<PickCase> {};

// Doom and Chex Quest are found; Doom is selected when the pick comes.
TEST_P(Pick, SetsTheAddressAndTheIwadOrSaysWhyNot) {
    OST_IN_NET_NAMESPACE();
    const PickCase& c = GetParam();
    UseGame(DOOM, {"doom.wad", "chex.wad"});
    const std::string address = GameServer(c.server);
    TsWindow* join = PickListedServer(address);

    EXPECT_EQ(su_game_options.connect_address, c.takes_address ? address : "kept.example");
    EXPECT_EQ(su_game_options.iwad_name, c.iwad_after);
    if (c.box_text == nullptr) {
        EXPECT_EQ(TS_TopWindow(), join) << Frame();
    } else {
        ASSERT_NE(TS_TopWindow(), join);
        EXPECT_EQ(TS_TopWindow()->title.value_or(""), c.box_title);
        EXPECT_NE(Frame().find(c.box_text), std::string::npos) << Frame();
        Type({SDL_SCANCODE_ESCAPE});
        // The list stays after a refusal and is closed after a warning.
        EXPECT_EQ(TS_TopWindow() == join, c.takes_address);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, Pick,
    ::testing::Values(PickCase{"MatchingGameSelectsItsIwad",
                               {"--players", "1", "--mode", "3", "--mission", "4"},
                               true,
                               "chex.wad",
                               nullptr,
                               nullptr},
                      PickCase{"NoPlayersLeavesTheIwad",
                               {"--players", "0", "--mode", "3", "--mission", "4"},
                               true,
                               "doom.wad",
                               nullptr,
                               nullptr},
                      PickCase{"GameInProgressIsRefused",
                               {"--state", "1", "--players", "1", "--mode", "3", "--mission", "4"},
                               false,
                               "doom.wad",
                               "Cannot connect to server",
                               "Gameplay is already in progress"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ServerList, MissingIwadWarningNamesTheGame) {
    OST_IN_NET_NAMESPACE();
    UseGame(DOOM, {"doom.wad"});
    const std::string address = GameServer({"--players", "3", "--mode", "2", "--mission", "1"});
    TsWindow* join = PickListedServer(address);
    EXPECT_EQ(Frame(), "┌───────────────────────────────────────────────┐\n"
                       "│ The game on this server seems to be:          │\n"
                       "│                                               │\n"
                       "│    Doom II                                    │\n"
                       "│                                               │\n"
                       "│ but the IWAD file doom2.wad is not found!     │\n"
                       "│ Without the required IWAD file, it may not be │\n"
                       "│ possible to join this game.                   │\n"
                       "├───────────────────────────────────────────────┤\n"
                       "│                   ESC=Close                   │\n"
                       "└───────────────────────────────────────────────┘");
    // The address is taken all the same, and the list is closed.
    EXPECT_EQ(su_game_options.connect_address, address);
    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(TS_TopWindow(), join);
}

// Closing the list while the master keeps silent stops the polling at once; the next search
// starts afresh and finds the server an answering master names.
TEST_F(ServerList, ClosingBeforeTheEndStopsPollingAndTheNextSearchStartsAfresh) {
    OST_IN_NET_NAMESPACE();
    UseGame(DOOM, {"doom2.wad"});
    Master({"--reply", "silent"});
    SU_JoinSetupWindow(nullptr, nullptr);
    ClickOn("Find server on Internet...");
    PumpRounds(20);
    ASSERT_FALSE(SearchOver());
    Type({SDL_SCANCODE_ESCAPE});
    ASSERT_EQ(TS_TopWindow()->title, "Join multiplayer game");
    const int readings = clock_readings;
    PumpRounds(20);
    EXPECT_EQ(clock_readings, readings) << "the search is still polled";

    master_.reset();
    const std::string address = GameServer({"--description", "Fresh"});
    Master({"--entry", address});
    SearchInternet();
    EXPECT_NE(RowWith("Fresh"), "") << Frame();
    EXPECT_EQ(NET_SearchTargets().size(), 2u) << "the silent search's master is still there";
}

TEST_F(ServerList, NoAnswerEndsWithNoCompatibleServersFound) {
    OST_IN_NET_NAMESPACE();
    NET_SetTickSource(FastClock);
    UseGame(DOOM, {"doom2.wad"});
    Master({"--reply", "silent"});
    SU_JoinSetupWindow(nullptr, nullptr);
    SearchInternet();
    const std::string row = RowWith("No compatible servers found.");
    // In the middle column, which starts after the 7 of the first.
    EXPECT_NE(row.find("│        No compatible servers found."), std::string::npos) << Frame();
}

// A server's line feed would draw a row of its own that looks like another server's.
TEST_F(ServerList, ControlCharactersOfAServerShowAsBlanksInItsOneRow) {
    OST_IN_NET_NAMESPACE();
    UseGame(DOOM, {"doom2.wad"});
    const std::string address = GameServer({"--description", "Evil\\n 1ms   10.0.0.1   Forged"});
    Master({"--entry", address});
    SU_JoinSetupWindow(nullptr, nullptr);
    SearchInternet();
    EXPECT_TRUE(std::regex_search(RowWith("Forged"),
                                  std::regex(address + " +Evil  1ms   10\\.0\\.0\\.1   Forged +│")))
        << Frame();
}

// With a resolver that never answers, the window opens at once, keeps answering while the
// master's name is looked up, and closes at the first Escape.
TEST_F(ServerList, AMasterNameThatNeverResolvesLeavesTheWindowAnswering) {
    OST_IN_NET_NAMESPACE({.master_name_mapped = false, .resolver_timeout_s = 30});
    ost_test::Peer resolver(53);
    ASSERT_TRUE(resolver.bound());
    UseGame(DOOM, {"doom2.wad"});
    SU_JoinSetupWindow(nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    ClickOn("Find server on Internet...");
    ASSERT_EQ(TS_TopWindow()->title, "Find Internet server");
    EXPECT_FALSE(resolver.Received(2000).empty()) << "the master's name was never asked for";
    PumpRounds(20);
    EXPECT_TRUE(NET_SearchRunning());
    Type({SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(TS_TopWindow()->title, "Join multiplayer game");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
        << "the window waited for the resolver";
}

// A game server's answer to a query: a Doom game of ours described as "Timed".
std::string TimedAnswer() {
    using namespace std::string_literals;
    return "\x00\x0e"
           "x\0\x00\x00\x04\x00\x00Timed\0\x01OSTRELIND_DOOM_0\0"s;
}

// While the search waits for answers the loop sleeps, polling nothing; each answer wakes it, is
// handled at the first round after it arrived and is timed from that moment. Three servers
// answer in turn, each in a long sleep of its own (the last asked first).
TEST_F(ServerList, AnAnswerDuringTheLongSleepIsHandledAtOnceAndTimed) {
    OST_IN_NET_NAMESPACE();
    UseGame(DOOM, {"doom2.wad"});
    constexpr int kServers = 3;
    std::vector<std::unique_ptr<ost_test::Peer>> servers;
    std::vector<std::string> entries;
    for (int i = 0; i < kServers; ++i) {
        servers.push_back(std::make_unique<ost_test::Peer>());
        ASSERT_TRUE(servers.back()->bound());
        entries.insert(entries.end(), {"--entry", ost_test::Loopback(servers.back()->port())});
    }
    Master(entries);
    std::atomic<int> answers_sent = 0;
    std::array<std::uint32_t, kServers> sent{};
    int readings_while_asleep = -1;
    std::vector<std::thread> answers;
    for (int i = 0; i < kServers; ++i) {
        answers.emplace_back([&, i] {
            if (servers[i]->Received(5000).empty()) {
                return;
            }
            const int readings = clock_readings;
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + 200 * (kServers - 1 - i)));
            if (i == kServers - 1) {
                readings_while_asleep = clock_readings - readings;
            }
            // Read before sending: the search may take the answer before this thread runs
            // again.
            sent[i] = SDL_GetTicks() - clock_base;
            servers[i]->SendTo(NET_SDL_LocalPort(), TimedAnswer());
            ++answers_sent;
        });
    }
    SU_JoinSetupWindow(nullptr, nullptr);
    ClickOn("Find server on Internet...");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // For each answer, the rounds that began after it was sent, until it was handled.
    std::array<int, kServers> rounds_after{};
    std::array<const SearchTarget*, kServers> targets{};
    const auto answered = [&](int i) {
        return targets[i] != nullptr && targets[i]->state == NET_QUERY_ANSWERED;
    };
    const auto all_answered = [&] {
        for (int i = 0; i < kServers; ++i) {
            if (!answered(i)) {
                return false;
            }
        }
        return true;
    };
    while (NET_SearchRunning() && std::chrono::steady_clock::now() < end && !all_answered()) {
        const int sent_before = answers_sent;
        TS_DesktopStep();
        TS_DesktopWait();
        for (int i = 0; i < kServers; ++i) {
            const bool was_waiting = !answered(i);
            targets[i] = ost_test::TargetAt(ost_test::Loopback(servers[i]->port()));
            // The answers go out last asked first.
            rounds_after[i] += was_waiting && sent_before > kServers - 1 - i ? 1 : 0;
        }
    }
    for (std::thread& answer : answers) {
        answer.join();
    }
    EXPECT_LT(readings_while_asleep, 30) << "the search was polled while nothing was due";
    std::uint32_t quickest = UINT32_MAX;
    for (int i = 0; i < kServers; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(answered(i));
        // The round that was asleep when it came handled it, or the one after if the answer
        // came between a wait and its check.
        EXPECT_LE(rounds_after[i], 1);
        // Its time runs to the moment it was handled: at once, but for a loaded machine's
        // delay in scheduling us (the sleep would have lasted to the query's 2 s timeout).
        const std::uint32_t handled = targets[i]->query_time + targets[i]->ping;
        ASSERT_GE(handled, sent[i]);
        EXPECT_LT(handled - sent[i], 100u) << "handled " << handled - sent[i] << " ms late";
        quickest = std::min(quickest, handled - sent[i]);
    }
    // Within the clock's millisecond once the machine let us run at once.
    EXPECT_LE(quickest, 1u) << Frame();
}

// A row as the terminal and the SDL screen are compared: trailing blanks dropped, the measured
// times left out. A time and the blanks after it keep their width, so the columns after it are
// still compared where they stand ("8ms    " and "12ms   " both read "#ms    ").
std::string ComparableRow(const std::string& row) {
    static const std::regex time("[0-9]+ms +");
    std::string text;
    auto rest = row.cbegin();
    for (std::sregex_iterator match(row.begin(), row.end(), time), end; match != end; ++match) {
        text.append(rest, (*match)[0].first);
        text += "#ms" + std::string(std::max<std::ptrdiff_t>(match->length() - 3, 0), ' ');
        rest = (*match)[0].second;
    }
    text.append(rest, row.cend());
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> ComparableRows(const std::vector<std::string>& rows) {
    std::vector<std::string> comparable;
    for (const std::string& row : rows) {
        comparable.push_back(ComparableRow(row));
    }
    comparable.resize(TS_SCREEN_H);
    return comparable;
}

// The program run with "-terminal" in a tmux pane shows the same list: each click goes to the
// pane where the SDL screen shows the text, and to the SDL screen.
TEST_F(ServerList, ReadsInATerminalAsOnTheSdlScreen) {
    OST_IN_NET_NAMESPACE();
    if (std::system("command -v tmux >/dev/null") != 0) {
        GTEST_SKIP() << "tmux is not installed";
    }
    UseGame(DOOM, {"doom2.wad"});
    Master({"--entry", GameServer({"--players", "2", "--max-players", "4", "--description",
                                   "Deathmatch fun"})});
    ost_test::TmuxPane pane({ost_test::ProgramPath(), "-game", "doom", "-terminal"}, 80, 25,
                            {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(pane.WaitForText("Main Menu")) << pane.JoinedText();
    SU_ApplyDesktopTitle();
    SU_OpenMainMenu();
    for (const char* text : {"Join a Network Game", "Find server on Internet..."}) {
        TS_PaintDesktop();
        const std::vector<std::string> rows = ost_test::ScreenLines();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
        ASSERT_NE(row, rows.end()) << text;
        // The text is ASCII, after as many code points as the row has before it.
        const std::string before = row->substr(0, row->find(text));
        const int column = TS_Utf8Count(before.c_str());
        pane.SendMouse(0, column, static_cast<int>(row - rows.begin()));
        ClickOn(text);
        if (TS_TopWindow()->title == "Find Internet server") {
            // Either program may have its answer by its next frame: the lists are compared
            // once both searches are over.
            ASSERT_TRUE(pane.WaitForText("Find Internet server")) << pane.JoinedText();
            break;
        }
        const std::vector<std::string> sdl = ComparableRows(ost_test::ScreenLines());
        ASSERT_TRUE(pane.WaitFor([&] { return ComparableRows(pane.Lines()) == sdl; }))
            << pane.JoinedText() << ost_test::ScreenRect(0, 0, TS_SCREEN_W, TS_SCREEN_H);
    }
    ASSERT_EQ(TS_TopWindow()->title, "Find Internet server");
    ASSERT_TRUE(Pump(SearchOver));
    PumpRounds(3);
    ASSERT_TRUE(pane.WaitForText("Deathmatch fun")) << pane.JoinedText();

    const std::vector<std::string> sdl = ComparableRows(ost_test::ScreenLines());
    pane.WaitFor([&] { return ComparableRows(pane.Lines()) == sdl; }, 5);
    EXPECT_EQ(ComparableRows(pane.Lines()), sdl) << pane.JoinedText();
}

// How often the process's main thread has been run so far (the third field of its
// schedstat): each wake-up from a sleep is one.
long long RunsOf(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/schedstat");
    long long on_cpu = 0;
    long long waiting = 0;
    long long runs = -1;
    stat >> on_cpu >> waiting >> runs;
    return runs;
}

// A click on the text where the pane shows it.
void ClickInPane(ost_test::TmuxPane& pane, const std::string& text) {
    const std::vector<std::string> rows = pane.Lines();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
    ASSERT_NE(row, rows.end()) << text;
    const std::string before = row->substr(0, row->find(text));
    pane.SendMouse(0, TS_Utf8Count(before.c_str()), static_cast<int>(row - rows.begin()));
}

// Under "-terminal" the search sleeps as well while it waits for an answer (the process is
// barely run), and the answer wakes it: handled at once and timed from the query.
TEST_F(ServerList, InATerminalTheSearchSleepsUntilTheAnswerComes) {
    OST_IN_NET_NAMESPACE();
    if (std::system("command -v tmux >/dev/null") != 0) {
        GTEST_SKIP() << "tmux is not installed";
    }
    UseGame(DOOM, {"doom2.wad"});
    ost_test::Peer server;
    ASSERT_TRUE(server.bound());
    Master({"--entry", ost_test::Loopback(server.port())});
    ost_test::TmuxPane pane({ost_test::ProgramPath(), "-game", "doom", "-terminal"}, 80, 25,
                            {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    ASSERT_TRUE(pane.started());
    const std::string pid = pane.Format("#{pane_pid}");
    for (const char* text : {"Join a Network Game", "Find server on Internet..."}) {
        ASSERT_TRUE(pane.WaitForText(text)) << pane.JoinedText();
        ClickInPane(pane, text);
    }
    ASSERT_FALSE(server.Received(5000).empty()) << "no query came: " << pane.JoinedText();
    const auto asked = std::chrono::steady_clock::now();
    const long long runs = RunsOf(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long long runs_while_asleep = RunsOf(pid) - runs;
    const auto sent = std::chrono::steady_clock::now();
    server.SendTo(server.sender_port(), TimedAnswer());
    ASSERT_TRUE(pane.WaitForText("Timed")) << pane.JoinedText();

    EXPECT_LT(runs_while_asleep, 30) << "the search was polled while nothing was due";
    std::smatch time;
    const std::string row = [&] {
        for (const std::string& line : pane.Lines()) {
            if (line.find("Timed") != std::string::npos) {
                return line;
            }
        }
        return std::string();
    }();
    ASSERT_TRUE(std::regex_search(row, time, std::regex("([0-9]+)ms"))) << row;
    // From its query (sent before it was read here) to the answer's handling (after it was
    // sent): at least the time between, and more only by a loaded machine's delays (the sleep
    // would have lasted to the query's 2 s timeout).
    const long long waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(sent - asked).count();
    const long long shown = std::stoll(time[1]);
    EXPECT_GE(shown + 1, waited) << row;
    EXPECT_LT(shown - waited, 100) << "handled " << shown - waited << " ms late";
}

} // namespace
