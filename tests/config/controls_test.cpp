/*
 * Checks which control settings each of the four games writes to its two configuration files, in
 * what order and with which defaults. A test registers a game's groups of controls as its start-up
 * does, loads with no files present, saves, and compares the written names or the whole text with
 * what is expected. The control variables are globals shared by the games, so the store is reset
 * and the controls are registered again before each game is written. Keys are numbers of the
 * program in memory but scan codes in the files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/controls.h"
#include "tests/config/config_fixture.h"

namespace {

using ost_test::CaptureOutput;
using ost_test::NamesIn;
using ost_test::ReadFile;
using ost_test::SetArgs;

enum class Game { DOOM, HERETIC, HEXEN, STRIFE };

// The control part of the start-up registration of each game, in its order, then the message
// keys with the defaults the multiplayer settings store.
void RegisterControls(Game game) {
    // These four groups are common to all games; the later ones add names for some. The calls must
    // come before loading and saving, which work on the variables bound here.
    CFG_RegisterCoreControls();
    CFG_RegisterWeaponControls();
    CFG_RegisterAutomapControls();
    CFG_RegisterMenuControls();
    // Hexen takes this group together with Heretic and then adds its own, while Strife has its
    // inventory keys in a separate group.
    if (game == Game::HERETIC || game == Game::HEXEN) {
        CFG_RegisterFlightInventoryControls();
    }
    if (game == Game::HEXEN) {
        CFG_RegisterHexenControls();
    }
    if (game == Game::STRIFE) {
        CFG_RegisterStrifeControls();
    }
    // One key for each player who can be addressed: four in Doom and Heretic, eight in Hexen.
    // Strife leaves the list empty and registers no message keys, so its extended names end at
    // key_demo_quit.
    std::vector<int> message_keys;
    if (game == Game::DOOM) {
        message_keys = {'g', 'i', 'b', 'r'};
    } else if (game == Game::HERETIC) {
        message_keys = {'g', 'y', 'r', 'b'};
    } else if (game == Game::HEXEN) {
        message_keys = {'b', 'r', 'y', 'g', 'j', 'w', 'h', 'p'};
    }
    if (!message_keys.empty()) {
        CFG_RegisterMessageControls(static_cast<int>(message_keys.size()));
        // The array is what the settings are bound to, so these letters are what a save without a
        // loaded file writes, converted to scan codes.
        std::copy(message_keys.begin(), message_keys.end(), key_multi_msgplayer);
    }
}

// Splits at any run of white space, so the blank that ends each piece below adds no empty word.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The names one game is expected to write, as blank-separated lists in file order. Order counts:
// swapping two names fails the test just as a missing one does.
struct GameFiles {
    Game game;
    const char* label;
    std::string vanilla_names;
    std::string extended_names;
};

// Pieces of the extended files' name lists that several games share, in file order.
const std::string kDoomStrifeExtendedStart =
    "autoload_path mouseb_strafeleft mouseb_straferight mouseb_turnleft mouseb_turnright "
    "mouseb_use mouseb_backward mouseb_prevweapon mouseb_nextweapon dclick_use joyb_strafeleft "
    "joyb_straferight joyb_menu_activate joyb_toggle_automap joyb_prevweapon joyb_nextweapon "
    "key_pause ";
// The counterpart for Heretic and Hexen, with the inventory and flight buttons in between. Every
// shared piece ends with a blank; without it the last name would run into the first of the next
// piece.
const std::string kRavenExtendedStart =
    "autoload_path mouseb_strafeleft mouseb_straferight mouseb_turnleft mouseb_turnright "
    "mouseb_use mouseb_backward mouseb_prevweapon mouseb_nextweapon mouseb_invleft "
    "mouseb_invright mouseb_useartifact dclick_use joyb_strafeleft joyb_straferight "
    "joyb_menu_activate joyb_toggle_automap joyb_prevweapon joyb_nextweapon joyb_useartifact "
    "joyb_invleft joyb_invright joyb_flyup joyb_flydown joyb_flycenter key_pause ";
const std::string kMenuMapWeaponNames =
    "key_menu_activate key_menu_up key_menu_down key_menu_left key_menu_right key_menu_back "
    "key_menu_forward key_menu_confirm key_menu_abort key_menu_help key_menu_save "
    "key_menu_load key_menu_volume key_menu_detail key_menu_qsave key_menu_endgame "
    "key_menu_messages key_menu_qload key_menu_quit key_menu_gamma key_spy key_menu_incscreen "
    "key_menu_decscreen key_menu_screenshot key_map_toggle key_map_north key_map_south "
    "key_map_east key_map_west key_map_zoomin key_map_zoomout key_map_maxzoom key_map_follow "
    "key_map_grid key_map_mark key_map_clearmark key_weapon1 key_weapon2 key_weapon3 "
    "key_weapon4 key_weapon5 key_weapon6 key_weapon7 key_weapon8 key_prevweapon key_nextweapon ";
// Hexen writes these too, ahead of its own artifacts, so both games' lists contain this piece.
const std::string kHereticArtifacts =
    "key_arti_quartz key_arti_urn key_arti_bomb key_arti_tome key_arti_ring "
    "key_arti_chaosdevice key_arti_shadowsphere key_arti_wings key_arti_torch key_arti_morph ";
const std::string kHexenArtifacts =
    "key_arti_all key_arti_health key_arti_poisonbag key_arti_blastradius key_arti_teleport "
    "key_arti_teleportother key_arti_egg key_arti_invulnerability ";
const std::string kMessagesToFour =
    "key_message_refresh key_demo_quit key_multi_msg key_multi_msgplayer1 key_multi_msgplayer2 "
    "key_multi_msgplayer3 key_multi_msgplayer4 ";

// Built from the strings above when the program starts. Objects of one source file are initialized
// in the order of their definitions, so the pieces must stay above this table. Capitals matter:
// Strife writes key_lookUp where Heretic and Hexen write key_lookup.
const GameFiles kGames[] = {
    {Game::DOOM, "Doom",
     "key_right key_left key_up key_down key_strafeleft key_straferight key_fire key_use "
     "key_strafe key_speed mouseb_fire mouseb_strafe mouseb_forward mouseb_speed joyb_fire "
     "joyb_strafe joyb_use joyb_speed",
     kDoomStrifeExtendedStart + kMenuMapWeaponNames + kMessagesToFour},
    {Game::HERETIC, "Heretic",
     "key_right key_left key_up key_down key_strafeleft key_straferight key_flyup key_flydown "
     "key_flycenter key_lookup key_lookdown key_lookcenter key_invleft key_invright "
     "key_useartifact key_fire key_use key_strafe key_speed mouseb_fire mouseb_strafe "
     "mouseb_forward mouseb_speed joyb_fire joyb_strafe joyb_use joyb_speed",
     kRavenExtendedStart + kMenuMapWeaponNames + kHereticArtifacts + kMessagesToFour},
    {Game::HEXEN, "Hexen",
     "key_right key_left key_up key_down key_strafeleft key_straferight key_jump key_flyup "
     "key_flydown key_flycenter key_lookup key_lookdown key_lookcenter key_invleft key_invright "
     "key_useartifact key_fire key_use key_strafe key_speed mouseb_fire mouseb_strafe "
     "mouseb_forward mouseb_speed mouseb_jump joyb_fire joyb_strafe joyb_use joyb_speed "
     "joyb_jump",
     kRavenExtendedStart + kMenuMapWeaponNames + kHereticArtifacts + kHexenArtifacts +
         kMessagesToFour +
         "key_multi_msgplayer5 key_multi_msgplayer6 key_multi_msgplayer7 key_multi_msgplayer8"},
    {Game::STRIFE, "Strife",
     "key_right key_left key_up key_down key_strafeleft key_straferight key_useHealth key_jump "
     "key_invquery key_mission key_invPop key_invKey key_invHome key_invEnd key_invLeft "
     "key_invRight key_invUse key_invDrop key_lookUp key_lookDown key_fire key_use key_strafe "
     "key_speed mouseb_fire mouseb_strafe mouseb_forward mouseb_speed mouseb_jump joyb_fire "
     "joyb_strafe joyb_use joyb_speed joyb_jump",
     kDoomStrifeExtendedStart + kMenuMapWeaponNames + "key_message_refresh key_demo_quit"},
};

class ControlsTest : public ost_test::ConfigTest {
  protected:
    // Registers the game's controls, loads (no files) and saves both files into the test's
    // directory; gives the two written texts.
    std::pair<std::string, std::string> WriteFilesOf(Game game) {
        // Without the reset, settings bound for a previous game would stay bound and be written
        // into this game's files as well.
        CFG_ResetStore();
        const std::string vanilla = dir_.File("vanilla.cfg");
        const std::string extended = dir_.File("extended.cfg");
        // A test may call this twice with the same directory. Files left by the first call would
        // be loaded by the second and replace the defaults it is meant to write.
        std::filesystem::remove(vanilla);
        std::filesystem::remove(extended);
        // The options must be in place before CFG_LoadAll, so that loading and saving use the
        // test's directory.
        SetArgs({"setup", "-config", vanilla, "-extraconfig", extended});
        RegisterControls(game);
        // Captures what loading and saving print, to keep it out of the test log; the text itself
        // is dropped.
        CaptureOutput([] {
            CFG_LoadAll();
            CFG_SaveAll();
        });
        return {ReadFile(vanilla), ReadFile(extended)};
    }
};

TEST_F(ControlsTest, EachGameWritesItsControlNamesInFileOrder) {
    for (const GameFiles& g : kGames) {
        SCOPED_TRACE(g.label);
        const auto [vanilla, extended] = WriteFilesOf(g.game);
        // Comparing vectors checks number, spelling and order at once.
        EXPECT_EQ(NamesIn(vanilla), Words(g.vanilla_names));
        EXPECT_EQ(NamesIn(extended), Words(g.extended_names));
    }
}

// Default values as written, checked against files made by hand from the defaults' tables.
TEST_F(ControlsTest, HexenAndStrifeWriteTheirDefaults) {
    // The path comes from the build, so the fixtures are found whatever the working directory is.
    const std::string fixtures = std::string(OST_TEST_SOURCE_DIR) + "/config/fixtures/";
    const struct {
        Game game;
        const char* vanilla;
        const char* extended;
    } cases[] = {
        {Game::HEXEN, "hexen_controls.cfg", "ostrelind-hexen_controls.cfg"},
        {Game::STRIFE, "strife_controls.cfg", "ostrelind-strife_controls.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vanilla);
        const auto [vanilla, extended] = WriteFilesOf(c.game);
        // Compares the complete text, so spacing and line ends count as well as names and values.
        EXPECT_EQ(vanilla, ReadFile(fixtures + c.vanilla));
        EXPECT_EQ(extended, ReadFile(fixtures + c.extended));
    }
}

TEST_F(ControlsTest, SharedVariablesAreWrittenUnderEachGamesName) {
    // The bindings remain after the files are written, so the globals can be read here and the
    // text loaded below still reaches them.
    WriteFilesOf(Game::STRIFE);
    EXPECT_EQ(key_lookup, 201);
    EXPECT_EQ(key_invleft, 210);
    EXPECT_EQ(key_jump, 'a');
    EXPECT_EQ(key_message_refresh, '/');

    // A file setting Strife's look-up key moves the same variable Heretic writes as key_lookup.
    CFG_LoadText(ConfigFileId::VANILLA, "key_lookUp 72\n");
    // The file holds scan code 72, which the table turns into key 173.
    EXPECT_EQ(key_lookup, 173);
    // Registering for Heretic must put back its own defaults: key_lookup goes from the loaded 173
    // to 209, and key_message_refresh from Strife's slash to 13.
    const auto [heretic, heretic_extended] = WriteFilesOf(Game::HERETIC);
    EXPECT_EQ(key_lookup, 209);
    EXPECT_EQ(key_message_refresh, 13);
    // Key 209 is written as its scan code, 81. The spelling with a capital U is not bound for
    // Heretic, so its file lacks that name.
    EXPECT_EQ(ost_test::WrittenValue(heretic, "key_lookup"), "81");
    EXPECT_EQ(ost_test::WrittenValue(heretic, "key_lookUp"), "(absent)");
    EXPECT_EQ(ost_test::WrittenValue(heretic_extended, "key_arti_quartz"), "0");
    EXPECT_EQ(ost_test::WrittenValue(heretic_extended, "key_arti_tome"), "14");
}

TEST_F(ControlsTest, MessageControlsBindTheFirstPlayers) {
    CFG_RegisterMessageControls(2);
    EXPECT_EQ(key_multi_msg, 't');
    // Player numbers start at 1 and the array at 0, so the setting for player 2 points at element
    // 1. The third stays unbound, as only two were asked for.
    EXPECT_EQ(CFG_FindVariable("key_multi_msgplayer2")->location, &key_multi_msgplayer[1]);
    EXPECT_EQ(CFG_FindVariable("key_multi_msgplayer3")->bound, 0);
    // More players than there are keys binds all eight and no more.
    CFG_RegisterMessageControls(12);
    EXPECT_EQ(CFG_FindVariable("key_multi_msgplayer8")->location, &key_multi_msgplayer[7]);
}

} // namespace
