/*
 * Tests the catalogue of configuration settings: which names belong to which file, what kind each
 * has, and how a name is tied to a variable of the program. A setting is looked up by its exact
 * name, bound to the address of an int, float or string of the matching kind, and then read from
 * text or written back through that address. The fixture resets the store around each test,
 * because the store holds addresses of the tests' local variables.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "config/scan_codes.h"
#include "tests/config/config_fixture.h"
#include "tests/support/death_test.h"

namespace {

using CatalogueTest = ost_test::ConfigTest;

TEST_F(CatalogueTest, EachFileHoldsItsNamesInFileOrder) {
    const auto vanilla = CFG_Catalogue(ConfigFileId::VANILLA);
    const auto extended = CFG_Catalogue(ConfigFileId::EXTENDED);
    // The counts are asserted before entries 33 and 101 are read, so a shorter catalogue ends the
    // test and is not read past its end.
    ASSERT_EQ(vanilla.size(), 77u);
    ASSERT_EQ(extended.size(), 195u);
    EXPECT_STREQ(vanilla.front().name, "mouse_sensitivity");
    EXPECT_STREQ(vanilla[33].name, "key_lookUp");
    EXPECT_STREQ(vanilla.back().name, "comport");
    EXPECT_STREQ(extended.front().name, "video_driver");
    EXPECT_STREQ(extended[101].name, "use_gamepad");
    EXPECT_STREQ(extended.back().name, "key_multi_msgplayer8");
}

// A prefix does not settle the kind: mouseb_ and joyb_ settings are plain integers, not keys, and
// joystick_guid is text among numeric joystick settings.
TEST_F(CatalogueTest, KindsFollowTheNames) {
    const struct {
        const char* name;
        ConfigVarKind kind;
    } cases[] = {
        {"key_lookup", CVK_KEY},           {"key_lookUp", CVK_KEY},
        {"mouseb_fire", CVK_INT},          {"joyb_menu_activate", CVK_INT},
        {"opl_io_port", CVK_HEX},          {"mouse_acceleration", CVK_FLOAT},
        {"fsynth_gain", CVK_FLOAT},        {"libsamplerate_scale", CVK_FLOAT},
        {"savedir", CVK_STRING},           {"chatmacro9", CVK_STRING},
        {"joystick_guid", CVK_STRING},     {"music_pack_path", CVK_STRING},
        {"mouse_threshold", CVK_INT},      {"joystick_physical_button16", CVK_INT},
        {"key_multi_msgplayer1", CVK_KEY}, {"screensize", CVK_INT},
    };
    for (const auto& c : cases) {
        // CFG_FindVariable ends the program on an unknown name, so the result needs no null check.
        EXPECT_EQ(CFG_FindVariable(c.name)->kind, c.kind) << c.name;
    }
    // The names differ only in case and belong to different files, so the lookup must not fold
    // case.
    EXPECT_NE(CFG_FindVariable("key_lookup"), CFG_FindVariable("key_lookUp"));
}

// The index is the scan code used in the files and the entry is the key value used in the program:
// scan code 57 gives 32.
TEST_F(CatalogueTest, ScanCodesOfTheNamedKeys) {
    EXPECT_EQ(CFG_ScanCodeTable[1], 27);
    EXPECT_EQ(CFG_ScanCodeTable[28], 13);
    EXPECT_EQ(CFG_ScanCodeTable[29], 157);
    EXPECT_EQ(CFG_ScanCodeTable[57], 32);
    EXPECT_EQ(CFG_ScanCodeTable[69], 255);
    EXPECT_EQ(CFG_ScanCodeTable[83], 211);
    EXPECT_EQ(CFG_ScanCodeTable[88], 216);
    for (int key : CFG_ScanCodeTable) {
        EXPECT_NE(key, 197) << "NUMLCK has no scan code";
    }
}

TEST_F(CatalogueTest, UnknownNamesAndWrongVariablesAreFatal) {
    EXPECT_EXIT(CFG_FindVariable("key_nothing"), ::testing::ExitedWithCode(ost_test::kFatalStatus),
                "Unknown configuration variable: 'key_nothing'");
    // Only the capital K is wrong, which is enough to make the name unknown.
    EXPECT_EXIT(CFG_GetStringValue("Key_up"), ::testing::ExitedWithCode(ost_test::kFatalStatus),
                "Unknown configuration variable: 'Key_up'");
    // Each variable has a type that does not fit its setting: an int for text, a string for a
    // number and a float for a key. The binding happens in the child, so none is left bound here.
    int number = 0;
    std::string text;
    float real = 0;
    EXPECT_EXIT(CFG_BindVariable("chatmacro0", &number),
                ::testing::ExitedWithCode(ost_test::kFatalStatus), "chatmacro0");
    EXPECT_EXIT(CFG_BindVariable("snd_channels", &text),
                ::testing::ExitedWithCode(ost_test::kFatalStatus), "snd_channels");
    EXPECT_EXIT(CFG_BindVariable("key_up", &real),
                ::testing::ExitedWithCode(ost_test::kFatalStatus), "key_up");
}

TEST_F(CatalogueTest, BindingStoresTheLocationAndBindingAgainReplacesIt) {
    int first = 1;
    int second = 2;
    ConfigVariable* variable = CFG_BindVariable("snd_channels", &first);
    EXPECT_EQ(variable, CFG_FindVariable("snd_channels"));
    EXPECT_EQ(variable->bound, 1);
    CFG_BindVariable("snd_channels", &second);
    // Writes through the location bound last, so second becomes 5 and first keeps its 1.
    CFG_SetFromText("snd_channels", "5");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 5);
}

TEST_F(CatalogueTest, TwoNamesMayShareOneVariable) {
    int screen_size = 9;
    CFG_BindVariable("screenblocks", &screen_size);
    CFG_BindVariable("screensize", &screen_size);
    // The text sets only one of the names, yet saving writes 7 under both, because each is read
    // from the shared variable at that moment.
    CFG_LoadText(ConfigFileId::VANILLA, "screenblocks 7\n");
    EXPECT_EQ(screen_size, 7);
    const std::string text = CFG_SaveText(ConfigFileId::VANILLA);
    EXPECT_EQ(ost_test::WrittenValue(text, "screenblocks"), "7");
    EXPECT_EQ(ost_test::WrittenValue(text, "screensize"), "7");
}

TEST_F(CatalogueTest, StringValuesOnlyForBoundTextSettings) {
    std::string name = "Grumpy Imp";
    int channels = 8;
    // A known name without a binding gives null, as does a bound number further down; only an
    // unknown name is fatal.
    EXPECT_EQ(CFG_GetStringValue("player_name"), nullptr);
    CFG_BindVariable("player_name", &name);
    CFG_BindVariable("snd_channels", &channels);
    ASSERT_NE(CFG_GetStringValue("player_name"), nullptr);
    EXPECT_EQ(*CFG_GetStringValue("player_name"), "Grumpy Imp");
    EXPECT_EQ(CFG_GetStringValue("snd_channels"), nullptr);
    // Replacing a default with a file's text leaves nothing behind (checked by the leak sanitizer).
    CFG_LoadText(ConfigFileId::EXTENDED, "player_name \"" + std::string(300, 'p') + "\"\n");
    EXPECT_EQ(name, std::string(300, 'p'));
}

} // namespace
