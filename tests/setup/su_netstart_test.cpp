// "Start a Network Game", "Level Warp" and their option windows: the response file the game
// gets, the warp and skill choices as the IWAD and class change, and the windows as shown.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/build_config.h"
#include "setup/su_gameoptions.h"
#include "setup/su_netplayer.h"
#include "setup/su_netstart.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/setup/su_net_fixture.h"
#include "tests/support/screen_harness.h"

namespace {

using ost_test::DOOM;
using ost_test::HERETIC;
using ost_test::HEXEN;
using ost_test::STRIFE;
using StartWindows = ost_test::NetWindows;

// The response file through the real launcher: every case runs the window's Start.
struct LinesCase {
    // Doubles as the test name through the generator at the end of the suite, so it must be unique
    // and made of letters, digits or underscores.
    const char* label;
    int game;
    // The IWAD files handed to UseGame. The list is empty in the Hexen case, which still expects a
    // launch with "-iwad hexen.wad".
    std::vector<const char*> iwads;
    // Passed both to the window and to the launch, so the two agree on whether this is a server.
    bool server;
    // A plain function pointer, so a lambda given here must not capture anything. It edits the
    // global options in place.
    void (*choose)(SuGameOptions& options);
    // The expected lines in order, without the closing "-nomusic", which the test appends for all
    // cases.
    std::vector<std::string> lines;
};

// GoogleTest finds this overload by the argument's type and prints the label for a case, in place
// of a dump of the struct's bytes.
void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.label;
}

class ResponseLines : public StartWindows, public ::testing::WithParamInterface<LinesCase> {};

// Each case goes the same way: reset the state, open the window, change the options, launch, and
// compare the complete list of lines. An extra, missing or reordered line fails as much as a wrong
// one.
TEST_P(ResponseLines, InTheGamesOrderThenTheProgramsOwnArguments) {
    const LinesCase& c = GetParam();
    // The reset comes first because the options are global and would otherwise carry over from the
    // case before. "-nomusic" stands for an argument given to the setup program itself, which has
    // to reach the game after the generated lines.
    ost_test::ResetSetupState({Program(), "-nomusic"});
    UseGame(c.game, c.iwads);
    // Opening the window comes before the choices, so nothing it sets up on opening can overwrite
    // them. It also settles the IWAD, which the cases do not choose themselves.
    SU_GameSetupWindow("Start", c.server);
    c.choose(su_game_options);
    std::vector<std::string> expected = c.lines;
    expected.push_back("-nomusic");
    EXPECT_EQ(LaunchedLines(c.game, [&] { SU_LaunchConfiguredGame(c.server); }), expected);
}

// For cases that launch with the options just as the reset and the opened window left them.
void Defaults(SuGameOptions&) {}

