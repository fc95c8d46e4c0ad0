// "Join a Network Game": the game's command line, the window as the player sees it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/build_config.h"
#include "setup/su_gameoptions.h"
#include "setup/su_netjoin.h"
#include "tests/setup/su_fixture.h"
#include "tests/setup/su_net_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

using ost_test::DOOM;
using ost_test::HEXEN;

class JoinWindow : public ost_test::NetWindows {};

// One launch: the game and its IWAD, the choices made, and the lines the game should receive,
// without the program's own arguments, which the test adds.
struct JoinCase {
    const char* label;
    int game;
    const char* iwad;
    // A plain function pointer, so the lambdas in the cases cannot capture anything.
    void (*choose)(SuGameOptions& options);
    std::vector<std::string> lines;
};

void PrintTo(const JoinCase& c, std::ostream* out) {
    *out << c.label;
}

class JoinLines : public JoinWindow, public ::testing::WithParamInterface<JoinCase> {};

// Lines are compared in order: the address, the class for Hexen, the extra parameters, the IWAD,
// the merged WADs and last the arguments the setup program was itself started with.
TEST_P(JoinLines, InTheGamesOrderThenTheProgramsOwnArguments) {
    const JoinCase& c = GetParam();
    // "-nomusic" stands for an argument given to the setup program; it has to come through to the
    // game after all the others.
    ost_test::ResetSetupState({Program(), "-nomusic"});
    UseGame(c.game, {c.iwad});
    SU_JoinSetupWindow(nullptr, nullptr);
    // Done once the window is open, so that opening it cannot overwrite these choices. No case
    // names an IWAD here, yet each expects an -iwad line: it comes from the file UseGame wrote.
    c.choose(su_game_options);
    std::vector<std::string> expected = c.lines;
    expected.push_back("-nomusic");
    EXPECT_EQ(LaunchedLines(c.game, [] { SU_LaunchJoin(nullptr, nullptr); }), expected);
}

