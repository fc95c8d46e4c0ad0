/*
 * Feeds library lists, well formed and broken, to GD_ParseLibraryFolders and compares the returned
 * paths, in order, with the expected ones. A path counts only directly inside a second-level
 * block, whatever the blocks are called.
 */
#include "gamedata/gd_steam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;

// The list as Steam writes it today: the root itself, then each further library.
constexpr const char kSteamsList[] = R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/player/.local/share/Steam"
		"label"		""
		"contentid"		"4711"
		"totalsize"		"0"
		"apps"
		{
			"2280"		"123456"
			"path"		"/not/a/library"
		}
	}
	"1"
	{
		"path"		"/mnt/games/SteamLibrary"
		"label"		"Games"
	}
}
)";

// In Steam's own list the "path" under "apps" is three blocks deep, so it must not appear in the
// result.
TEST(LibraryFolders, PathsOfTheLibraryBlocks) {
    struct Case {
        const char* label;
        std::string text;
        Paths paths;
    };
    // A closing brace has to drop a waiting key, or "1" would be taken as the path in the row with
    // the valueless key. The explicit length 9 keeps the leading zero byte, at which a plain C
    // string would end.
    const Case cases[] = {
        {"Steam's own list",
         kSteamsList,
         {"/home/player/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        {"escapes, bare words, comments and conditions",
         "// by hand\nlibraryfolders { 0 { path \"D:\\\\Steam \\\"Library\\\"\" [$WIN32]\n"
         "label x } 1 { PATH /bare/word // a comment\n } }",
         {"D:\\Steam \"Library\"", "/bare/word"}},
        {"only two blocks deep",
         R"("path" "/top" "libraryfolders" { "path" "/one" "0" { "x" { "path" "/three" } } })",
         {}},
        {"an empty path names nothing", R"(l { 0 { "path" "" } 1 { "path" "/b" } })", {"/b"}},
        {"a block where the value would be",
         R"(l { 0 { "path" { "x" "y" } "path" "/c" } })",
         {"/c"}},
        {"a key left without a value", R"(l { 0 { "path" } 1 { "path" "/d" } })", {"/d"}},
        {"stray closing braces",
         R"(} } l { 0 { "path" "/e" } } } } x { y { "path" "/f" } })",
         {"/e", "/f"}},
        // Broken text gives what came before the break, never a piece of a cut value.
        {"a value that never ends", R"(l { 0 { "path" "/g" } 1 { "path" "/mnt/games/Ste)", {"/g"}},
        {"a list that stops after a key", R"(l { 0 { "path" "/h" } 1 { "path")", {"/h"}},
        {"nothing at all", "", {}},
        {"bytes that are no text", std::string("\0\xff{\"path\"\0", 9), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GD_ParseLibraryFolders(c.text), c.paths) << c.label;
    }
}

// A hostile list costs no more than its length: a million braces deep or a million libraries.
TEST(LibraryFolders, HugeAndDeepTextsStayBounded) {
    // Here "path" lies a million blocks deep, so nothing is returned; a parser recursing once per
    // brace could exhaust the stack.
    std::string deep(1'000'000, '{');
    deep += R"("path" "/deep")";
    EXPECT_EQ(GD_ParseLibraryFolders(deep), Paths{});
    // Surplus closing braces must leave the depth at zero, or "/after" would not be found at level
    // two.
    deep = std::string(1'000'000, '}') + R"(l { 0 { "path" "/after" } })";
    EXPECT_EQ(GD_ParseLibraryFolders(deep), Paths{"/after"});

    std::string many = "l {";
    for (int i = 0; i < 100'000; ++i) {
        many += " " + std::to_string(i) + R"( { "path" "/lib" })";
    }
    many += " }";
    // The blocks all name the same path, so the full count also shows that duplicates are kept.
    EXPECT_EQ(GD_ParseLibraryFolders(many).size(), 100'000u);
}

} // namespace
