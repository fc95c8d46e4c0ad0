/*
 * Pins down the results of the shared text, path, encoding, file and environment helpers, edge
 * cases first. Many tests walk a table of inputs and expected results and stream the input into
 * the failure message, so a new case is usually one more row. Tests that touch the disk work in a
 * TempDir, and the environment test sets its variables through ScopedEnv. Where systems differ,
 * OST_WINDOWS picks the expected value. The environment cache, errno and the captured standard
 * output outlive a single check, so they are reset or collected around the calls that use them.
 */
#include "common/m_misc.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/platform.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using ost_test::EntryNames;
using ost_test::ReadFile;
using ost_test::ScopedEnv;
using ost_test::TempDir;

// A row's size must stay below the 16 bytes of buffer, because the byte just past it,
// buffer[c.size], is read as a guard.
TEST(BoundedText, CopyAppendAndFormatReportTruncation) {
    char buffer[16];
    using namespace std::string_literals;
    // The whole size bytes: what is not copied is zeroed; the byte after them is not touched.
    const struct {
        const char* text;
        std::size_t size;
        // The s suffix keeps the zeros inside the literal, so each stored text is exactly size
        // bytes long and the padding is compared too.
        std::string stored;
        // 1 only when the text and its terminator both fit: the nine letters of "Heretic99" need
        // size 10, and with 9 the last one is cut and the result is 0.
        int result;
    } copies[] = {
        {"Heretic99", 5, "Here\0"s, 0},
        {"Heretic99", 10, "Heretic99\0"s, 1},
        {"Heretic99", 9, "Heretic9\0"s, 0},
        {"", 1, "\0"s, 1},
        {"", 3, "\0\0\0"s, 1},
        {"abc", 6, "abc\0\0\0"s, 1},
        {"abc", 1, "\0"s, 0},
    };
    for (const auto& c : copies) {
        // Filling with 'x' first makes a missing zero or a write past the end visible.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(M_CopyBounded(buffer, c.text, c.size), c.result) << c.size;
        EXPECT_EQ(std::string(buffer, c.size), c.stored) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << c.size;
    }
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(M_CopyBounded(buffer, "abc", 0), 0);
    EXPECT_EQ(buffer[0], 'x') << "size 0 writes nothing";

    char append[8] = "abc";
    EXPECT_EQ(M_AppendBounded(append, "de", sizeof append), 1);
    EXPECT_STREQ(append, "abcde");
    // Eight bytes hold seven characters and the terminator, so after "abcde" only "fg" of "fghij"
    // fits and the result reports the cut.
    EXPECT_EQ(M_AppendBounded(append, "fghij", sizeof append), 0);
    EXPECT_STREQ(append, "abcdefg");
    EXPECT_EQ(M_AppendBounded(append, "z", sizeof append), 0);
    EXPECT_STREQ(append, "abcdefg");
    // No terminator lies within the four bytes, so the search for the end of the text has to stop
    // at the given size.
    char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(M_AppendBounded(full, "z", sizeof full), 0);
    EXPECT_EQ(std::string(full, 4), "abcd") << "an unterminated full buffer stays as it was";

    char small[4];
    // The result counts the characters stored, 3 here, and not the 6 that snprintf would report
    // for the full text.
    EXPECT_EQ(M_Format(small, sizeof small, "%i", 123456), 3);
    EXPECT_STREQ(small, "123");
    EXPECT_EQ(M_Format(small, sizeof small, "%i", 12), 2);
    EXPECT_STREQ(small, "12");
    EXPECT_EQ(M_Format(small, 0, "%i", 12), 0);
}

