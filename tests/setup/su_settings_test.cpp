// What each game writes to its two files after a first run: every setting the game uses, in
// file order, with its default, and nothing else.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/m_argv.h"
#include "common/m_misc.h"
#include "config/config.h"
#include "config/scan_codes.h"
#include "setup/su_game.h"
#include "setup/su_netplayer.h"
#include "setup/su_startup.h"
#include "tests/setup/su_fixture.h"
#include "tests/support/test_files.h"

namespace {

// Loads and saves the settings of Doom, Heretic, Hexen and Strife in turn, and compares both
// written files, line by line, with the two tables below. A table row carries one value per game;
// ExpectedLines picks the column of the game under test, drops the rows it does not bind and fills
// in paths, the player name and scan codes. WrittenLines splits the real file into the same name
// and value pairs, and Describe turns both sides into text for the comparison. The flags here are
// bit masks used only to build rows (ALL is 1 + 2 + 4 + 8 = 15), while the helpers and the test
// pick a game by its index, 0 to 3.
enum Game { DOOM = 1, HERETIC = 2, HEXEN = 4, STRIFE = 8, ALL = 15, RAVEN = HERETIC | HEXEN };

// The value written for each game in the order Doom, Heretic, Hexen, Strife; null where the
// game does not bind the setting. Key settings give key codes, which the file holds as scan
// codes; "$savedir" and "$musicpacks" are directories of the run and "$name" the random name.
struct Expected {
    // Compared exactly, case included: key_invleft and key_invLeft are two different settings,
    // bound by different games.
    const char* name;
    // Indexed by GameCase::index, so the order must match that of su_games. Text values carry
    // their own quotes, since the comparison is with the raw text of the file: an empty string is
    // written as two quote characters, not as nothing.
    std::array<const char*, 4> values;
};

// Gives the same value to each game whose bit is set in the mask and null to the others. HEXEN |
// STRIFE is 4 | 8 = 12, so mouseb_jump becomes {null, null, "-1", "-1"}. A game_index passed here
// by mistake would select the wrong games, as 3 means Doom and Heretic, not Strife.
constexpr Expected Only(int games, const char* name, const char* value) {
    return {name,
            {games & DOOM ? value : nullptr, games & HERETIC ? value : nullptr,
             games & HEXEN ? value : nullptr, games & STRIFE ? value : nullptr}};
}
// For a setting that all four games bind with one shared default.
constexpr Expected All(const char* name, const char* value) {
    return Only(ALL, name, value);
}
// For defaults that differ between games, as with sfx_volume at 8, 10, 10, 8. A null still means
// that the game lacks the setting: key_jump is null for Doom and Heretic, so neither file may
// contain it.
constexpr Expected PerGame(const char* name, const char* doom, const char* heretic,
                           const char* hexen, const char* strife) {
    return {name, {doom, heretic, hexen, strife}};
}

// Rows stand in the order in which the lines appear in the file, and that order is part of the
// test. A game's expected file is this list with its null rows left out, so a row for one game may
// stand between shared rows without affecting the others.
const Expected vanilla_file[] = {
    All("mouse_sensitivity", "5"),
    PerGame("sfx_volume", "8", "10", "10", "8"),
    PerGame("music_volume", "8", "10", "10", "13"),
    Only(STRIFE, "show_talk", "0"),
    Only(STRIFE, "voice_volume", "15"),
    Only(DOOM, "show_messages", "1"),
    All("key_right", "174"),
    All("key_left", "172"),
    All("key_up", "173"),
    All("key_down", "175"),
    All("key_strafeleft", "44"),
    All("key_straferight", "46"),
    Only(STRIFE, "key_useHealth", "104"),
    PerGame("key_jump", nullptr, nullptr, "47", "97"),
    Only(RAVEN, "key_flyup", "201"),
    Only(RAVEN, "key_flydown", "210"),
    Only(RAVEN, "key_flycenter", "199"),
    Only(RAVEN, "key_lookup", "209"),
    Only(RAVEN, "key_lookdown", "211"),
    Only(RAVEN, "key_lookcenter", "207"),
    Only(STRIFE, "key_invquery", "113"),
    Only(STRIFE, "key_mission", "119"),
    Only(STRIFE, "key_invPop", "122"),
    Only(STRIFE, "key_invKey", "107"),
    Only(STRIFE, "key_invHome", "199"),
    Only(STRIFE, "key_invEnd", "207"),
    Only(RAVEN, "key_invleft", "91"),
    Only(RAVEN, "key_invright", "93"),
    Only(STRIFE, "key_invLeft", "210"),
    Only(STRIFE, "key_invRight", "211"),
    Only(RAVEN, "key_useartifact", "13"),
    Only(STRIFE, "key_invUse", "13"),
    Only(STRIFE, "key_invDrop", "127"),
    Only(STRIFE, "key_lookUp", "201"),
    Only(STRIFE, "key_lookDown", "209"),
    All("key_fire", "157"),
    All("key_use", "32"),
    All("key_strafe", "184"),
    All("key_speed", "182"),
    All("use_mouse", "1"),
    All("mouseb_fire", "0"),
    All("mouseb_strafe", "1"),
    All("mouseb_forward", "2"),
    All("mouseb_speed", "3"),
    Only(HEXEN | STRIFE, "mouseb_jump", "-1"),
    All("use_joystick", "0"),
    All("joyb_fire", "0"),
    All("joyb_strafe", "1"),
    All("joyb_use", "3"),
    All("joyb_speed", "2"),
    Only(HEXEN | STRIFE, "joyb_jump", "-1"),
    Only(DOOM | RAVEN, "screenblocks", "9"),
    Only(STRIFE, "screensize", "10"),
    Only(DOOM, "detaillevel", "0"),
    All("snd_channels", "8"),
    All("snd_musicdevice", "3"),
    All("snd_sfxdevice", "3"),
    All("snd_sbport", "0"),
    All("snd_sbirq", "0"),
    All("snd_sbdma", "0"),
    All("snd_mport", "0"),
    All("usegamma", "0"),
    Only(HEXEN, "savedir", "$savedir"),
    Only(HEXEN, "messageson", "1"),
    Only(STRIFE, "back_flat", "\"F_PAVE01\""),
    Only(STRIFE, "nickname", "\"\""),
    All("chatmacro0", "\"No\""),
    All("chatmacro1", "\"I'm ready to kick butt!\""),
    All("chatmacro2", "\"I'm OK.\""),
    All("chatmacro3", "\"I'm not looking too good!\""),
    All("chatmacro4", "\"Help!\""),
    All("chatmacro5", "\"You suck!\""),
    All("chatmacro6", "\"Next time, scumbag...\""),
    All("chatmacro7", "\"Come here!\""),
    All("chatmacro8", "\"I'll take care of it.\""),
    All("chatmacro9", "\"Yes\""),
    Only(STRIFE, "comport", "0"),
};

// The same rules hold for the second file. Numbers are compared as text, so their written form
// matters too: fractions have six decimals, as in 0.650000, and opl_io_port is in hexadecimal with
// its 0x prefix.
const Expected extended_file[] = {
    All("video_driver", "\"\""),
    All("window_position", "\"\""),
    All("fullscreen", "1"),
    All("video_display", "0"),
    All("aspect_ratio_correct", "1"),
    All("integer_scaling", "0"),
    All("vga_porch_flash", "0"),
    All("window_width", "800"),
    All("window_height", "600"),
    All("fullscreen_width", "0"),
    All("fullscreen_height", "0"),
    All("force_software_renderer", "0"),
    All("max_scaling_buffer_pixels", "16000000"),
    All("startup_delay", "1000"),
    Only(RAVEN | STRIFE, "graphical_startup", "1"),
    Only(DOOM | HERETIC | STRIFE, "show_endoom", "1"),
    Only(DOOM | STRIFE, "show_diskicon", "1"),
    All("png_screenshots", "0"),
    All("snd_samplerate", "44100"),
    All("snd_cachesize", "67108864"),
    All("snd_maxslicetime_ms", "28"),
    PerGame("snd_pitchshift", "0", "1", "1", "0"),
    All("snd_musiccmd", "\"\""),
    All("snd_dmxoption", "\"\""),
    All("opl_io_port", "0x388"),
    All("use_libsamplerate", "0"),
    All("libsamplerate_scale", "0.650000"),
    All("autoload_path", "\"\""),
    All("music_pack_path", "$musicpacks"),
    All("fsynth_chorus_active", "1"),
    All("fsynth_chorus_depth", "5.000000"),
    All("fsynth_chorus_level", "0.350000"),
    All("fsynth_chorus_nr", "3"),
    All("fsynth_chorus_speed", "0.300000"),
    All("fsynth_midibankselect", "\"gs\""),
    All("fsynth_polyphony", "256"),
    All("fsynth_reverb_active", "1"),
    All("fsynth_reverb_damp", "0.400000"),
    All("fsynth_reverb_level", "0.150000"),
    All("fsynth_reverb_roomsize", "0.600000"),
    All("fsynth_reverb_width", "4.000000"),
    All("fsynth_gain", "1.000000"),
    All("fsynth_sf_path", "\"\""),
    All("timidity_cfg_path", "\"\""),
    All("gus_patch_path", "\"\""),
    All("gus_ram_kb", "1024"),
    All("winmm_midi_device", "\"\""),
    All("winmm_complevel", "0"),
    All("winmm_reset_type", "1"),
    All("winmm_reset_delay", "0"),
    All("vanilla_savegame_limit", "1"),
    All("vanilla_demo_limit", "1"),
    All("vanilla_keyboard_mapping", "1"),
    All("player_name", "$name"),
    All("grabmouse", "1"),
    All("novert", "0"),
    All("mouse_acceleration", "2.000000"),
    All("mouse_threshold", "10"),
    All("mouseb_strafeleft", "-1"),
    All("mouseb_straferight", "-1"),
    All("mouseb_turnleft", "-1"),
    All("mouseb_turnright", "-1"),
    All("mouseb_use", "-1"),
    All("mouseb_backward", "-1"),
    All("mouseb_prevweapon", "-1"),
    All("mouseb_nextweapon", "-1"),
    Only(RAVEN, "mouseb_invleft", "-1"),
    Only(RAVEN, "mouseb_invright", "-1"),
    Only(RAVEN, "mouseb_useartifact", "-1"),
    All("dclick_use", "1"),
    All("joystick_guid", "\"\""),
    All("joystick_index", "-1"),
    All("use_analog", "0"),
    All("joystick_x_axis", "0"),
    All("joystick_x_invert", "0"),
    All("joystick_turn_sensitivity", "10"),
    All("joystick_y_axis", "1"),
    All("joystick_y_invert", "0"),
    All("joystick_strafe_axis", "-1"),
    All("joystick_strafe_invert", "0"),
    All("joystick_move_sensitivity", "10"),
    All("joystick_look_axis", "-1"),
    All("joystick_look_invert", "0"),
    All("joystick_look_sensitivity", "10"),
    All("joystick_physical_button0", "0"),
    All("joystick_physical_button1", "1"),
    All("joystick_physical_button2", "2"),
    All("joystick_physical_button3", "3"),
    All("joystick_physical_button4", "4"),
    All("joystick_physical_button5", "5"),
    All("joystick_physical_button6", "6"),
    All("joystick_physical_button7", "7"),
    All("joystick_physical_button8", "8"),
    All("joystick_physical_button9", "9"),
    All("joystick_physical_button10", "10"),
    All("joystick_physical_button11", "11"),
    All("joystick_physical_button12", "12"),
    All("joystick_physical_button13", "13"),
    All("joystick_physical_button14", "14"),
    All("joystick_physical_button15", "15"),
    All("joystick_physical_button16", "16"),
    All("use_gamepad", "0"),
    All("gamepad_type", "0"),
    All("joystick_x_dead_zone", "33"),
    All("joystick_y_dead_zone", "33"),
    All("joystick_strafe_dead_zone", "33"),
    All("joystick_look_dead_zone", "33"),
    All("joyb_strafeleft", "-1"),
    All("joyb_straferight", "-1"),
    All("joyb_menu_activate", "-1"),
    All("joyb_toggle_automap", "-1"),
    All("joyb_prevweapon", "-1"),
    All("joyb_nextweapon", "-1"),
    Only(RAVEN, "joyb_useartifact", "-1"),
    Only(RAVEN, "joyb_invleft", "-1"),
    Only(RAVEN, "joyb_invright", "-1"),
    Only(RAVEN, "joyb_flyup", "-1"),
    Only(RAVEN, "joyb_flydown", "-1"),
    Only(RAVEN, "joyb_flycenter", "-1"),
    All("key_pause", "255"),
    All("key_menu_activate", "27"),
    All("key_menu_up", "173"),
    All("key_menu_down", "175"),
    All("key_menu_left", "172"),
    All("key_menu_right", "174"),
    All("key_menu_back", "127"),
    All("key_menu_forward", "13"),
    All("key_menu_confirm", "121"),
    All("key_menu_abort", "110"),
    All("key_menu_help", "187"),
    All("key_menu_save", "188"),
    All("key_menu_load", "189"),
    All("key_menu_volume", "190"),
    All("key_menu_detail", "191"),
    All("key_menu_qsave", "192"),
    All("key_menu_endgame", "193"),
    All("key_menu_messages", "194"),
    All("key_menu_qload", "195"),
    All("key_menu_quit", "196"),
    All("key_menu_gamma", "215"),
    All("key_spy", "216"),
    All("key_menu_incscreen", "61"),
    All("key_menu_decscreen", "45"),
    All("key_menu_screenshot", "0"),
    All("key_map_toggle", "9"),
    All("key_map_north", "173"),
    All("key_map_south", "175"),
    All("key_map_east", "174"),
    All("key_map_west", "172"),
    All("key_map_zoomin", "61"),
    All("key_map_zoomout", "45"),
    All("key_map_maxzoom", "48"),
    All("key_map_follow", "102"),
    All("key_map_grid", "103"),
    All("key_map_mark", "109"),
    All("key_map_clearmark", "99"),
    All("key_weapon1", "49"),
    All("key_weapon2", "50"),
    All("key_weapon3", "51"),
    All("key_weapon4", "52"),
    All("key_weapon5", "53"),
    All("key_weapon6", "54"),
    All("key_weapon7", "55"),
    All("key_weapon8", "56"),
    All("key_prevweapon", "0"),
    All("key_nextweapon", "0"),
    Only(RAVEN, "key_arti_quartz", "0"),
    Only(RAVEN, "key_arti_urn", "0"),
    Only(RAVEN, "key_arti_bomb", "0"),
    Only(RAVEN, "key_arti_tome", "127"),
    Only(RAVEN, "key_arti_ring", "0"),
    Only(RAVEN, "key_arti_chaosdevice", "0"),
    Only(RAVEN, "key_arti_shadowsphere", "0"),
    Only(RAVEN, "key_arti_wings", "0"),
    Only(RAVEN, "key_arti_torch", "0"),
    Only(RAVEN, "key_arti_morph", "0"),
    Only(HEXEN, "key_arti_all", "127"),
    Only(HEXEN, "key_arti_health", "92"),
    Only(HEXEN, "key_arti_poisonbag", "48"),
    Only(HEXEN, "key_arti_blastradius", "57"),
    Only(HEXEN, "key_arti_teleport", "56"),
    Only(HEXEN, "key_arti_teleportother", "55"),
    Only(HEXEN, "key_arti_egg", "54"),
    Only(HEXEN, "key_arti_invulnerability", "53"),
    PerGame("key_message_refresh", "13", "13", "13", "47"),
    All("key_demo_quit", "113"),
    Only(DOOM | RAVEN, "key_multi_msg", "116"),
    PerGame("key_multi_msgplayer1", "103", "103", "98", nullptr),
    PerGame("key_multi_msgplayer2", "105", "121", "114", nullptr),
    PerGame("key_multi_msgplayer3", "98", "114", "121", nullptr),
    PerGame("key_multi_msgplayer4", "114", "98", "103", nullptr),
    Only(HEXEN, "key_multi_msgplayer5", "106"),
    Only(HEXEN, "key_multi_msgplayer6", "119"),
    Only(HEXEN, "key_multi_msgplayer7", "104"),
    Only(HEXEN, "key_multi_msgplayer8", "112"),
};

// Stops the build when a row is lost or added by accident. Whoever adds or removes a setting on
// purpose changes the count here as well.
static_assert(std::size(vanilla_file) == 77 && std::size(extended_file) == 195);

using Lines = std::vector<std::pair<std::string, std::string>>;

// The file holds a key as the scan code of its key code (right shift for shift).
std::string ScanCodeText(const std::string& key_code) {
    // The text must start with a decimal number, as std::stoi throws otherwise. Each row whose
    // name starts with key_ therefore needs a numeric value or null.
    const int key = std::stoi(key_code);
    // Settled before the search, so the result for shift does not depend on what the table holds
    // for that key.
    if (key == CFG_SHIFT_KEY) {
        return std::to_string(CFG_SHIFT_SCAN_CODE);
    }
    // The index in the table is the scan code and the entry is the key code, so this is a reverse
    // lookup. Where several scan codes give the same key, the lowest one is returned.
    for (std::size_t i = 0; i < CFG_ScanCodeTable.size(); ++i) {
        if (CFG_ScanCodeTable[i] == key) {
            return std::to_string(i);
        }
    }
    // A key without an entry in the table is expected in the file as the plain key code.
    return key_code;
}

// Builds the lines one game should have written, in table order. game_index is a column from 0 to
// 3, not a Game flag, and is not range checked.
Lines ExpectedLines(const Expected* table, std::size_t count, int game_index,
                    const std::string& savedir, const std::string& music_packs,
                    const std::string& player_name) {
    Lines lines;
    for (std::size_t i = 0; i < count; ++i) {
        const char* value = table[i].values[game_index];
        // No line is expected at all for a setting the game does not bind, so finding one in the
        // file makes the comparison fail.
        if (value == nullptr) {
            continue;
        }
        std::string text = value;
        const std::string name = table[i].name;
        // The placeholders stand for values known only during the run. They are put in quotes here
        // because the file quotes strings, while the other text values in the tables already
        // include their quotes.
        if (text == "$savedir") {
            text = "\"" + savedir + "\"";
        } else if (text == "$musicpacks") {
            text = "\"" + music_packs + "\"";
        } else if (text == "$name") {
            text = "\"" + player_name + "\"";
        } else if (name.rfind("key_", 0) == 0) {
            // Only names that begin with key_ are converted. Mouse and joystick buttons (mouseb_,
            // joyb_) are expected just as the table gives them.
            text = ScanCodeText(text);
        }
        lines.emplace_back(name, text);
    }
    return lines;
}

// Each line's name, and its value from column 31 on.
Lines WrittenLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The name ends at the first blank; the rest up to column 31 is padding. For
        // mouse_sensitivity, 17 characters long, 13 blanks follow and the value starts at index
        // 30.
        const std::size_t blank = line.find(' ');
        // The length test comes first so that the two index reads stay inside the line. EXPECT is
        // used because ASSERT returns without a value and would not compile in a function that
        // returns Lines; the loop therefore goes on after a failure.
        EXPECT_TRUE(line.size() > 30 && line[29] == ' ' && line[30] != ' ')
            << "value does not start in column 31: " << line;
        // The length is tested again because a short line gets this far, and substr(30) throws
        // when the line has fewer than 30 characters. Such a line is kept with an empty value, so
        // it still shows up in the comparison. A line without a blank becomes a name as a whole.
        lines.emplace_back(line.substr(0, blank), line.size() > 30 ? line.substr(30) : "");
    }
    return lines;
}