// The cases fix how options map to lines. A game_type of 1 gives "-deathmatch" and 2 gives
// "-altdeath", while Strife uses its own strife_game_type, where 1 already means "-altdeath" and
// the default adds no line. "-server" and "-port" follow the warp, and appear just in the cases
// that launch a server.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseLines,
    ::testing::Values(
        LinesCase{"DoomTwoServerDefaults",
                  DOOM,
                  {"doom2.wad"},
                  true,
                  Defaults,
                  {"-iwad doom2.wad", "-skill 3", "-warp 1", "-server", "-port 2342"}},
        LinesCase{"DoomWarpEpisodeTwoMapThree",
                  DOOM,
                  {"doom.wad"},
                  false,
                  [](SuGameOptions& o) {
                      // doom.wad has episodes, so the warp takes two numbers: episode 2 and map 3
                      // become "-warp 2 3". With doom2.wad the same line carries the map alone, as
                      // in "-warp 1".
                      o.warp_episode = 2;
                      o.warp_map = 3;
                  },
                  {"-iwad doom.wad", "-skill 3", "-warp 2 3"}},
        LinesCase{"HexenClassRightAfterTheSkill",
                  HEXEN,
                  {"hexen.wad"},
                  false,
                  [](SuGameOptions& o) {
                      // The class goes out as stored, 2 as "-class 2", but the skill is stored
                      // from zero and written from one, so 4 becomes "-skill 5". The class line
                      // has to come directly after the skill and before the monster switches.
                      o.character_class = 2;
                      o.skill = 4;
                      // All three switches are set together to pin their order. Each gives a line
                      // of its own, and they stand before "-warp" whatever the order of assignment
                      // here.
                      o.no_monsters = 1;
                      o.fast_monsters = 1;
                      o.respawn_monsters = 1;
                  },
                  {"-iwad hexen.wad", "-skill 5", "-class 2", "-nomonsters", "-fast", "-respawn",
                   "-warp 1"}},
        LinesCase{"HexenFighterWithoutAnyIwadFound",
                  HEXEN,
                  {},
                  false,
                  Defaults,
                  {"-iwad hexen.wad", "-skill 3", "-class 0", "-warp 1"}},
        LinesCase{
            "StrifeItemsRespawn",
            STRIFE,
            {"strife1.wad"},
            true,
            [](SuGameOptions& o) { o.strife_game_type = 1; },
            {"-iwad strife1.wad", "-skill 3", "-warp 1", "-server", "-port 2342", "-altdeath"}},
        LinesCase{"StrifeNormalDeathmatch",
                  STRIFE,
                  {"strife1.wad"},
                  true,
                  Defaults,
                  {"-iwad strife1.wad", "-skill 3", "-warp 1", "-server", "-port 2342"}},
        LinesCase{
            "DoomDeathmatch",
            DOOM,
            {"doom2.wad"},
            true,
            [](SuGameOptions& o) { o.game_type = 1; },
            {"-iwad doom2.wad", "-skill 3", "-warp 1", "-server", "-port 2342", "-deathmatch"}},
        LinesCase{"DoomDeathmatchTwo",
                  DOOM,
                  {"doom2.wad"},
                  true,
                  [](SuGameOptions& o) { o.game_type = 2; },
                  {"-iwad doom2.wad", "-skill 3", "-warp 1", "-server", "-port 2342", "-altdeath"}},
        LinesCase{"MergeWadsInSlotsTwoFiveAndNine",
                  DOOM,
                  {"doom2.wad"},
                  false,
                  [](SuGameOptions& o) {
                      // The slots count from zero, so indexes 1, 4 and 8 are the second, fifth and
                      // ninth. The empty ones between them leave no line, one "-merge" covers all
                      // three files, and each path is quoted so that the space in "a b.wad" does
                      // not split it. The extension makes no difference to where a file goes.
                      o.merge_wads[1] = "/wads/a b.wad";
                      o.merge_wads[4] = "c.lmp";
                      o.merge_wads[8] = "/wads/d.deh";
                  },
                  {"-iwad doom2.wad", "-skill 3", "-warp 1", "-merge", "\"/wads/a b.wad\"",
                   "\"c.lmp\"", "\"/wads/d.deh\""}},
        LinesCase{"TimeLimitTwentyAndAnotherPort",
                  DOOM,
                  {"doom2.wad"},
                  true,
                  [](SuGameOptions& o) {
                      // A limit of 20 adds "-timer 20" after the port. The default limit of 0 adds
                      // nothing, which is why the other server cases have no such line. The port
                      // line is written in either case, with 2400 here in place of 2342.
                      o.time_limit = 20;
                      o.udp_port = 2400;
                  },
                  {"-iwad doom2.wad", "-skill 3", "-warp 1", "-server", "-port 2400", "-timer 20"}},
        LinesCase{
            "UnregisteredServerIsPrivate",
            DOOM,
            {"doom2.wad"},
            true,
            [](SuGameOptions& o) { o.private_server = 1; },
            {"-iwad doom2.wad", "-skill 3", "-warp 1", "-server", "-port 2342", "-privateserver"}},
        LinesCase{
            "ExtraParametersFirstAsTyped",
            DOOM,
            {"doom2.wad"},
            false,
            [](SuGameOptions& o) {
                // Extra parameters come before "-iwad", and the unused slots 1 and 2 leave no gap.
                // The second one has two spaces and its own quotes, to show that the text is
                // passed on without being trimmed, split or quoted again.
                o.extra_args[0] = "-nosound";
                o.extra_args[3] = "-file  \"my maps.wad\"";
            },
            {"-nosound", "-file  \"my maps.wad\"", "-iwad doom2.wad", "-skill 3", "-warp 1"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The warp level follows the IWAD: a map-style game picked in "Select level", then an
// episode-style one chosen in the "Game" list.
TEST_F(StartWindows, EpisodeGameResetsTheWarpToItsFirstLevel) {
    // Two IWADs are needed here, as a single one is shown as a plain label with no list to choose
    // from. The test starts on Doom II, the first of the two.
    UseGame(DOOM, {"doom2.wad", "doom.wad"});
    SU_ServerSetupWindow(nullptr, nullptr);
    // The warp button is found by the level it shows, so this text must match the current level
    // and not a fixed caption.
    ClickOn("MAP01");
    ASSERT_EQ(TS_TopWindow()->title, "Select level");
    ClickOn("MAP07");
    EXPECT_EQ(su_game_options.warp_map, 7);
    // The space after the level belongs to the search: it makes the level end there, so a longer
    // text starting the same way does not match.
    EXPECT_TRUE(OnScreen("Level warp  MAP07 ")) << Frame();

    // The picked level has the focus when the window opens again.
    ClickOn("MAP07");
    // The levels run down in columns of ten, so one step right from the focused MAP07 lands on
    // MAP17. A focus on MAP01 would give 11 here instead of 17.
    Type({SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN});
    EXPECT_EQ(su_game_options.warp_map, 17);

    // The focus is back on the warp button. Two steps up pass the skill and reach the game, Enter
    // opens its list, Down moves from Doom II to Doom, and the last Enter picks it.
    Type({SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN, SDL_SCANCODE_DOWN,
          SDL_SCANCODE_RETURN});
    EXPECT_EQ(su_game_options.iwad_name, "doom.wad");
    // Style 0 is the one shown as E1M1. The old map number 17 means nothing in that style, so both
    // episode and map must go back to 1 and the button must be redrawn to match.
    EXPECT_EQ(su_game_options.warp_style, 0);
    EXPECT_EQ(su_game_options.warp_episode, 1);
    EXPECT_EQ(su_game_options.warp_map, 1);
    EXPECT_TRUE(OnScreen("Game        Doom ")) << Frame();
    EXPECT_TRUE(OnScreen("Level warp  E1M1 ")) << Frame();
}

// A level picked for one IWAD stays when the IWAD chosen next has it, and gives way to the new
// IWAD's first level when it has not, so the game is never sent to a level it lacks.
struct KeptLevelCase {
    const char* label;
    // The level button clicked while doom.wad is chosen, so it has to be one of that IWAD's
    // levels.
    const char* picked;
    // The name as it stands in the "Game" list, such as "Chex Quest", not the file name.
    const char* next_iwad;
    // The level the window should show after the switch: the picked one if it was kept, otherwise
    // E1M1.
    const char* warp;
    // The same level as the launch has to write it, so E1M5 pairs with "-warp 1 5".
    const char* warp_line;
};

void PrintTo(const KeptLevelCase& c, std::ostream* out) {
    *out << c.label;
}

class WarpAcrossIwads : public StartWindows, public ::testing::WithParamInterface<KeptLevelCase> {};

// The result is checked twice, on screen and in the launched lines, since a button with the right
// text could still hide an old episode or map in the options.
TEST_P(WarpAcrossIwads, KeepsOnlyALevelTheNewIwadHas) {
    const KeptLevelCase& c = GetParam();
    // The three IWADs differ in size: doom.wad has four episodes of nine maps, doom1.wad just the
    // first episode, and chex.wad its first five maps.
    UseGame(DOOM, {"doom.wad", "doom1.wad", "chex.wad"});
    SU_WarpSetupWindow(nullptr, nullptr);
    // Confirms the starting IWAD. If another were selected, the picked level might not be offered
    // and the later failures would mislead.
    ASSERT_TRUE(OnScreen("Game        Doom ")) << Frame();
    ClickOn("E1M1");
    ASSERT_EQ(TS_TopWindow()->title, "Select level");
    ClickOn(c.picked);
    ASSERT_TRUE(OnScreen(std::string("Level warp  ") + c.picked)) << Frame();

    // The trailing space picks out the current value in the "Game" row. This click opens the list,
    // and the next one chooses from it, so "Doom Shareware" cannot be hit too early.
    ClickOn("Doom ");
    ClickOn(c.next_iwad);
    ASSERT_TRUE(OnScreen(std::string("Game        ") + c.next_iwad)) << Frame();
    EXPECT_TRUE(OnScreen(std::string("Level warp  ") + c.warp + " ")) << Frame();
    // The launch runs without a server, as from the warp window. One line is searched for and the
    // rest is left to the response line cases; on failure the whole list is printed.
    const std::vector<std::string> lines =
        LaunchedLines(DOOM, [] { SU_LaunchConfiguredGame(false); });
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.warp_line), lines.end())
        << testing::PrintToString(lines);
}

// The cases separate a missing episode from a missing map. E3M7 has no episode in Chex Quest; E1M9
// has the episode but lies past its fifth map. Both go to E1M1, so the map is not cut down to the
// nearest one, E1M5. The two kept levels show that the switch does not simply reset each time.
INSTANTIATE_TEST_SUITE_P(
    Levels, WarpAcrossIwads,
    ::testing::Values(
        KeptLevelCase{"EpisodeChexQuestLacks", "E3M7", "Chex Quest", "E1M1", "-warp 1 1"},
        KeptLevelCase{"MapChexQuestLacks", "E1M9", "Chex Quest", "E1M1", "-warp 1 1"},
        KeptLevelCase{"LevelChexQuestHas", "E1M5", "Chex Quest", "E1M5", "-warp 1 5"},
        KeptLevelCase{"EpisodeTheSharewareLacks", "E4M2", "Doom Shareware", "E1M1", "-warp 1 1"},
        KeptLevelCase{"LevelTheSharewareHas", "E1M8", "Doom Shareware", "E1M8", "-warp 1 8"}),
    [](const auto& info) { return std::string(info.param.label); });

// Hexen names its skills by class, so a new class must relabel the skill button and its list
// without the window being opened again.
TEST_F(StartWindows, ChoosingTheClericRenamesTheSkillsAtOnce) {
    UseGame(HEXEN, {"hexen.wad"});
    SU_WarpSetupWindow(nullptr, nullptr);
    // The fighter is the default class and the third skill the default level, which gives
    // "Warrior". The same third place reads "Priest" for the cleric.
    EXPECT_TRUE(OnScreen("Skill           Warrior ")) << Frame();
    // The one IWAD is a label, so the class list has the focus.
    Type({SDL_SCANCODE_RETURN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    // Down moved one entry from the fighter, class 0, to class 1. The chosen skill keeps its
    // position and just its name changes.
    EXPECT_EQ(su_game_options.character_class, 1);
    EXPECT_TRUE(OnScreen("Skill           Priest ")) << Frame();
    // The focus is still on the class, so one step down reaches the skill, and Enter opens its
    // list.
    Type({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    // One copy of the frame is taken while the list is open, so all five names are looked for in
    // the same picture and it can be printed on failure.
    const std::string popup = Frame();
    for (const char* name : {"Altar boy", "Acolyte", "Priest", "Cardinal", "Pope"}) {
        EXPECT_NE(popup.find(name), std::string::npos) << name << "\n" << popup;
    }
}

// Closing the start window from code (a launch, a test) takes its level window with it, as
// that one points at the warp button.
TEST_F(StartWindows, LevelWindowGoesWithItsStartWindow) {
    // One IWAD is enough here, as the level window is opened by clicking the warp button and no
    // game has to be chosen.
    UseGame(DOOM, {"doom2.wad"});
    // The returned pointer is kept because the level window will be on top when this one is to be
    // closed.
    TsWindow* start = SU_GameSetupWindow("Level Warp", false);
    ClickOn("MAP01");
    // Both windows must be open at this point, or the zero at the end would prove nothing.
    ASSERT_EQ(TS_WindowCount(), 2);
    // Closes the lower window directly. Pressing Escape would go to the level window on top and
    // miss the case being tested.
    TS_DismissWindow(start);
    EXPECT_EQ(TS_WindowCount(), 0);
}

struct LevelCase {
    const char* label;
    int game;
    const char* iwad;
    // How many levels the window must offer in total, over all rows.
    std::size_t count;
    // The top row, read across the columns. Its first entry is also the text of the warp button,
    // which the test clicks to open the level window.
    std::vector<std::string> first_row;
    // The bottom row, which is shorter than the top one when the last column is not full: Doom II
    // ends with MAP10, MAP20 and MAP30, with nothing under MAP32.
    std::vector<std::string> last_row;
};

void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.label;
}

class SelectLevel : public StartWindows, public ::testing::WithParamInterface<LevelCase> {};

// The two outer rows fix the layout, and the two counts catch a level missing from or repeated in
// the rows between them.
TEST_P(SelectLevel, OffersExactlyTheLevelsOfTheIwad) {
    const LevelCase& c = GetParam();
    UseGame(c.game, {c.iwad});
    SU_WarpSetupWindow(nullptr, nullptr);
    // A fresh window shows the first level of its IWAD, so the button can be found by the first
    // entry of the first row.
    ClickOn(c.first_row[0].c_str());
    ASSERT_EQ(TS_TopWindow()->title, "Select level");
    const std::vector<std::vector<std::string>> rows = ContentWords();
    // Has to stop the test here, since front and back of an empty vector are undefined.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), c.first_row);
    EXPECT_EQ(rows.back(), c.last_row);
    // The set drops repeats while the counter keeps them. If one of 36 levels were missing and
    // another shown twice, the counter would still say 36 but the set 35.
    std::set<std::string> levels;
    std::size_t count = 0;
    for (const std::vector<std::string>& row : rows) {
        levels.insert(row.begin(), row.end());
        count += row.size();
    }
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(levels.size(), c.count) << "a level offered twice";
}

// Map-style games fill columns of ten and episode games use a column for each episode. Heretic has
// five episodes of nine and a sixth of three, 5 * 9 + 3 = 48, so its last row stops at E5M9.
// Strife's 34 levels leave four in the last column. With one episode, as in Doom Shareware, each
// row holds a single level.
INSTANTIATE_TEST_SUITE_P(
    Iwads, SelectLevel,
    ::testing::Values(LevelCase{"DoomTwo",
                                DOOM,
                                "doom2.wad",
                                32,
                                {"MAP01", "MAP11", "MAP21", "MAP31"},
                                {"MAP10", "MAP20", "MAP30"}},
                      LevelCase{"UltimateDoom",
                                DOOM,
                                "doom.wad",
                                36,
                                {"E1M1", "E2M1", "E3M1", "E4M1"},
                                {"E1M9", "E2M9", "E3M9", "E4M9"}},
                      LevelCase{"DoomShareware", DOOM, "doom1.wad", 9, {"E1M1"}, {"E1M9"}},
                      LevelCase{"HereticWithItsExtraEpisodes",
                                HERETIC,
                                "heretic.wad",
                                48,
                                {"E1M1", "E2M1", "E3M1", "E4M1", "E5M1", "E6M1"},
                                {"E1M9", "E2M9", "E3M9", "E4M9", "E5M9"}},
                      LevelCase{"Hexen",
                                HEXEN,
                                "hexen.wad",
                                60,
                                {"MAP01", "MAP11", "MAP21", "MAP31", "MAP41", "MAP51"},
                                {"MAP10", "MAP20", "MAP30", "MAP40", "MAP50", "MAP60"}},
                      LevelCase{"Strife",
                                STRIFE,
                                "strife1.wad",
                                34,
                                {"MAP01", "MAP11", "MAP21", "MAP31"},
                                {"MAP10", "MAP20", "MAP30"}},
                      LevelCase{"ChexQuestInOneColumn", DOOM, "chex.wad", 5, {"E1M1"}, {"E1M5"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Goes through the main menu and the keyboard as a player would, then reads the values back from
// the saved files. The first and last boxes are edited because they end up in different files.
TEST_F(StartWindows, NameAndLastMacroEditedLandInTheirFiles) {
    UseGame(DOOM, {"doom2.wad"});
    SU_OpenMainMenu();
    ClickOn("Multiplayer Configuration");
    ASSERT_EQ(TS_TopWindow()->title, "Multiplayer Configuration");
    // Backspace empties the idle box, Enter starts editing it.
    Type({SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_RETURN});
    // Typed text arrives separately from key presses, so it is pushed between the Enter that
    // starts editing and the Enter that accepts the result.
    ost_test::PushTypedText("Corvus");
    Type({SDL_SCANCODE_RETURN});
    // The macros are the rows directly below the name, so as many steps down as there are macros
    // end on the last one, "#10".
    for (int row = 1; row <= SU_NUM_CHAT_MACROS; ++row) {
        Type({SDL_SCANCODE_DOWN});
    }
    // The stock text "No" has to be removed first, or the new text would not stand alone in the
    // box.
    Type({SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_RETURN});
    ost_test::PushTypedText("Hold on");
    // Enter accepts the text before Escape is pressed; Escape while still editing would not be the
    // same step as closing the window.
    Type({SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE});
    CFG_SaveAll();
    // The name belongs to the program's own file, while the macros below are looked up in
    // default.cfg. The quotes are part of the saved value.
    EXPECT_EQ(Saved(ConfigFile("ostrelind-doom.cfg"), "player_name"), "\"Corvus\"");
    // The row marked "#10" is macro 0, as the digit keys run from 1 to 9 and then 0. The untouched
    // macro 9 on the row above shows that the edit did not land one row off.
    EXPECT_EQ(Saved(ConfigFile("default.cfg"), "chatmacro0"), "\"Hold on\"");
    EXPECT_EQ(Saved(ConfigFile("default.cfg"), "chatmacro9"), "\"Yes\"");
}

} // namespace

namespace {

// One window for one game: how to open it, what to click next, the complete text expected on
// screen and the help page that belongs to it.
struct FrameCase {
    const char* label;
    int game;
    const char* iwad;
    // Takes no arguments, so the window functions, which take two, are reached through the small
    // Open functions below.
    void (*open)();
    // Clicked after opening, or null.
    const char* click;
    // The whole window with its borders. Any change to a label, a width or a default shows up as a
    // difference here.
    const char* frame;
    // The help page, or empty for none.
    const char* help;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.label;
}

class WindowText : public StartWindows, public ::testing::WithParamInterface<FrameCase> {};

// Compares complete frames and not single labels, so alignment, borders and the key hints at the
// bottom are checked too.
TEST_P(WindowText, IsTheWholeFrame) {
    const FrameCase& c = GetParam();
    UseGame(c.game, {c.iwad});
    // Without a fixed name an invented one could appear in the player window and the frame would
    // differ from run to run. It is set before opening so that the box is drawn with it.
    su_netplayer.player_name = "Grumpy Imp";
    c.open();
    // The click is for a window that opens from another one. Both checks below then apply to the
    // new window, as it is on top.
    if (c.click != nullptr) {
        ClickOn(c.click);
    }
    // The frame is added to the message so that a failure also shows it as drawn, ready to be
    // compared by eye.
    EXPECT_EQ(Frame(), c.frame) << Frame();
    // An empty page expects an empty address, not the bare site, so a window without help must not
    // offer a link at all.
    const std::string help = *c.help != '\0' ? std::string(OST_HELP_SITE) + c.help : "";
    EXPECT_EQ(TS_WindowHelpAddress(TS_TopWindow()), help);
}

// Shared by the Doom and Hexen cases, as the window does not depend on the game. The macros start
// at index 1 and wrap round, so "#10" shows macro 0, "No". The name is the one the test sets.
constexpr const char* kPlayerWindow = "┌───────────────────────────────────────────────┐\n"
                                      "│           Multiplayer Configuration           │\n"
                                      "├───────────────────────────────────────────────┤\n"
                                      "│                                               │\n"
                                      "│ Player name:  Grumpy Imp                      │\n"
                                      "│                                               │\n"
                                      "├─ Chat macros ─────────────────────────────────┤\n"
                                      "│ #1  I'm ready to kick butt!                   │\n"
                                      "│ #2  I'm OK.                                   │\n"
                                      "│ #3  I'm not looking too good!                 │\n"
                                      "│ #4  Help!                                     │\n"
                                      "│ #5  You suck!                                 │\n"
                                      "│ #6  Next time, scumbag...                     │\n"
                                      "│ #7  Come here!                                │\n"
                                      "│ #8  I'll take care of it.                     │\n"
                                      "│ #9  Yes                                       │\n"
                                      "│ #10 No                                        │\n"
                                      "├───────────────────────────────────────────────┤\n"
                                      "│ ESC=Close                        ENTER=Select │\n"
                                      "└───────────────────────────────────────────────┘";

// The defaults seen here agree with the response lines: the third skill is "-skill 3", MAP01 is
// "-warp 1" and the port is 2342. Co-operative play and a limit of 0 add no line. The marked
// "Register with master server" is the opposite of the private_server option.
constexpr const char* kDoomServer = "┌───────────────────────────────────┐\n"
                                    "│      Start multiplayer game       │\n"
                                    "├───────────────────────────────────┤\n"
                                    "│ Game        Doom II               │\n"
                                    "│ Skill       Hurt me plenty.       │\n"
                                    "│ Level warp  MAP01                 │\n"
                                    "│ Game type   Co-operative          │\n"
                                    "│ Time limit  0  minutes            │\n"
                                    "├─ Monster options ─────────────────┤\n"
                                    "│ (•) Monsters enabled              │\n"
                                    "│ ( ) Fast monsters                 │\n"
                                    "│ ( ) Respawning monsters           │\n"
                                    "├─ Advanced ────────────────────────┤\n"
                                    "│ UDP port    2342                  │\n"
                                    "│ (•) Register with master server   │\n"
                                    "│ Add extra parameters...           │\n"
                                    "├───────────────────────────────────┤\n"
                                    "│ ESC=Close  W=Add WADs   F10=Start │\n"
                                    "└───────────────────────────────────┘";

// The same game without a server: no game type, no time limit and no advanced section, so the
// button for extra parameters closes the monster options instead.
constexpr const char* kDoomWarp = "┌───────────────────────────────────┐\n"
                                  "│            Level Warp             │\n"
                                  "├───────────────────────────────────┤\n"
                                  "│ Game        Doom II               │\n"
                                  "│ Skill       Hurt me plenty.       │\n"
                                  "│ Level warp  MAP01                 │\n"
                                  "├─ Monster options ─────────────────┤\n"
                                  "│ (•) Monsters enabled              │\n"
                                  "│ ( ) Fast monsters                 │\n"
                                  "│ ( ) Respawning monsters           │\n"
                                  "│ Add extra parameters...           │\n"
                                  "├───────────────────────────────────┤\n"
                                  "│ ESC=Close  W=Add WADs   F10=Start │\n"
                                  "└───────────────────────────────────┘";

// Ten parameter boxes, all blank because the test sets none. Nothing in the window names the game,
// so both games share it.
constexpr const char* kExtraWindow =
    "┌─────────────────────────────────────────────────────────────────────────┐\n"
    "│                      Extra command line parameters                      │\n"
    "├─────────────────────────────────────────────────────────────────────────┤\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "│                                                                         │\n"
    "├─────────────────────────────────────────────────────────────────────────┤\n"
    "│ ESC=Close                                                  ENTER=Select │\n"
    "└─────────────────────────────────────────────────────────────────────────┘";

// Ten file slots, each with its mark even while empty. The width stays the same without any path
// in it, and both games share this frame as well.
constexpr const char* kMergeWindow =
    "┌──────────────────────────────────────────────────────────────┐\n"
    "│                           Add WADs                           │\n"
    "├──────────────────────────────────────────────────────────────┤\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "│ ≡                                                            │\n"
    "├──────────────────────────────────────────────────────────────┤\n"
    "│ ESC=Close                                       ENTER=Select │\n"
    "└──────────────────────────────────────────────────────────────┘";

// Reads down each column: ten levels in the first three and two in the fourth, 3 * 10 + 2 = 32.
// The rows below MAP32 are padded with blanks so that the right border stays straight.
constexpr const char* kDoomTwoLevels = "┌──────────────────────────────┐\n"
                                       "│         Select level         │\n"
                                       "├──────────────────────────────┤\n"
                                       "│  MAP01  MAP11  MAP21  MAP31  │\n"
                                       "│  MAP02  MAP12  MAP22  MAP32  │\n"
                                       "│  MAP03  MAP13  MAP23         │\n"
                                       "│  MAP04  MAP14  MAP24         │\n"
                                       "│  MAP05  MAP15  MAP25         │\n"
                                       "│  MAP06  MAP16  MAP26         │\n"
                                       "│  MAP07  MAP17  MAP27         │\n"
                                       "│  MAP08  MAP18  MAP28         │\n"
                                       "│  MAP09  MAP19  MAP29         │\n"
                                       "│  MAP10  MAP20  MAP30         │\n"
                                       "├──────────────────────────────┤\n"
                                       "│ ESC=Close       ENTER=Select │\n"
                                       "└──────────────────────────────┘";

// Hexen adds the class row above the skill, whose name follows the class: "Warrior" is the
// fighter's third skill. Doom's frame has no such row, so the two games need separate frames.
constexpr const char* kHexenServer = "┌──────────────────────────────────┐\n"
                                     "│      Start multiplayer game      │\n"
                                     "├──────────────────────────────────┤\n"
                                     "│ Game                Hexen        │\n"
                                     "│ Character class     Fighter      │\n"
                                     "│ Skill               Warrior      │\n"
                                     "│ Level warp          MAP01        │\n"
                                     "│ Game type           Co-operative │\n"
                                     "│ Time limit          0  minutes   │\n"
                                     "├─ Monster options ────────────────┤\n"
                                     "│ (•) Monsters enabled             │\n"
                                     "│ ( ) Fast monsters                │\n"
                                     "│ ( ) Respawning monsters          │\n"
                                     "├─ Advanced ───────────────────────┤\n"
                                     "│ UDP port            2342         │\n"
                                     "│ (•) Register with master server  │\n"
                                     "│ Add extra parameters...          │\n"
                                     "├──────────────────────────────────┤\n"
                                     "│ ESC=Close  W=Add WADs  F10=Start │\n"
                                     "└──────────────────────────────────┘";

// The values start four columns further left than in Hexen's server window, so this frame cannot
// be made from that one by deleting rows.
constexpr const char* kHexenWarp = "┌──────────────────────────────────┐\n"
                                   "│            Level Warp            │\n"
                                   "├──────────────────────────────────┤\n"
                                   "│ Game            Hexen            │\n"
                                   "│ Character class Fighter          │\n"
                                   "│ Skill           Warrior          │\n"
                                   "│ Level warp      MAP01            │\n"
                                   "├─ Monster options ─────────       │\n"
                                   "│ (•) Monsters enabled             │\n"
                                   "│ ( ) Fast monsters                │\n"
                                   "│ ( ) Respawning monsters          │\n"
                                   "│ Add extra parameters...          │\n"
                                   "├──────────────────────────────────┤\n"
                                   "│ ESC=Close  W=Add WADs  F10=Start │\n"
                                   "└──────────────────────────────────┘";

// Sixty levels fill six columns of ten exactly, so unlike Doom II no row ends in blanks and the
// last row is as long as the first.
constexpr const char* kHexenLevels = "┌────────────────────────────────────────────┐\n"
                                     "│                Select level                │\n"
                                     "├────────────────────────────────────────────┤\n"
                                     "│  MAP01  MAP11  MAP21  MAP31  MAP41  MAP51  │\n"
                                     "│  MAP02  MAP12  MAP22  MAP32  MAP42  MAP52  │\n"
                                     "│  MAP03  MAP13  MAP23  MAP33  MAP43  MAP53  │\n"
                                     "│  MAP04  MAP14  MAP24  MAP34  MAP44  MAP54  │\n"
                                     "│  MAP05  MAP15  MAP25  MAP35  MAP45  MAP55  │\n"
                                     "│  MAP06  MAP16  MAP26  MAP36  MAP46  MAP56  │\n"
                                     "│  MAP07  MAP17  MAP27  MAP37  MAP47  MAP57  │\n"
                                     "│  MAP08  MAP18  MAP28  MAP38  MAP48  MAP58  │\n"
                                     "│  MAP09  MAP19  MAP29  MAP39  MAP49  MAP59  │\n"
                                     "│  MAP10  MAP20  MAP30  MAP40  MAP50  MAP60  │\n"
                                     "├────────────────────────────────────────────┤\n"
                                     "│ ESC=Close                     ENTER=Select │\n"
                                     "└────────────────────────────────────────────┘";

// These wrappers pass null for both arguments of the window functions, which the cases here do not
// need, and so fit the pointer in FrameCase.
void OpenPlayer() {
    SU_NetPlayerWindow(nullptr, nullptr);
}
void OpenServer() {
    SU_ServerSetupWindow(nullptr, nullptr);
}
// Also serves the level cases, which open this window first and then click its warp button.
void OpenWarp() {
    SU_WarpSetupWindow(nullptr, nullptr);
}
void OpenExtra() {
    SU_ExtraArgsWindow(nullptr, nullptr);
}
void OpenMerge() {
    SU_MergeWadsWindow(nullptr, nullptr);
}

// The same six windows are checked for each game. Player, server and warp have a help page; extra
// parameters, added WADs and levels have none. The level cases click "MAP01", which is the warp
// button's text while the first level is chosen, and so end on the level window and its frame.
INSTANTIATE_TEST_SUITE_P(
    DoomAndHexen, WindowText,
    ::testing::Values(
        FrameCase{"DoomPlayer", DOOM, "doom2.wad", OpenPlayer, nullptr, kPlayerWindow,
                  "setup-multi-config"},
        FrameCase{"DoomServer", DOOM, "doom2.wad", OpenServer, nullptr, kDoomServer,
                  "setup-multi-start"},
        FrameCase{"DoomWarp", DOOM, "doom2.wad", OpenWarp, nullptr, kDoomWarp, "setup-level-warp"},
        FrameCase{"DoomExtra", DOOM, "doom2.wad", OpenExtra, nullptr, kExtraWindow, ""},
        FrameCase{"DoomMerge", DOOM, "doom2.wad", OpenMerge, nullptr, kMergeWindow, ""},
        FrameCase{"DoomLevels", DOOM, "doom2.wad", OpenWarp, "MAP01", kDoomTwoLevels, ""},
        FrameCase{"HexenPlayer", HEXEN, "hexen.wad", OpenPlayer, nullptr, kPlayerWindow,
                  "setup-multi-config"},
        FrameCase{"HexenServer", HEXEN, "hexen.wad", OpenServer, nullptr, kHexenServer,
                  "setup-multi-start"},
        FrameCase{"HexenWarp", HEXEN, "hexen.wad", OpenWarp, nullptr, kHexenWarp,
                  "setup-level-warp"},
        FrameCase{"HexenExtra", HEXEN, "hexen.wad", OpenExtra, nullptr, kExtraWindow, ""},
        FrameCase{"HexenMerge", HEXEN, "hexen.wad", OpenMerge, nullptr, kMergeWindow, ""},
        FrameCase{"HexenLevels", HEXEN, "hexen.wad", OpenWarp, "MAP01", kHexenLevels, ""}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