TEST(Strings, ReplaceJoinAndCase) {
    const struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    } replaces[] = {
        {"aXbXc", "X", "YY", "aYYbYYc"},
        {"aaa", "aa", "b", "ba"},
        {"X", "X", "XX", "XX"},
        {"abcabc", "abc", "", ""},
        {"Ostrelind Doom Setup ver 3.1.0", "Doom", "Hexen", "Ostrelind Hexen Setup ver 3.1.0"},
        {"no match", "zz", "y", "no match"},
        {"keep", "", "y", "keep"},
    };
    // Matches are taken from left to right and the replacement is not searched again: "aaa" gives
    // "ba", and "X" to "XX" ends after one step. An empty pattern leaves the text alone.
    for (const auto& c : replaces) {
        EXPECT_EQ(M_StringReplace(c.text, c.pattern, c.replacement), c.result) << c.text;
    }
    EXPECT_EQ(M_StringJoin("/usr", "/", std::string("share"), ""), "/usr/share");
    EXPECT_EQ(M_DupString("copy"), "copy");

    EXPECT_FALSE(M_HasSuffix("map01.WAD", ".wad"));
    EXPECT_TRUE(M_HasSuffix("map01.wad", ".wad"));
    // A text shorter than the suffix must answer false without comparing from before its start.
    EXPECT_FALSE(M_HasSuffix("ad", ".wad"));
    EXPECT_TRUE(M_HasPrefix("-iwad", "-i"));
    EXPECT_FALSE(M_HasPrefix("-I", "-i"));
    EXPECT_FALSE(M_HasPrefix("-", "-i"));

    // The last two bytes are a capital E with an acute accent in UTF-8; its small form would end
    // in A9 instead of 89.
    std::string text = "DOOM2.WAD \xC3\x89";
    M_LowerInPlace(text);
    EXPECT_EQ(text, "doom2.wad \xC3\x89") << "only ASCII letters change";
    // Key codes too: the action key 't' answers 'T', and codes past 127 stay as they are.
    EXPECT_EQ(M_LowerAscii(84), 116);
    // Cut down to one byte this code would be 'A' again, so the range has to be tested on the
    // whole int.
    EXPECT_EQ(M_LowerAscii(0x100 + 'A'), 0x100 + 'A');
    EXPECT_EQ(M_UpperAscii('z'), 'Z');
    // '{' directly follows 'z' in ASCII, which checks the upper end of the range.
    EXPECT_EQ(M_UpperAscii('{'), '{');
}

// A number field's text: leading digits count, the rest is ignored, the int range holds.
TEST(Strings, IntegerTextIsReadAsFarAsItGoesAndClamped) {
    // Reading is decimal and stops at the first character that does not fit, so "0x1F" gives the 0
    // before the x. Values past either end become INT_MAX or INT_MIN instead of wrapping.
    const std::pair<const char*, int> cases[] = {
        {"123", 123},
        {"-45x", -45},
        {" 7", 7},
        {"", 0},
        {"abc", 0},
        {"+8", 8},
        {"0x1F", 0},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(M_ParseIntClamped(text), value) << text;
    }
}

TEST(Paths, FileNameAndDirectoryAcceptBothSeparators) {
    // The last separator of either kind splits the path. With none the directory is ".", a
    // trailing one leaves an empty name, and a file directly under the root gives an empty
    // directory, not "/".
    const struct {
        const char* path;
        const char* name;
        const char* dir;
    } cases[] = {
        {"C:\\games/doom\\doom2.wad", "doom2.wad", "C:\\games/doom"},
        {"C:\\games\\doom2.wad", "doom2.wad", "C:\\games"},
        {"doom2.wad", "doom2.wad", "."},
        {"/usr/share/games/doom/", "", "/usr/share/games/doom"},
        {"/doom2.wad", "doom2.wad", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(M_PathFileName(c.path), c.name) << c.path;
        EXPECT_EQ(M_PathDirectory(c.path), c.dir) << c.path;
    }
}

TEST(Paths, AbsoluteAsThisSystemCountsIt) {
    // On Windows a drive letter needs a separator after it: "C:games" depends on that drive's
    // current directory, "\games" on the current drive, and a digit is no drive letter.
    const struct {
        const char* path;
        bool linux_absolute;
        bool windows_absolute;
    } cases[] = {
        {"/usr/share", true, false},  {"C:\\Users\\me", false, true},
        {"c:/Users/me", false, true}, {"\\\\server\\share", false, true},
        {"C:games", false, false},    {"\\games", false, false},
        {"1:\\games", false, false},  {"games/doom", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PL_IsAbsolutePath(c.path), OST_WINDOWS ? c.windows_absolute : c.linux_absolute)
            << c.path;
    }
    EXPECT_FALSE(PL_IsAbsolutePath(nullptr));
}

TEST(Conversions, Utf8AndUtf16RoundTrip) {
    // The rows cover UTF-8 sequences of one to four bytes. U+FFFF is the last code point that fits
    // one UTF-16 unit; U+1D11E takes the pair D834 DD1E, and U+10FFFF is the last code point of
    // all.
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"doom2.wad", u"doom2.wad"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConvertMultiByteToWide(c.utf8, OST_CODE_PAGE_UTF8), c.utf16) << c.utf8;
        EXPECT_EQ(ConvertWideToMultiByte(c.utf16.c_str(), OST_CODE_PAGE_UTF8), c.utf8) << c.utf8;
    }
}

