/*
 * Checks the program's argument list from the first search to its rewriting by response files and
 * by files dropped on the program. The list is program-wide: a test fills it with M_SetArgs, calls
 * the function that reads or rewrites it, and compares the result through M_Args or a search.
 * Files are real ones in a temporary directory of the test. Errors that end the program run in a
 * child process, where the exit status and the message are matched.
 */
#include "common/m_argv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "common/i_system.h"
#include "common/m_misc.h"
#include "common/platform.h"
#include "tests/support/death_test.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using ost_test::StderrIs;
using ost_test::TempDir;

// A result is the argument's index, and 0 means not found, which is free for that because index 0
// is the program. "-extraconfig" is found at 4, but with one value required the answer is 0, as
// nothing follows it.
TEST(ArgSearch, FindsOptionsIgnoringCaseAndNeedsTheirValues) {
    M_SetArgs(Args{"prog", "-config", "a.cfg", "-NoGui", "-extraconfig"});
    EXPECT_EQ(M_FindArg("-nogui"), 3);
    EXPECT_EQ(M_HasArg("-NOGUI"), 1);
    EXPECT_EQ(M_FindArgWithValues("-config", 1), 1);
    EXPECT_EQ(M_FindArg("-extraconfig"), 4);
    EXPECT_EQ(M_FindArgWithValues("-extraconfig", 1), 0);
    // A shortened option is not a match.
    EXPECT_EQ(M_HasArg("-nogu"), 0);
    EXPECT_EQ(M_HasArg("prog"), 0) << "argument 0 is the program, never an option";
    M_SetArgs(Args{"prog", "-config"});
    EXPECT_EQ(M_FindArgWithValues("-config", 1), 0);
    EXPECT_EQ(M_FindArg("-config"), 1);
}

TEST(ArgSearch, CopiesTheProcessArguments) {
    char first[] = "/usr/games/ostrelind-heretic-setup";
    char second[] = "-nogui";
    char* argv[] = {first, second};
    M_SetArgs(2, argv);
    // Overwrites the caller's buffer after the call; "-nogui" is still found only if the strings
    // were copied. The new text has the same length, so it fits.
    std::strcpy(second, "-other");
    EXPECT_EQ(M_HasArg("-nogui"), 1);
    EXPECT_STREQ(M_ProgramBaseName(), "ostrelind-heretic-setup");
}

TEST(ProgramDir, IsTheDirectoryOfArgumentZeroWithASeparator) {
    // The directories stand without their separator, which the check adds: for "/ostrelind-setup"
    // an empty one becomes the root. The backslash case is expected to split on every system.
    const struct {
        const char* arg0;
        const char* dir;
        const char* base;
    } cases[] = {
        {"/opt/ost/ostrelind-setup", "/opt/ost", "ostrelind-setup"},
        {"build/ostrelind-setup", "build", "ostrelind-setup"},
        {"/ostrelind-setup", "", "ostrelind-setup"},
        {"C:\\games\\setup.exe", "C:\\games", "setup.exe"},
    };
    for (const auto& c : cases) {
        M_SetArgs(Args{c.arg0});
        M_RecordProgramDir();
        EXPECT_EQ(M_ProgramDir(), std::string(c.dir) + OST_DIR_SEPARATOR) << c.arg0;
        EXPECT_STREQ(M_ProgramBaseName(), c.base) << c.arg0;
    }
    // A bare name, as a start through PATH gives: the directory of the program's own path.
    M_SetArgs(Args{"ostrelind-setup"});
    M_RecordProgramDir();
    EXPECT_EQ(M_ProgramDir(), M_PathDirectory(PL_OwnExecutablePath().c_str()) + OST_DIR_SEPARATOR);
    EXPECT_STREQ(M_ProgramBaseName(), "ostrelind-setup");
}

