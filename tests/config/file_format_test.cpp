/*
 * Checks how the two settings files are read, converted and written. Text goes through a load call
 * into the program variables bound by the fixture, and a save call turns these back into lines
 * whose values start in column 31. Most cases sit in one table that is loaded, saved and loaded
 * again; separate tests cover changed keys, line order, line feeds, unreadable files and a comma
 * as decimal point. The store and the bound variables carry state from one load to the next, so
 * each row starts with CFG_ResetStore() followed by BindAll().
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/config.h"
#include "tests/config/config_fixture.h"

namespace {

using ost_test::ReadFile;
using ost_test::WrittenValue;

// One expectation about one setting. Value and text are separate because they can differ: key_fire
// read from 74 is 45 in the program but is written as 74 again.
struct Check {
    const char* setting;
    // The program variable afterwards, as text (floats with %g); null: not checked.
    const char* value;
    // What is written from column 31, or "(absent)".
    const char* written;
};

// One input text and what must follow from it. The file member says which of the two files the
// text is loaded as; the checks may also name settings of the other file, because both are saved
// and searched.
struct RoundTripCase {
    const char* label;
    ConfigFileId file;
    std::string text;
    std::vector<Check> checks;
};

// A few settings of each kind in both files, bound with known defaults.
class FileFormatTest : public ost_test::ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        BindAll();
    }

    // Puts every variable back to its default and binds it. It runs in SetUp and again after each
    // CFG_ResetStore(), since loading overwrites these members and would otherwise pass one row's
    // values on to the next. In the written files the key defaults 157, 45 and 255 appear as the
    // scan codes 29, 12 and 69.
    void BindAll() {
        snd_channels_ = 8;
        opl_io_port_ = 0x388;
        mouse_acceleration_ = 2.0f;
        chatmacro0_ = "default0";
        chatmacro1_ = "default1";
        key_fire_ = 157;
        key_use_ = 45;
        key_pause_ = 255;
        CFG_BindVariable("snd_channels", &snd_channels_);
        CFG_BindVariable("opl_io_port", &opl_io_port_);
        CFG_BindVariable("mouse_acceleration", &mouse_acceleration_);
        CFG_BindVariable("chatmacro0", &chatmacro0_);
        CFG_BindVariable("chatmacro1", &chatmacro1_);
        CFG_BindVariable("key_fire", &key_fire_);
        CFG_BindVariable("key_use", &key_use_);
        CFG_BindVariable("key_pause", &key_pause_);
    }

    // Gives a setting's current value as text by following the location it was bound to, so a
    // table row can name the setting instead of a member. The setting must be bound; the kind
    // decides which type the location is read as.
    std::string ValueOf(const char* setting) {
        ConfigVariable* variable = CFG_FindVariable(setting);
        switch (variable->kind) {
        case CVK_STRING:
            return *static_cast<std::string*>(variable->location);
        case CVK_FLOAT: {
            char buffer[64];
            // %g keeps six significant digits and drops trailing zeros, so 0.65f gives "0.65" and
            // the largest float gives "3.40282e+38", the forms used in the table.
            std::snprintf(buffer, sizeof buffer, "%g",
                          static_cast<double>(*static_cast<float*>(variable->location)));
            return buffer;
        }
        // Plain numbers, hexadecimal settings and keys are all bound to an int here, so
        // opl_io_port read from 0x220 gives "544".
        default:
            return std::to_string(*static_cast<int*>(variable->location));
        }
    }

    // Writes both files and gives their texts one after the other.
    std::string SaveBoth() {
        const std::string vanilla = dir_.File("out.cfg");
        const std::string extended = dir_.File("out-extended.cfg");
        // The two names matter beyond this function: the round-trip test loads out.cfg and
        // out-extended.cfg again.
        EXPECT_TRUE(CFG_SaveFile(ConfigFileId::VANILLA, vanilla.c_str()));
        EXPECT_TRUE(CFG_SaveFile(ConfigFileId::EXTENDED, extended.c_str()));
        return ReadFile(vanilla) + ReadFile(extended);
    }

    // These hold no value until BindAll() has run.
    int snd_channels_, opl_io_port_, key_fire_, key_use_, key_pause_;
    float mouse_acceleration_;
    std::string chatmacro0_, chatmacro1_;
};

// The table below keeps c_str() pointers to k99 and k148 as expected values. They must therefore
// be defined before it, stay unchanged and live as long as it does.
const std::string k99(99, 'v');
const std::string k148(148, 's');
const std::string kLongName(100, 'n');

// Each row runs on its own from the defaults, so an expected default means that the text changed
// nothing: "snd_channels many" leaves 8. The key rows show that a save depends on what was read.
// key_fire 74 gives 45 and is written as 74, while key_use, also 45 but never read, is written as
// 12. Left shift is the exception: 42 gives 182 and is written as 54. For reals, the first
// character after the digits acts as the decimal point, so 1e3 is 1.3.
const RoundTripCase kRoundTrips[] = {
    {"a byte-order mark before the first name",
     ConfigFileId::VANILLA,
     "\xEF\xBB\xBFsnd_channels 3\r\nchatmacro0 \"hi\"\r\n",
     {{"snd_channels", "3", "3"}, {"chatmacro0", "hi", "\"hi\""}}},
    {"CR LF line ends",
     ConfigFileId::VANILLA,
     "snd_channels 3\r\nchatmacro0 \"hi\"\r\n",
     {{"snd_channels", "3", "3"}, {"chatmacro0", "hi", "\"hi\""}}},
    {"tab and carriage return after a value",
     ConfigFileId::VANILLA,
     "snd_channels 5\t\r\nchatmacro0 \"x\"\t\r\n",
     {{"snd_channels", "5", "5"}, {"chatmacro0", "x", "\"x\""}}},
    {"tabs between name and value",
     ConfigFileId::VANILLA,
     "snd_channels\t\t6\n",
     {{"snd_channels", "6", "6"}}},
    {"a name alone takes the next line",
     ConfigFileId::VANILLA,
     "chatmacro0\nsnd_channels 4\n",
     {{"chatmacro0", "snd_channels 4", "\"snd_channels 4\""}, {"snd_channels", "8", "8"}}},
    {"a name alone skips blank lines",
     ConfigFileId::VANILLA,
     "snd_channels\r\n\r\n   9\r\n",
     {{"snd_channels", "9", "9"}}},
    {"no line end after the last value",
     ConfigFileId::VANILLA,
     "snd_channels 7",
     {{"snd_channels", "7", "7"}}},
    {"a name without a value at the end",
     ConfigFileId::VANILLA,
     "snd_channels 7\nchatmacro0",
     {{"snd_channels", "7", "7"}, {"chatmacro0", "default0", "\"default0\""}}},
    {"a name given twice takes the later value",
     ConfigFileId::VANILLA,
     "snd_channels 1\nsnd_channels 2\n",
     {{"snd_channels", "2", "2"}}},

    {"hexadecimal with 0x",
     ConfigFileId::VANILLA,
     "snd_channels 0x1F\n",
     {{"snd_channels", "31", "31"}}},
    {"hexadecimal with 0X",
     ConfigFileId::VANILLA,
     "snd_channels 0X1f\n",
     {{"snd_channels", "31", "31"}}},
    {"octal", ConfigFileId::VANILLA, "snd_channels 010\n", {{"snd_channels", "8", "8"}}},
    {"negative", ConfigFileId::VANILLA, "snd_channels -1\n", {{"snd_channels", "-1", "-1"}}},
    {"digits before other text",
     ConfigFileId::VANILLA,
     "snd_channels 12abc\n",
     {{"snd_channels", "12", "12"}}},
    {"a word keeps the previous value",
     ConfigFileId::VANILLA,
     "snd_channels many\n",
     {{"snd_channels", "8", "8"}}},
    {"0x without digits keeps the previous value",
     ConfigFileId::VANILLA,
     "snd_channels 0x\n",
     {{"snd_channels", "8", "8"}}},
    {"hex setting read as hexadecimal",
     ConfigFileId::EXTENDED,
     "opl_io_port 0x220\n",
     {{"opl_io_port", "544", "0x220"}}},
    {"hex setting read as decimal",
     ConfigFileId::EXTENDED,
     "opl_io_port 904\n",
     {{"opl_io_port", "904", "0x388"}}},
    {"hex setting negative",
     ConfigFileId::EXTENDED,
     "opl_io_port -1\n",
     {{"opl_io_port", "-1", "0xffffffff"}}},

    {"comma as decimal point",
     ConfigFileId::EXTENDED,
     "mouse_acceleration 0,650000\n",
     {{"mouse_acceleration", "0.65", "0.650000"}}},
    {"letter becomes the decimal point",
     ConfigFileId::EXTENDED,
     "mouse_acceleration 1e3\n",
     {{"mouse_acceleration", "1.3", "1.300000"}}},
    {"signed real",
     ConfigFileId::EXTENDED,
     "mouse_acceleration -0.5\n",
     {{"mouse_acceleration", "-0.5", "-0.500000"}}},
    {"plus sign and comma",
     ConfigFileId::EXTENDED,
     "mouse_acceleration +1,5\n",
     {{"mouse_acceleration", "1.5", "1.500000"}}},
    {"beyond single precision stays the largest real",
     ConfigFileId::EXTENDED,
     "mouse_acceleration 1" + std::string(60, '0') + "\n",
     {{"mouse_acceleration", "3.40282e+38", "340282346638528859811704183484516925440.000000"}}},

    {"two double quotes are the empty text",
     ConfigFileId::VANILLA,
     "chatmacro0 \"\"\n",
     {{"chatmacro0", "", "\"\""}}},
    {"one double quote is kept",
     ConfigFileId::VANILLA,
     "chatmacro0 \"\n",
     {{"chatmacro0", "\"", "\"\"\""}}},
    {"inner quotes are kept",
     ConfigFileId::VANILLA,
     "chatmacro0 \"a \"b\" c\"\n",
     {{"chatmacro0", "a \"b\" c", "\"a \"b\" c\""}}},
    {"unquoted text with trailing blanks",
     ConfigFileId::VANILLA,
     "chatmacro0 two words  \n",
     {{"chatmacro0", "two words  ", "\"two words  \""}}},
    {"bytes of 0x80 and up at the end are removed",
     ConfigFileId::VANILLA,
     "chatmacro0 caf\xC3\xA9\n",
     {{"chatmacro0", "caf", "\"caf\""}}},
    {"a value of 99 characters",
     ConfigFileId::VANILLA,
     "chatmacro0 " + k99 + "\n",
     {{"chatmacro0", k99.c_str(), nullptr}}},
    {"a long value leaves the next setting alone",
     ConfigFileId::VANILLA,
     "chatmacro0 \"" + k148 + "\"\nchatmacro1 \"next\"\n",
     {{"chatmacro0", k148.c_str(), nullptr}, {"chatmacro1", "next", "\"next\""}}},
    {"a long number leaves the next setting alone",
     ConfigFileId::VANILLA,
     "snd_channels 3" + std::string(200, ' ') + "x\nchatmacro1 next\n",
     {{"snd_channels", "3", "3"}, {"chatmacro1", "next", "\"next\""}}},
    {"a long name leaves the next setting alone",
     ConfigFileId::VANILLA,
     kLongName + " 5\nsnd_channels 3\n",
     {{"snd_channels", "3", "3"}}},
    {"a long name alone on its line leaves the next setting alone",
     ConfigFileId::VANILLA,
     kLongName + "\nsnd_channels 3\n",
     {{"snd_channels", "3", "3"}}},

    {"left shift becomes shift, written as right shift",
     ConfigFileId::VANILLA,
     "key_fire 42\n",
     {{"key_fire", "182", "54"}}},
    {"the second scan code of a key is kept",
     ConfigFileId::VANILLA,
     "key_fire 74\n",
     {{"key_fire", "45", "74"}}},
    {"a key never read is written by the first scan code",
     ConfigFileId::VANILLA,
     "",
     {{"key_use", "45", "12"}}},
    {"a number with no key reads as no key and is kept",
     ConfigFileId::VANILLA,
     "key_fire 197\n",
     {{"key_fire", "0", "197"}}},
    {"128 reads as no key and is kept",
     ConfigFileId::VANILLA,
     "key_fire 128\n",
     {{"key_fire", "0", "128"}}},
    {"a negative number reads as no key and is kept",
     ConfigFileId::VANILLA,
     "key_fire -5\n",
     {{"key_fire", "0", "-5"}}},
    {"scan code in hexadecimal",
     ConfigFileId::VANILLA,
     "key_fire 0x1D\n",
     {{"key_fire", "157", "29"}}},
    {"scan code 0", ConfigFileId::VANILLA, "key_fire 0\n", {{"key_fire", "0", "0"}}},

    {"a setting of the other file is ignored",
     ConfigFileId::VANILLA,
     "key_pause 5\nsnd_channels 2\n",
     {{"key_pause", "255", "69"}, {"snd_channels", "2", "2"}}},
    {"unknown names are skipped",
     ConfigFileId::VANILLA,
     "no_such_setting 5\nsnd_channels 2\n",
     {{"snd_channels", "2", "2"}}},
    {"unbound settings are neither read nor written",
     ConfigFileId::VANILLA,
     "snd_sbport 544\nsnd_channels 2\n",
     {{"snd_sbport", nullptr, "(absent)"}}},
    {"names are compared exactly",
     ConfigFileId::VANILLA,
     "SND_CHANNELS 2\n",
     {{"snd_channels", "8", "8"}}},
};

// Takes each row through load, save and load again. The values are checked after both loads, the
// written text after the save.
TEST_F(FileFormatTest, ReadsWritesAndReadsBackFixtureFiles) {
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.label);
        // The store remembers the scan codes it has read. Without the reset, a code from an
        // earlier row could decide how a key is written in this one.
        CFG_ResetStore();
        BindAll();
        const std::string fixture = dir_.Write("fixture.cfg", c.text);
        // Without a successful load the checks below would only compare defaults, so the test ends
        // here.
        ASSERT_TRUE(CFG_LoadFile(c.file, fixture.c_str()));
        for (const Check& check : c.checks) {
            // The unbound snd_sbport has no program variable to look at; its null value keeps it
            // away from ValueOf().
            if (check.value != nullptr) {
                EXPECT_EQ(ValueOf(check.setting), check.value) << check.setting;
            }
        }
        const std::string written = SaveBoth();
        for (const Check& check : c.checks) {
            // Null is used for the two long texts, where only the value in the program is
            // compared.
            if (check.written != nullptr) {
                EXPECT_EQ(WrittenValue(written, check.setting), check.written) << check.setting;
            }
        }

        // What was written reads back as the same values.
        CFG_ResetStore();
        // The defaults are put back first, so values left over from the first load cannot satisfy
        // the checks below.
        BindAll();
        // Both files are loaded, each under its own id, because a row may check settings from
        // either one.
        ASSERT_TRUE(CFG_LoadFile(ConfigFileId::VANILLA, dir_.File("out.cfg").c_str()));
        ASSERT_TRUE(CFG_LoadFile(ConfigFileId::EXTENDED, dir_.File("out-extended.cfg").c_str()));
        for (const Check& check : c.checks) {
            if (check.value != nullptr) {
                EXPECT_EQ(ValueOf(check.setting), check.value) << check.setting << " read back";
            }
        }
    }
}

// A save must notice that the program has changed a key since it was read. As long as the key is
// the one the file gave, the file's number is kept: 74 reads as 45, and 45 is written as 74. A
// different key gets its own scan code: 'a' is written as 30, although the file said 74. The same
// holds for numbers without a key: 128 reads as 0 and stays 128 until a real key such as 'q'
// replaces it with 16.
TEST_F(FileFormatTest, ChangedKeysAreWrittenByTheirScanCode) {
    struct Case {
        const char* file_text;
        int new_key;
        const char* written;
    };
    const Case cases[] = {
        {"key_fire 74\n", 45, "74"},   {"key_fire 74\n", 'a', "30"},
        {"key_fire 74\n", 46, "52"},   {"key_fire 128\n", 0, "128"},
        {"key_fire 128\n", 'q', "16"}, {"key_fire 42\n", 182, "54"},
        {"key_fire 29\n", 197, "197"}, {"", 197, "197"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file_text) + " then " + std::to_string(c.new_key));
        CFG_ResetStore();
        BindAll();
        // An empty text reads no key at all, so key_fire_ is still the default 157 when the new
        // key is set.
        CFG_LoadText(ConfigFileId::VANILLA, c.file_text);
        // The variable is changed directly, as the program would do it, without any call that
        // tells the store.
        key_fire_ = c.new_key;
        EXPECT_EQ(WrittenValue(CFG_SaveText(ConfigFileId::VANILLA), "key_fire"), c.written);
    }
}

TEST_F(FileFormatTest, WritesBoundSettingsInCatalogueOrderWithValuesInColumn31) {
    // The input order differs from the expected order on purpose: key_use comes first here but is
    // written after key_fire, which the text does not mention at all.
    CFG_LoadText(ConfigFileId::VANILLA, "key_use 57\nchatmacro1 \"b\"\nsnd_channels 4\n");
    EXPECT_EQ(CFG_SaveText(ConfigFileId::VANILLA), "key_fire                      29\n"
                                                   "key_use                       57\n"
                                                   "snd_channels                  4\n"
                                                   "chatmacro0                    \"default0\"\n"
                                                   "chatmacro1                    \"b\"\n");
    // The extended file shows the other number forms: hexadecimal with 0x, reals with six
    // decimals, and key_pause 255 as its scan code 69.
    EXPECT_EQ(CFG_SaveText(ConfigFileId::EXTENDED), "opl_io_port                   0x388\n"
                                                    "mouse_acceleration            2.000000\n"
                                                    "key_pause                     69\n");
}

TEST_F(FileFormatTest, LineFeedInsideTextCannotStartALineOfItsOwn) {
    // Written as it stands, the second half would be a line of its own. It would follow the real
    // snd_channels line, and since the later of two values counts, reading it back would turn 8
    // into 99. The save writes a space for the line feed instead.
    chatmacro0_ = "one\nsnd_channels 99";
    const std::string text = CFG_SaveText(ConfigFileId::VANILLA);
    EXPECT_EQ(WrittenValue(text, "chatmacro0"), "\"one snd_channels 99\"");
    CFG_LoadText(ConfigFileId::VANILLA, text);
    EXPECT_EQ(snd_channels_, 8);
}

// A missing file makes the load report false, and number, text and key settings all keep what
// BindAll() gave them.
TEST_F(FileFormatTest, AFileThatCannotBeReadLeavesEveryDefault) {
    EXPECT_FALSE(CFG_LoadFile(ConfigFileId::VANILLA, dir_.File("missing.cfg").c_str()));
    EXPECT_EQ(snd_channels_, 8);
    EXPECT_EQ(chatmacro0_, "default0");
    EXPECT_EQ(key_fire_, 157);
    // A directory in the file's place reads as nothing, too.
    CFG_LoadFile(ConfigFileId::VANILLA, dir_.path().string().c_str());
    // Only the untouched default is compared for a directory, not the result of the load.
    EXPECT_EQ(snd_channels_, 8);
}

// Setting a value from text follows the same conversion rules as a file line, including the scan
// codes of keys and the comma in reals. It reports false for a setting that has no variable bound
// to it.
TEST_F(FileFormatTest, SetFromTextConvertsAsAFileDoes) {
    EXPECT_TRUE(CFG_SetFromText("key_fire", "74"));
    EXPECT_EQ(key_fire_, 45);
    // The scan code is remembered here too: a key 45 that was never set from text would be written
    // as 12.
    EXPECT_EQ(WrittenValue(CFG_SaveText(ConfigFileId::VANILLA), "key_fire"), "74");
    EXPECT_TRUE(CFG_SetFromText("mouse_acceleration", "3,25"));
    EXPECT_FLOAT_EQ(mouse_acceleration_, 3.25f);
    // Quotes belong to the file format, not to the conversion.
    EXPECT_TRUE(CFG_SetFromText("chatmacro0", "\"q\""));
    // In a file the same characters would lose their outer quotes and give just q.
    EXPECT_EQ(chatmacro0_, "\"q\"");
    EXPECT_FALSE(CFG_SetFromText("snd_sbport", "544"));
}

// A locale whose decimal point is a comma: on Linux built from the system's locale sources when
// they are there; Windows has the German one built in.
class CommaLocale {
  public:
    // Tries to switch the number format of the whole process to a decimal comma. It does not fail
    // the test when that is impossible; active() then stays false and the caller has to skip.
    explicit CommaLocale(const ost_test::TempDir& dir) {
#if defined(_WIN32)
        (void)dir;
        active_ = std::setlocale(LC_NUMERIC, "German_Germany.1252") != nullptr;
#else
        path_ = dir.File("locales");
        // The compiled locale goes into the temporary directory, so nothing is installed on the
        // system. The tool's messages are discarded, since its exit status is all that is needed.
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + path_ + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(("mkdir -p " + path_ + " && " + command).c_str()) != 0) {
            return;
        }
        // LOCPATH tells the C library where to look for compiled locales, so it must be set before
        // setlocale is called.
        setenv("LOCPATH", path_.c_str(), 1);
        // Only LC_NUMERIC changes, which covers the decimal point; setlocale gives null when the
        // locale cannot be loaded.
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
#endif
    }
    // The locale belongs to the process, not to this object, so leaving it set would give later
    // tests a comma in their reals. As a destructor this also runs when the test skips or fails
    // early.
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
#if !defined(_WIN32)
        unsetenv("LOCPATH");
#endif
    }
    bool active() const {
        return active_;
    }

  private:
    // Stays empty on Windows, where nothing has to be built.
    std::string path_;
    bool active_ = false;
};

TEST_F(FileFormatTest, RealsReadAndWriteUnderACommaLocale) {
    CommaLocale locale(dir_);
    if (!locale.active()) {
        GTEST_SKIP() << "cannot build a de_DE locale here (localedef or its sources missing)";
    }
    // Both spellings must be read in this locale, because a file may have been written under a
    // different one.
    for (const char* text : {"0.650000", "0,650000"}) {
        CFG_SetFromText("mouse_acceleration", text);
        // 0.65 has no exact binary form, so the comparison allows a small rounding difference.
        EXPECT_FLOAT_EQ(mouse_acceleration_, 0.65f) << text;
    }
    // Writing follows the locale: the same value is written as 0.650000 when the decimal point is
    // a point.
    EXPECT_EQ(WrittenValue(CFG_SaveText(ConfigFileId::EXTENDED), "mouse_acceleration"), "0,650000");
}

} // namespace