// Puts one setting on each line, so that GoogleTest can report a mismatch as a difference between
// lines instead of printing two long vectors of pairs.
std::string Describe(const Lines& lines) {
    std::string out;
    for (const auto& [name, value] : lines) {
        out += name + " " + value + "\n";
    }
    return out;
}

// One run of the test: the game and the names of the two files it should write, relative to the
// configuration directory.
struct GameCase {
    // Selects both the entry in su_games and the column in the tables, so the two orders must
    // agree.
    int index;
    const char* vanilla;
    const char* extended;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GameCase. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const GameCase& c, std::ostream* out) {
    *out << su_games[c.index].title;
}

// The parameter comes from WithParamInterface rather than TestWithParam, because the fixture
// already brings in ::testing::Test and a second copy of that base would be ambiguous.
class FirstRunFiles : public ost_test::SetupFixture,
                      public ::testing::WithParamInterface<GameCase> {};

TEST_P(FirstRunFiles, WriteEverySettingOfTheGameWithItsDefault) {
    const GameCase& game = GetParam();
    // The order matters: the game is chosen first, then its settings are loaded, then saved. No
    // setting is changed in between by the test, so the files show what loading alone leaves in
    // place.
    SU_UseGame(&su_games[game.index]);
    SU_LoadGameSettings();
    CFG_SaveAll();

    const std::string config_dir = CFG_ConfigDir();
    // Ties the directory to the data directory of the fixture and checks that it ends in a
    // separator. The paths below are made by appending names directly to it and would be wrong
    // without that ending.
    EXPECT_EQ(config_dir, (data_dir.path() / "ostrelind-doom").string() + OST_DIR_SEPARATOR);
    // Where the settings lie beside the program (Windows), Hexen saves beside it too.
    const std::string savedir = OST_WINDOWS ? "hexndata\\" : config_dir + "savegames/hexen.wad/";
    const std::string music_packs = config_dir + "music-packs";

    const Lines vanilla = WrittenLines(ost_test::ReadFile(config_dir + game.vanilla));
    const Lines extended = WrittenLines(ost_test::ReadFile(config_dir + game.extended));
    // Read from memory after loading, since the name is random and no fixed text could be
    // expected. The test thus checks that the file holds the name in use, not what that name is.
    const std::string name = su_netplayer.player_name;
    // Comparing the whole text at once makes a missing, extra, misplaced or wrongly valued line
    // fail alike. A mismatch here does not stop the test, so the second file is still compared and
    // reported.
    EXPECT_EQ(Describe(vanilla), Describe(ExpectedLines(vanilla_file, std::size(vanilla_file),
                                                        game.index, savedir, music_packs, name)));
    EXPECT_EQ(Describe(extended), Describe(ExpectedLines(extended_file, std::size(extended_file),
                                                         game.index, savedir, music_packs, name)));
}

// Each index must go with the file names of the same game: 2 selects Hexen's column and therefore
// hexen.cfg.
INSTANTIATE_TEST_SUITE_P(Games, FirstRunFiles,
                         ::testing::Values(GameCase{0, "default.cfg", "ostrelind-doom.cfg"},
                                           GameCase{1, "heretic.cfg", "ostrelind-heretic.cfg"},
                                           GameCase{2, "hexen.cfg", "ostrelind-hexen.cfg"},
                                           GameCase{3, "strife.cfg", "ostrelind-strife.cfg"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so the titles in su_games have
                             // to meet both conditions.
                             return std::string(su_games[info.param.index].title);
                         });

} // namespace