TEST(Conversions, InvalidTextFailsWithMessageAndEinval) {
    const char* bad_utf8[] = {
        "\xC3",             // cut short
        "a\xC3(",           // continuation missing
        "\xC0\xAF",         // overlong "/"
        "\xE0\x80\xAF",     // overlong "/"
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xFF",
        "\x80",
    };
    for (const char* text : bad_utf8) {
        // Successful calls need not clear errno, so without this the EINVAL of the previous row
        // could pass for this one's.
        errno = 0;
        // Only one capture of standard output can be open at a time, so each one is collected
        // before the next begins.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ConvertMultiByteToWide(text, OST_CODE_PAGE_UTF8).has_value());
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ConvertMultiByteToWide: Failed to convert path to wide encoding.\n");
        EXPECT_EQ(errno, EINVAL);
    }
    const std::u16string bad_utf16[] = {
        std::u16string(1, char16_t(0xD800)),
        std::u16string(1, char16_t(0xDC00)) + u"a",
        u"a" + std::u16string(1, char16_t(0xD83D)),
    };
    for (const std::u16string& text : bad_utf16) {
        errno = 0;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ConvertWideToMultiByte(text.c_str(), OST_CODE_PAGE_UTF8).has_value());
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ConvertWideToMultiByte: Failed to convert path to multibyte encoding.\n");
        EXPECT_EQ(errno, EINVAL);
    }
    // The text is plain ASCII, so only the code page can be the reason for the failure. The
    // capture just keeps any output out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ConvertMultiByteToWide("plain", 1252).has_value());
    testing::internal::GetCapturedStdout();
}

class Files : public testing::Test {
  protected:
    TempDir dir;
};

// Windows file names ignore case, so there the name asked for is already the one found.
TEST_F(Files, FindFileAnyCaseTriesTheNameVariants) {
    const struct {
        const char* on_disk;
        const char* asked;
        const char* found;
    } cases[] = {
        {"DOOM2.WAD", "doom2.wad", "DOOM2.WAD"},
        {"Doom2.wad", "doom2.wad", "Doom2.wad"},
        {"DOOM2.wad", "Doom2.Wad", "DOOM2.wad"},
        {"doom2.wad", "DOOM2.WAD", "doom2.wad"},
        {"Freedoom1.wad", "FREEDOOM1.WAD", "Freedoom1.wad"},
        {"D", "d", "D"},
    };
    for (const auto& c : cases) {
        // Each row gets its own directory. In a shared one the DOOM2.WAD of the first row would
        // answer the fourth row's request exactly, and no variant would be tried.
        TempDir place;
        place.Write(c.on_disk, "IWAD");
        const std::optional<std::string> found = M_FindFileAnyCase(place.File(c.asked).c_str());
        // An assertion that ends the test, because the next line reads the value.
        ASSERT_TRUE(found.has_value()) << c.asked;
        EXPECT_EQ(*found, place.File(OST_WINDOWS ? c.asked : c.found));
    }
    dir.Write("Sub/doom2.wad", "IWAD");
    EXPECT_EQ(M_FindFileAnyCase(dir.File("sub/doom2.wad").c_str()).has_value(), OST_WINDOWS)
        << "only the file name's case varies";
    EXPECT_FALSE(M_FindFileAnyCase(dir.File("dOoM2.wAd2").c_str()).has_value());
    // A directory counts as found too, not just a regular file.
    EXPECT_EQ(M_FindFileAnyCase(dir.File("Sub").c_str()), dir.File("Sub"));
}

TEST_F(Files, ExistenceSizeAndSaving) {
    const std::string file = dir.Write("data.bin", "0123456789");
    EXPECT_EQ(M_PathExists(file.c_str()), 1);
    EXPECT_EQ(M_PathExists(dir.path().string().c_str()), 1);
    EXPECT_EQ(M_PathExists(dir.File("absent").c_str()), 0);

    FILE* open = M_OpenFile(file.c_str(), "rb");
    ASSERT_NE(open, nullptr);
    // Measuring has to leave the read position where the caller had it, so the position is moved
    // off the start first.
    std::fseek(open, 3, SEEK_SET);
    EXPECT_EQ(M_SizeOfFile(open), 10);
    EXPECT_EQ(std::ftell(open), 3);
    std::fclose(open);

    const std::string saved = dir.File("saved.bin");
    // The zero in the middle shows that the given length decides what is written, not the end of a
    // C string.
    EXPECT_EQ(M_SaveBuffer(saved.c_str(), "abc\0def", 7), 1);
    EXPECT_EQ(ReadFile(saved), std::string("abc\0def", 7));
    EXPECT_EQ(M_SaveBuffer(dir.File("no/such/dir").c_str(), "abc", 3), 0);
#if !defined(_WIN32)
    // /dev/full accepts the buffered write and fails when it is flushed at close.
    EXPECT_EQ(M_SaveBuffer("/dev/full", "abc", 3), 0);
#endif

    const std::string made = dir.File("made");
    M_CreateDir(made.c_str());
    // The second call meets a directory that is already there and must leave it in place.
    M_CreateDir(made.c_str());
    EXPECT_TRUE(fs::is_directory(made));
    M_DeleteFile(file.c_str());
    EXPECT_FALSE(fs::exists(file));
}