// A quote opens only at the start of an argument, so a"b keeps its quote. The closing quote ends
// the argument even with no space after it: "ab"cd gives ab and cd. A pair of quotes with nothing
// inside gives one empty argument, while blank text gives none.
TEST(ResponseSplit, SplitsOnWhiteSpaceAndQuotes) {
    using namespace std::string_view_literals;
    const struct {
        // A view with its own length, so that the last case can go on past its NUL bytes.
        std::string_view text;
        Args args;
    } cases[] = {
        {"-warp 1 \"2 3\"\n", {"-warp", "1", "2 3"}},
        {"  \t\r\n\v\f ", {}},
        {"", {}},
        {"\"\"", {""}},
        {"a\"b c", {"a\"b", "c"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"-file\r\nC:\\x.wad\r\n", {"-file", "C:\\x.wad"}},
        {"\"quoted\ttab\" last", {"quoted\ttab", "last"}},
        // Each argument is a C string: a NUL byte ends it, the scan goes on.
        {"-war\0p 1\n\"a\0b\" c"sv, {"-war", "1", "a", "c"}},
    };
    for (const auto& c : cases) {
        Args out;
        EXPECT_EQ(M_SplitResponseText(c.text, out, 100), ResponseSplit::OK) << c.text;
        EXPECT_EQ(out, c.args) << c.text;
    }
}

// A line break inside quotes counts as unclosed. Arguments finished before the error stay in the
// list: "a b c" with room for two keeps a and b. The space at the end of "a b " asks for no third
// place.
TEST(ResponseSplit, ReportsUnclosedQuotesAndTooManyArguments) {
    const struct {
        const char* text;
        std::size_t capacity;
        ResponseSplit result;
        Args kept;
    } cases[] = {
        {"a \"unclosed", 100, ResponseSplit::UNCLOSED_QUOTE, {"a"}},
        {"\"line\nbreak\"", 100, ResponseSplit::UNCLOSED_QUOTE, {}},
        {"a b c", 2, ResponseSplit::TOO_MANY, {"a", "b"}},
        {"a b", 2, ResponseSplit::OK, {"a", "b"}},
        {"a b ", 2, ResponseSplit::OK, {"a", "b"}},
        {"", 0, ResponseSplit::OK, {}},
    };
    for (const auto& c : cases) {
        // Starts with an entry to show that the split appends and that the capacity counts new
        // arguments only: with room for two, a and b still fit behind "prog".
        Args out{"prog"};
        EXPECT_EQ(M_SplitResponseText(c.text, out, c.capacity), c.result) << c.text;
        out.erase(out.begin());
        EXPECT_EQ(out, c.kept) << c.text;
    }
}

class ResponseFiles : public testing::Test {
  protected:
    void SetUp() override {
        // Never a real message box, whatever display the test runs under.
        I_SetErrorBoxHook([](const char*, const char*) {});
    }
    // The hook is program-wide and would stay in force for tests outside this fixture.
    void TearDown() override { I_SetErrorBoxHook(nullptr); }

    // A response file holding count arguments a0, a1, ...
    std::string Numbered(const char* name, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "a" + std::to_string(i) + "\n";
        }
        return dir.Write(name, text);
    }

    // Each test gets a fixture object of its own, so files of the same name in two tests do not
    // meet.
    TempDir dir;
};

// The neighbours keep their order around the inserted arguments, and the quoted "2 3" arrives as
// one. The notice names the file as it was given, without the "@".
TEST_F(ResponseFiles, AtFileIsReplacedInPlace) {
    const std::string rsp = dir.Write("args.rsp", "-warp 1 \"2 3\"\n");
    M_SetArgs(Args{"prog", "-before", "@" + rsp, "-after"});
    testing::internal::CaptureStdout();
    M_ExpandResponseFiles();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Found response file " + rsp + "!\n");
    EXPECT_EQ(M_Args(), (Args{"prog", "-before", "-warp", "1", "2 3", "-after"}));
}