// Only the Hexen case expects a -class line. A path holding a blank is expected in quotes, so that
// it stays one argument in the response file.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinLines,
    ::testing::Values(JoinCase{"DoomTwoWithAnAddressOnly",
                               DOOM,
                               "doom2.wad",
                               [](SuGameOptions& o) { o.connect_address = "192.168.1.20"; },
                               {"-connect 192.168.1.20", "-iwad doom2.wad"}},
                      JoinCase{"HexenClassRightAfterConnect",
                               HEXEN,
                               "hexen.wad",
                               [](SuGameOptions& o) {
                                   // The port stays part of the address and is passed on as typed.
                                   o.connect_address = "games.example:2400";
                                   o.character_class = 1;
                                   o.extra_args[0] = "-nosound";
                               },
                               {"-connect games.example:2400", "-class 1", "-nosound",
                                "-iwad hexen.wad"}},
                      JoinCase{"ExtraParametersBeforeTheIwadMergeWadsAfter",
                               DOOM,
                               "doom2.wad",
                               [](SuGameOptions& o) {
                                   // Slots 4 and 6 are filled while the ones below them are not,
                                   // so unused slots must be skipped rather than written as blank
                                   // lines.
                                   o.connect_address = "10.0.0.7";
                                   o.extra_args[4] = "-record demo";
                                   o.merge_wads[6] = "/wads/my map.wad";
                               },
                               {"-connect 10.0.0.7", "-record demo", "-iwad doom2.wad", "-merge",
                                "\"/wads/my map.wad\""}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(JoinWindow, ConnectWithoutAnAddressAsksForOneAndStays) {
    // The IWAD is present, so a missing address is what holds the launch back.
    UseGame(DOOM, {"doom2.wad"});
    ost_test::StandInGame game("ostrelind-doom");
    SU_JoinSetupWindow(nullptr, nullptr);
    TsWindow* join = TS_TopWindow();
    Type({SDL_SCANCODE_F10});
    // The join window and the message over it; the launch has neither closed the window nor ended
    // the program.
    ASSERT_EQ(TS_WindowCount(), 2);
    EXPECT_FALSE(TS_TopWindow()->title.has_value());
    // The message is broken over two rows, so its halves are looked for separately.
    EXPECT_NE(Frame().find("Please enter a server address"), std::string::npos) << Frame();
    EXPECT_NE(Frame().find("to connect to."), std::string::npos);
    Type({SDL_SCANCODE_ESCAPE});
    // Closing the message returns to the same join window, ready for an address.
    EXPECT_EQ(TS_TopWindow(), join);
    EXPECT_FALSE(std::filesystem::exists(game.record)) << "the game ran";
}

// A game and the complete frame its join window should paint.
struct JoinFrameCase {
    const char* label;
    int game;
    const char* frame;
};

void PrintTo(const JoinFrameCase& c, std::ostream* out) {
    *out << c.label;
}

// A suite of its own, because a parameterised fixture carries one parameter type and JoinLines
// already uses JoinCase.
class JoinText : public JoinWindow, public ::testing::WithParamInterface<JoinFrameCase> {};

TEST_P(JoinText, IsTheWholeFrame) {
    const JoinFrameCase& c = GetParam();
    // The Doom and Doom II files are both there, and the Doom frame expects "Doom II" to be the
    // one chosen at the start.
    UseGame(c.game, {"doom2.wad", "doom.wad", "hexen.wad"});
    SU_JoinSetupWindow(nullptr, nullptr);
    EXPECT_EQ(Frame(), c.frame);
    EXPECT_EQ(TS_WindowHelpAddress(TS_TopWindow()),
              std::string(OST_HELP_SITE) + "setup-multi-join");
}

// The Hexen frame has one more row, the character class, and starts on Fighter; the rows below it
// are the same in both.
INSTANTIATE_TEST_SUITE_P(
    DoomAndHexen, JoinText,
    ::testing::Values(JoinFrameCase{"Doom", DOOM,
                                    "┌─────────────────────────────────────────────────────┐\n"
                                    "│                Join multiplayer game                │\n"
                                    "├─────────────────────────────────────────────────────┤\n"
                                    "│ Game                Doom II                         │\n"
                                    "├─ Server ────────────────────────────────────────────┤\n"
                                    "│ Connect to address:                                 │\n"
                                    "│ Find server on Internet...                          │\n"
                                    "│ Find server on local network...                     │\n"
                                    "│                                                     │\n"
                                    "│ Add extra parameters...                             │\n"
                                    "├─────────────────────────────────────────────────────┤\n"
                                    "│ ESC=Close          W=Add WADs           F10=Connect │\n"
                                    "└─────────────────────────────────────────────────────┘"},
                      JoinFrameCase{"Hexen", HEXEN,
                                    "┌─────────────────────────────────────────────────────┐\n"
                                    "│                Join multiplayer game                │\n"
                                    "├─────────────────────────────────────────────────────┤\n"
                                    "│ Game                Hexen                           │\n"
                                    "│ Character class     Fighter                         │\n"
                                    "├─ Server ────────────────────────────────────────────┤\n"
                                    "│ Connect to address:                                 │\n"
                                    "│ Find server on Internet...                          │\n"
                                    "│ Find server on local network...                     │\n"
                                    "│                                                     │\n"
                                    "│ Add extra parameters...                             │\n"
                                    "├─────────────────────────────────────────────────────┤\n"
                                    "│ ESC=Close          W=Add WADs           F10=Connect │\n"
                                    "└─────────────────────────────────────────────────────┘"}),
    [](const auto& info) { return std::string(info.param.label); });

// The address box has the focus: typing goes straight into it.
TEST_F(JoinWindow, AddressBoxHasTheFocus) {
    // No arrow key is pressed in this test, so the text can reach the address only if its box is
    // selected from the start.
    UseGame(DOOM, {"doom2.wad"});
    SU_JoinSetupWindow(nullptr, nullptr);
    // The first Enter begins editing the box and the second one stores the text.
    Type({SDL_SCANCODE_RETURN});
    ost_test::PushTypedText("10.1.2.3");
    Type({SDL_SCANCODE_RETURN});
    EXPECT_EQ(su_game_options.connect_address, "10.1.2.3");
}

} // namespace
