/*
 * Runs file selectors through simulated keys and clicks and checks both what they show and what
 * they store. A selector edits a string owned by the test through a pointer, so the tests read
 * that string directly to see a commit and change it directly to see a redraw. Return or a left
 * click starts an edit, Return or a click elsewhere commits it and raises "changed", and Escape
 * drops it.
 */
#include <string>
#include <vector>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

using FileSelectorTest = ToolkitTest;

// The list ends at the null pointer, as no length is passed along with it.
const char* const kWadExtensions[] = {"wad", "lmp", "deh", nullptr};

// Logs the widget the signal came from, so a test can check the sender as well as the number of
// signals.
void RecordWidget(TsWidget* widget, void* log) {
    static_cast<std::vector<TsWidget*>*>(log)->push_back(widget);
}

TEST_F(FileSelectorTest, MarkThenABlackFieldScrollingALongPath) {
    std::string iwad = "/usr/share/games/doom/freedoom2.wad";
    std::string patches;
    TsWidget* focused = TS_CreateFileSelector(&iwad, 34, "Select a WAD file", kWadExtensions);
    TsWidget* idle = TS_CreateFileSelector(&patches, 34, "Select directory containing GUS patches",
                                           TS_DIRECTORY_EXTENSIONS);
    TS_Measure(focused);
    // The width stays as given although the path has 35 characters.
    EXPECT_EQ(focused->width, 34);
    EXPECT_EQ(focused->height, 1);
    OpenWindowAt(nullptr, 0, 1, {focused, idle});
    Settle();
    ASSERT_EQ(focused->has_focus, 1);
    // The mark and a space take 2 of the 34 columns. Of the 32 left, one shows the cut, 30 show
    // the end of the path and the last stays free for the cursor.
    EXPECT_EQ(WidgetText(focused), "≡ «share/games/doom/freedoom2.wad ");
    EXPECT_EQ(WidgetText(idle), "≡ " + std::string(32, ' '));
    // The mark in the window's colours; the field grey with the focus, black otherwise.
    EXPECT_EQ(WidgetAttrs(focused), "1f1f" + Repeat("7f", 32));
    EXPECT_EQ(WidgetAttrs(idle), "1f1f" + Repeat("0f", 32));

    // A path longer than W - 3 shows as « and its last W - 4 characters.
    iwad += "/and/further/down/the/tree";
    PushKey(SDL_SCANCODE_RETURN);
    Settle();
    EXPECT_EQ(WidgetText(focused), "≡ «.wad/and/further/down/the/tree_");
    // The cursor cell is the field's 0f with the blink bit added, 8f.
    EXPECT_EQ(WidgetAttrs(focused), "1f1f" + Repeat("0f", 31) + "8f");
    DismissAllWindows();
}

TEST_F(FileSelectorTest, CommitsRaiseChangedOnTheSelector) {
    std::string path = "old.wad";
    std::vector<TsWidget*> changed;
    TsWidget* selector = TS_CreateFileSelector(&path, 30, "Select a WAD file", kWadExtensions);
    TS_ConnectSignal(selector, "changed", RecordWidget, &changed);
    TsWidget* other = TS_CreateButton("Other");
    OpenWindowAt(nullptr, 0, 1, {selector, other});
    Settle();

    PushKey(SDL_SCANCODE_RETURN);
    // Editing starts with the old path in place, so its seven characters have to be deleted first.
    for (int i = 0; i < 7; ++i) {
        PushKey(SDL_SCANCODE_BACKSPACE);
    }
    Type("/srv/wads/heretic.wad");
    PushKey(SDL_SCANCODE_RETURN);
    Settle();
    EXPECT_EQ(path, "/srv/wads/heretic.wad");
    // One entry for the whole edit: typing and deleting raise nothing until the commit.
    EXPECT_EQ(changed, std::vector<TsWidget*>{selector});

    // A left click starts editing; a click elsewhere commits.
    Click(selector->x + 5, selector->y);
    Type("x");
    Click(other->x, other->y);
    // The click landed near the start of the field, yet the typed letter is added at the end of
    // the path.
    EXPECT_EQ(path, "/srv/wads/heretic.wadx");
    EXPECT_EQ(changed.size(), 2u);
    // Leaving the edit by a click has to restore the key mode too, not only leaving it with
    // Return.
    EXPECT_EQ(TS_CurrentInputMode(), TS_KEYS_TRANSLATED);

    // Delete on the idle selector empties the path without "changed"; Escape drops an edit.
    Click(selector->x + 5, selector->y, SDL_BUTTON_RIGHT);
    // The right click just before this must not open an edit, because Delete is meant for the idle
    // selector.
    PushKey(SDL_SCANCODE_DELETE);
    Settle();
    EXPECT_EQ(path, "");
    PushKey(SDL_SCANCODE_RETURN);
    Type("abc");
    PushKey(SDL_SCANCODE_ESCAPE);
    Settle();
    EXPECT_EQ(path, "");
    EXPECT_EQ(changed.size(), 2u);
}

TEST_F(FileSelectorTest, ADirectorySelectorStoresWhatIsTyped) {
    std::string directory = "";
    const char* prompt = "Select directory containing GUS patches";
    TsWidget* selector = TS_CreateFileSelector(&directory, 34, prompt, TS_DIRECTORY_EXTENSIONS);
    // This compares pointers, not text: the selector hands back the very prompt it was given.
    EXPECT_EQ(TS_FileSelectorPrompt(selector), prompt);
    EXPECT_EQ(TS_FileSelectorExtensions(selector), TS_DIRECTORY_EXTENSIONS);
    EXPECT_STREQ(TS_DIRECTORY_EXTENSIONS[0], "__directory__");
    EXPECT_EQ(TS_DIRECTORY_EXTENSIONS[1], nullptr);
    TsWidget* label = TS_CreateLabel("not a selector");
    // Any widget may be passed in; one that is not a selector gives null.
    EXPECT_EQ(TS_FileSelectorPrompt(label), nullptr);
    // The label was never put in a window, so the test has to destroy it itself.
    TS_DestroyWidget(label);

    OpenWindowAt(nullptr, 0, 1, {selector});
    Settle();
    PushKey(SDL_SCANCODE_RETURN);
    // The path is stored as typed, with its trailing slash and without a check that the directory
    // exists.
    Type("/no/such/directory/");
    PushKey(SDL_SCANCODE_RETURN);
    Settle();
    EXPECT_EQ(directory, "/no/such/directory/");
}

} // namespace
} // namespace ost_test