TEST(ReplaceFile, FailureLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    // A directory with something in it cannot be replaced by a file, which makes the first call
    // fail; the second fails because its parent directory does not exist.
    dir.Write("folder/inside", "kept");
    EXPECT_EQ(M_ReplaceFile(dir.File("folder").c_str(), "x"), 0);
    EXPECT_EQ(ReadFile(dir.File("folder/inside")), "kept");
    EXPECT_EQ(M_ReplaceFile(dir.File("absent/default.cfg").c_str(), "x"), 0);
    EXPECT_EQ(EntryNames(dir.path()), std::vector<std::string>{"folder"});
}

// Names are compared as the system compares them: exactly on Linux, ignoring case on Windows.
TEST(EnvValue, NamesAreComparedAsTheSystemDoesAndValuesCached) {
    ScopedEnv unset("OST_TEST_UNSET", nullptr);
    ScopedEnv set("OST_TEST_SET", "value");
    // Drops answers cached before the two variables were set up; without it an earlier lookup
    // could hide them.
    M_ResetEnvCache();
    EXPECT_EQ(M_EnvValue("OST_TEST_UNSET"), nullptr);
    ASSERT_NE(M_EnvValue("OST_TEST_SET"), nullptr);
    EXPECT_STREQ(M_EnvValue("OST_TEST_SET"), "value");
    if (OST_WINDOWS) {
        EXPECT_STREQ(M_EnvValue("ost_test_set"), "value");
    } else {
        EXPECT_EQ(M_EnvValue("ost_test_set"), nullptr) << "environment names are case-sensitive";
    }

    // Kept to show that a cached answer stays the same pointer with the same text while the
    // variable changes. It is not read again after the reset below.
    const char* first = M_EnvValue("OST_TEST_SET");
    {
        ScopedEnv later_unset("OST_TEST_UNSET", "now set");
        ScopedEnv later_set("OST_TEST_SET", "changed");
        EXPECT_EQ(M_EnvValue("OST_TEST_UNSET"), nullptr) << "an absent answer is cached too";
        EXPECT_EQ(M_EnvValue("OST_TEST_SET"), first);
        EXPECT_STREQ(first, "value");
        M_ResetEnvCache();
        EXPECT_STREQ(M_EnvValue("OST_TEST_UNSET"), "now set");
        EXPECT_STREQ(M_EnvValue("OST_TEST_SET"), "changed");
    }
    // The cache still holds the values of the inner scope, which has ended, so it is emptied for
    // later tests.
    M_ResetEnvCache();
}

} // namespace

// The Windows C runtime splits the line back into exactly these arguments.
TEST(WindowsCommandLine, QuotesOnlyWhatItMustAndDoublesBackslashesBeforeQuotes) {
    // Only blanks, tabs, quotes and empty arguments call for quoting. Backslashes are doubled just
    // before a quote, the closing one included, or a final one would turn it into a literal quote.
    // In the fifth row one backslash and a quote become three backslashes and a quote; the last
    // row needs no quotes, so its backslashes stay.
    const struct {
        std::vector<std::string> arguments;
        const char* line;
    } cases[] = {
        {{"game.exe", "@C:\\tmp\\ostrelin.rsp"}, "game.exe @C:\\tmp\\ostrelin.rsp"},
        {{"with blank", "tab\there", ""}, "\"with blank\" \"tab\there\" \"\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"C:\\dir with blank\\"}, "\"C:\\dir with blank\\\\\""},
        {{"back\\\"q"}, "\"back\\\\\\\"q\""},
        {{"\\\\server\\share\\"}, "\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(M_WindowsCommandLine(c.arguments), c.line);
    }
}