// The scan goes on after the arguments a file gave: an empty file hides nothing that follows it,
// and what a file gave is not examined again.
TEST_F(ResponseFiles, ScanGoesOnAfterTheArgumentsAFileGave) {
    const std::string empty = dir.Write("empty.rsp", "");
    const std::string blank = dir.Write("blank.rsp", " \n\t\n");
    const std::string a = dir.Write("a.rsp", "-a");
    const std::string inner = dir.Write("inner.rsp", "-inner");
    // Refers to the inner file at both its start and its end, so a scan that resumed too early at
    // either place would turn up "-inner".
    const std::string nested = dir.Write("nested.rsp", "@" + inner + " x @" + inner);
    const struct {
        Args before;
        Args after;
    } cases[] = {
        {{"prog", "@" + empty, "@" + a}, {"prog", "-a"}},
        {{"prog", "@" + empty, "@" + empty, "@" + blank, "@" + a, "-z"}, {"prog", "-a", "-z"}},
        {{"prog", "@" + a, "@" + empty, "@" + a}, {"prog", "-a", "-a"}},
        {{"prog", "@" + nested, "-z"}, {"prog", "@" + inner, "x", "@" + inner, "-z"}},
    };
    for (const auto& c : cases) {
        M_SetArgs(c.before);
        // Swallows the notice printed for each file; only the list matters here.
        testing::internal::CaptureStdout();
        M_ExpandResponseFiles();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(M_Args(), c.after) << c.before[1];
    }
}

// The option leaves "-_" in its place and the file name gives way to the contents, so "-RESPONSE
// file -z" becomes "-_ -skill 4 -z". As the last argument it has no name to read and stays as it
// is, without an error.
TEST_F(ResponseFiles, ResponseOptionNeedsAFileName) {
    const std::string rsp = dir.Write("opts.rsp", "-skill 4");
    const struct {
        Args before;
        Args after;
    } cases[] = {
        {{"prog", "-RESPONSE", rsp, "-z"}, {"prog", "-_", "-skill", "4", "-z"}},
        {{"prog", "-x", "-response"}, {"prog", "-x", "-response"}},
        {{"prog", "-response"}, {"prog", "-response"}},
        {{"prog", "-response", rsp, "-response", rsp},
         {"prog", "-_", "-skill", "4", "-_", "-skill", "4"}},
    };
    for (const auto& c : cases) {
        M_SetArgs(c.before);
        testing::internal::CaptureStdout();
        M_ExpandResponseFiles();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(M_Args(), c.after);
    }
}

TEST_F(ResponseFiles, FillsUpToTheLimit) {
    // 99 entries in all: within the limit.
    const std::string rsp = Numbered("98.rsp", 98);
    M_SetArgs(Args{"prog", "@" + rsp});
    testing::internal::CaptureStdout();
    M_ExpandResponseFiles();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(M_ArgCount(), 99);
    // The program takes index 0 and the names count from a0, so index 98 holds a97.
    EXPECT_EQ(M_Args()[98], "a97");
}

// The whole list, program included, must stay below 100 entries. A file of 100 arguments overruns
// by itself. One of 99 fits but makes 100 with the program, and so does one of 98 with "-x" after
// it; both are reported as too many following arguments.
TEST_F(ResponseFiles, LimitsAreFatal) {
    // The program and 99 options make 100 entries before the response file is reached, so the list
    // is already full there.
    Args long_line{"prog"};
    for (int i = 1; i < 100; ++i) {
        long_line.push_back("-x");
    }
    long_line.push_back("@" + Numbered("one.rsp", 1));
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{"prog", "@" + Numbered("100.rsp", 100)}, "Too many arguments in the response file!"},
        {{"prog", "@" + Numbered("99.rsp", 99)}, "Too many arguments following the response file!"},
        {{"prog", "@" + Numbered("98.rsp", 98), "-x"},
         "Too many arguments following the response file!"},
        {long_line, "Too many arguments up to the response file!"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                M_SetArgs(c.args);
                M_ExpandResponseFiles();
            },
            testing::ExitedWithCode(ost_test::kFatalStatus),
            StderrIs(std::string(c.message) + "\n\n"))
            << c.message;
    }
}

// Named as given, here relative to the test's directory: on Windows a death test's child runs
// the test afresh, in a temporary directory of its own.
TEST_F(ResponseFiles, BadFilesAreFatalAndNameTheFile) {
    // The text ends inside the quotes, with no line break to stop at first.
    dir.Write("quote.rsp", "-warp 1 \"2 3");
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"quote.rsp", "Quotes unclosed in response file 'quote.rsp'"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                M_SetArgs(Args{"prog", "-nogui", "@" + c.path});
                M_ExpandResponseFiles();
            },
            testing::ExitedWithCode(ost_test::kFatalStatus), StderrIs(c.message + "\n\n"));
    }
    // The working directory belongs to the whole process, so later tests would otherwise start in
    // this one's.
    fs::current_path(cwd);
}

