/*
 * Checks how the text of a Heroic install list becomes pairs of game number and install path. Each
 * test passes text through one helper, which calls the parser and flattens its result, and
 * compares the pairs with those expected. No files are read and no state is shared, so the tests
 * can run in any order.
 */
#include "gamedata/gd_heroic.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Copies both fields into pairs, whose ready-made equality lets whole lists be compared; order and
// duplicates count.
Entries Parse(const std::string& text) {
    Entries entries;
    for (const GdHeroicInstall& install : GD_ParseHeroicInstalled(text)) {
        entries.emplace_back(install.game_number, install.install_path);
    }
    return entries;
}

// A list as Heroic writes it, with fields of its own the program does not know.
constexpr const char kHeroicsList[] = R"({
  "installed": [
    {
      "platform": "windows",
      "executable": "",
      "install_path": "/home/player/Games/Heroic/DOOM II",
      "install_size": "34.2 MiB",
      "is_dlc": false,
      "version": "1.9",
      "appName": "1435848814",
      "installedDLCs": [{"appName": "1", "install_path": "/not/a/game"}],
      "language": "en-US",
      "versionEtag": null,
      "buildId": 5.5
    },
    { "appName": "1432899949", "install_path": "/home/player/Games/Heroic/Plutonia" }
  ]
})";

TEST(HeroicInstalled, EntriesWithANumberAndAPath) {
    struct Case {
        const char* label;
        // A std::string, not a char pointer, because the NUL case must keep its bytes past the
        // NUL: 15 up to "]", the NUL and "}" make the 17 given.
        std::string text;
        Entries entries;
    };
    // Bad entries are dropped singly: of the six in the third case only "4" has a non-empty number
    // and a string path. The DLC nested in the first list must not appear as a game.
    const Case cases[] = {
        {"Heroic's own list",
         kHeroicsList,
         {{"1435848814", "/home/player/Games/Heroic/DOOM II"},
          {"1432899949", "/home/player/Games/Heroic/Plutonia"}}},
        {"a game number written as a number",
         R"({"installed":[{"appName":1,"install_path":"/a"}]})",
         {{"1", "/a"}}},
        {"entries lacking a field or with fields of the wrong kind",
         R"({"installed":[{"appName":"1"},{"install_path":"/b"},{"appName":"2","install_path":3},
            {"appName":"3","install_path":["/c"]},{"appName":"","install_path":"/d"},
            {"appName":"4","install_path":"/e"}]})",
         {{"4", "/e"}}},
        {"a list only at the top",
         R"({"other":{"installed":[{"appName":"1","install_path":"/f"}]}})",
         {}},
        {"no list", R"({"installed":{"appName":"1","install_path":"/g"}})", {}},
        {"an array at the top", R"([{"appName":"1","install_path":"/h"}])", {}},
        // Text that is not a whole list gives nothing, not the entries before the fault.
        {"cut short", R"({"installed":[{"appName":"1","install_path":"/i"},{"appName":"2")", {}},
        {"text after the list", std::string(kHeroicsList) + "}", {}},
        {"not UTF-8", "{\"installed\":[{\"appName\":\"1\",\"install_path\":\"/\xff\"}]}", {}},
        {"empty", "", {}},
        {"a NUL inside", std::string("{\"installed\":[]\0}", 17), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.text), c.entries) << c.label;
    }
}

TEST(HeroicInstalled, DeepNestingGivesNothingWithoutExhaustingTheStack) {
    // Balanced brackets, so only depth and the array at the top stand against it.
    const std::string deep = std::string(2'000'000, '[') + std::string(2'000'000, ']');
    EXPECT_EQ(Parse(deep), Entries{});
    // Here the nesting sits under the key the parser looks for, and is never closed.
    const std::string open = "{\"installed\":" + std::string(2'000'000, '[');
    EXPECT_EQ(Parse(open), Entries{});
}

} // namespace