// A directory is no response file, just as a missing one.
TEST_F(ResponseFiles, MissingFileExitsWithStatusOne) {
    const std::string folder = dir.File("folder.rsp");
    M_CreateDir(folder.c_str());
    // Tries both ways to name a file, the option and the "@". The status expected is a plain 1,
    // not the one of a fatal error.
    for (const Args& args : {Args{"prog", "-response", dir.File("absent.rsp")},
                             Args{"prog", "-nogui", "@" + folder}}) {
        EXPECT_EXIT(
            {
                // The message goes to standard output; show it where the death test looks.
                dup2(2, 1);
                M_SetArgs(args);
                M_ExpandResponseFiles();
            },
            testing::ExitedWithCode(1), StderrIs("\nNo such response file!"))
            << args.back();
    }
}

// Compares in lower case only, yet DOOM2.WAD below has to pass as an IWAD. The name must therefore
// arrive in lower case and without its directory.
bool TestIwadName(const char* name) {
    return std::strcmp(name, "doom2.wad") == 0 || std::strcmp(name, "heretic.wad") == 0;
}

class LooseFiles : public testing::Test {
  protected:
    // A real file whose first bytes are a valid demo header.
    std::string Demo(const char* name) {
        // The length is given because the header contains NUL bytes, at which a string made from
        // the literal alone would end.
        return dir.Write(name, std::string("\x6d\x02\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12));
    }
    // The contents are the same for every name, so a patch or text file made here can be told
    // apart by its name alone.
    std::string Plain(const char* name) { return dir.Write(name, "PWAD"); }

    // Puts the program in front, where index 0 is expected to hold it, and takes it off again so
    // that the expected lists show only the rest.
    Args Collect(Args args) {
        args.insert(args.begin(), "prog");
        M_SetArgs(args);
        M_CollectLooseFiles(TestIwadName);
        Args result = M_Args();
        result.erase(result.begin());
        return result;
    }

    TempDir dir;
};

// The files are given as patch, demo, IWAD and WAD, but the options come out in a fixed order:
// IWAD, merge, patch, demo.
TEST_F(LooseFiles, BecomeOptionsInFrontOfTheirFiles) {
    const std::string iwad = Plain("DOOM2.WAD");
    const std::string wad = Plain("map.wad");
    const std::string demo = Demo("run.lmp");
    const std::string deh = Plain("fix.deh");
    EXPECT_EQ(Collect({deh, demo, iwad, wad}),
              (Args{"-iwad", iwad, "-merge", wad, "-deh", deh, "-playdemo", demo}));
}

// One IWAD and one demo can be named, and the first of each wins. A second one is not dropped but
// joins the "-merge" files.
TEST_F(LooseFiles, OnlyTheFirstOfAKindIsSpecial) {
    const std::string doom2 = Plain("doom2.wad");
    const std::string heretic = Plain("heretic.wad");
    const std::string demo1 = Demo("a.lmp");
    const std::string demo2 = Demo("b.lmp");
    EXPECT_EQ(Collect({doom2, heretic}), (Args{"-iwad", doom2, "-merge", heretic}));
    EXPECT_EQ(Collect({demo1, demo2}), (Args{"-merge", demo2, "-playdemo", demo1}));
}

// None of the three demos is played: twelve bytes of 7 fail the header test, four zero bytes are
// too few for a header, and the last file does not exist. All three go to "-merge" in the order
// given. In the second list the text file gets no option and moves to the front, and both patch
// types share one "-deh", with capitals in the extension accepted.
TEST_F(LooseFiles, ClassifiesByNameAndDemoHeader) {
    const std::string bad_demo = dir.Write("bad.lmp", std::string(12, '\x07'));
    const std::string short_demo = dir.Write("short.lmp", std::string(4, '\0'));
    const std::string absent_demo = dir.File("absent.lmp");
    const std::string hhe = Plain("patch.HHE");
    const std::string seh = Plain("patch.seh");
    const std::string text = Plain("readme.txt");
    const std::string wad = Plain("maps.wad");
    EXPECT_EQ(Collect({bad_demo, short_demo, absent_demo}),
              (Args{"-merge", bad_demo, short_demo, absent_demo}));
    EXPECT_EQ(Collect({wad, hhe, text, seh}), (Args{text, "-merge", wad, "-deh", hhe, seh}));
}

// Absolute as the system writes it: "/..." on Linux; "X:\..." or "\\..." on Windows.
TEST_F(LooseFiles, AnythingButAbsolutePathsLeavesTheListAlone) {
    const std::string wad = Plain("map.wad");
    // Each case pairs a good absolute path with one argument of another kind. That one is enough
    // to leave the good path without its option too.
    std::vector<Args> cases = {{wad, "maps/e1.wad"}, {wad, "-warp"}, {"@" + wad}};
    if (OST_WINDOWS) {
        // Near misses of the two Windows forms: no drive, no backslash after the colon, a forward
        // slash, a single leading backslash, a share with no name, and a digit for the drive.
        cases.insert(cases.end(), {{wad, "/usr/e1.wad"},
                                   {wad, "C:e1.wad"},
                                   {wad, "C:/e1.wad"},
                                   {wad, "\\e1.wad"},
                                   {wad, "\\\\"},
                                   {wad, "1:\\e1.wad"}});
    } else {
        // "/a" is left alone although it starts with a slash, unlike the longer temporary paths of
        // the other tests. The Windows forms are not absolute here.
        cases.insert(cases.end(), {{wad, "/a"}, {wad, "C:\\e1.wad"}, {wad, "\\\\server\\e1.wad"}});
    }
    for (const Args& args : cases) {
        EXPECT_EQ(Collect(args), args) << args.back();
    }
    // The other form of an absolute path on Windows: a network share.
    const std::string share = "\\\\server\\share\\e1.wad";
    // The same text is a loose file on Windows and an ordinary argument elsewhere, where it comes
    // back unchanged.
    const Args share_result = OST_WINDOWS ? Args{"-merge", share} : Args{share};
    EXPECT_EQ(Collect({share}), share_result);
    // A list with nothing but the program gains no options.
    M_SetArgs(Args{"prog"});
    M_CollectLooseFiles(TestIwadName);
    EXPECT_EQ(M_Args(), Args{"prog"});
}

// Which bytes count depends on the first. With 4, the limits are 9 for the second byte and 99 for
// the third, and the fourth is free: 4, 9, 99, 255 passes and 4, 10 fails. With 104 the tested
// bytes lie one further on, with limits 5, 9 and 99: 104, 5, 9, 99 passes and 104, 6 fails. First
// bytes of 5, 103, 110 and 255 are refused even with zeros behind them.
TEST(DemoHeader, TestsTheRightThreeBytes) {
    const struct {
        unsigned char bytes[4];
        bool demo;
    } cases[] = {
        {{0, 0, 0, 0}, true},    {{4, 9, 99, 255}, true},  {{4, 10, 0, 0}, false},
        {{4, 0, 100, 0}, false}, {{5, 0, 0, 0}, false},    {{104, 5, 9, 99}, true},
        {{104, 6, 0, 0}, false}, {{104, 0, 10, 0}, false}, {{104, 0, 0, 100}, false},
        {{109, 0, 0, 0}, true},  {{111, 0, 0, 0}, true},   {{110, 0, 0, 0}, false},
        {{103, 0, 0, 0}, false}, {{255, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        // The rest of the header is zero, so the four bytes of the case alone decide the result.
        unsigned char header[DEMO_HEADER_SIZE] = {};
        std::memcpy(header, c.bytes, sizeof c.bytes);
        EXPECT_EQ(M_IsDemoHeader(header), c.demo)
            << int(c.bytes[0]) << " " << int(c.bytes[1]) << " " << int(c.bytes[2]) << " "
            << int(c.bytes[3]);
    }
}

} // namespace
