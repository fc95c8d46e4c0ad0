/*
 * Checks how the string and integer input boxes are drawn, edited and committed. Most tests open a
 * box in a window, queue SDL events and settle the toolkit, then compare the bound variable, the
 * number of "changed" signals and the cells on screen; two dispatch key codes straight to a box
 * that has no window. An edit starts with Enter or a left click, and the bound variable keeps its
 * value until the edit is committed. Text must be sent after the edit has started, because typed
 * characters are delivered only while text-input mode is on.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

using InputBoxTest = ToolkitTest;

// One step of typing: a key press, or text as the keyboard delivers it in text-input mode.
struct Input {
    // Ignored by Send() when text is set, so an entry carries either a key or a text and not both.
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    const char* text = nullptr;
};
Input K(SDL_Scancode key) {
    return {key, nullptr};
}
Input T(const char* text) {
    return {SDL_SCANCODE_UNKNOWN, text};
}
// Sends the whole list without settling in between, so the box must cope with Enter, text and
// Enter arriving in one batch. The order of the list is the order of the edit.
void Send(const std::vector<Input>& inputs) {
    for (const Input& input : inputs) {
        if (input.text != nullptr) {
            Type(input.text);
        } else {
            PushKey(input.key);
        }
    }
}

constexpr SDL_Scancode kEnter = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode kEscape = SDL_SCANCODE_ESCAPE;
constexpr SDL_Scancode kBackspace = SDL_SCANCODE_BACKSPACE;

// Edits the box alone in a window with the inputs and closes it; the number of "changed".
int EditInWindow(TsWidget* box, const std::vector<Input>& inputs) {
    // The signal writes into this local through its address, so the window has to be dismissed
    // before the function returns. Dismissing also commits an edit that is still open, which is
    // why the count is returned last.
    int changed = 0;
    TS_ConnectSignal(box, "changed", CountSignal, &changed);
    TsWindow* window = OpenWindowAt(nullptr, 0, 1, {box});
    Settle();
    Send(inputs);
    Settle();
    TS_DismissWindow(window);
    return changed;
}

// Asks both the screen's own mode and SDL, so a mode switch that forgets to start or stop SDL's
// text input is caught too.
bool TextInputOn() {
    return TS_CurrentInputMode() == TS_KEYS_TEXT && SDL_IsTextInputActive() == SDL_TRUE;
}
bool TextInputOff() {
    return TS_CurrentInputMode() == TS_KEYS_TRANSLATED && SDL_IsTextInputActive() == SDL_FALSE;
}

TEST_F(InputBoxTest, LongTextScrollsBehindTheMarkAndTheCursorBlinksInTheLastCell) {
    std::string name = "abcdefghijklmnopqrstuvwxyz0123";
    std::string other = "short";
    TsWidget* box = TS_CreateStringInput(&name, 25);
    TsWidget* hovered = TS_CreateStringInput(&other, 25);
    // The width is the 25 characters asked for plus one cell that leaves room for the cursor after
    // a full text.
    TS_Measure(box);
    EXPECT_EQ(box->width, 26);
    EXPECT_EQ(box->height, 1);
    TsWindow* window = OpenWindowAt(nullptr, 0, 1, {box, hovered});
    Settle();
    // The pointer rests on the second box while the first keeps the focus, so one picture shows
    // both colourings: 7f for the focused box and 3f for the hovered one.
    PointAt(hovered->x + 2, hovered->y);
    Settle();
    ASSERT_EQ(box->has_focus, 1);
    // The text has 30 characters. The mark takes one of the 25 text cells, so the last 24
    // characters remain, from g to 3, and the 26th cell stays blank for the cursor.
    EXPECT_EQ(FrameText(window), "┌────────────────────────────┐\n"
                                 "│ «ghijklmnopqrstuvwxyz0123  │\n"
                                 "│ short                      │\n"
                                 "└────────────────────────────┘");
    EXPECT_EQ(WidgetAttrs(box), Repeat("7f", 26));
    EXPECT_EQ(WidgetAttrs(hovered), Repeat("3f", 26));

    PushKey(kEnter);
    Settle();
    EXPECT_EQ(WidgetText(box), "«ghijklmnopqrstuvwxyz0123_");
    // 8f is 0f with the blink bit 0x80 added, so here the cursor cell alone blinks.
    EXPECT_EQ(WidgetAttrs(box), Repeat("0f", 25) + "8f");
    // Short text: the cursor follows it and the blinking background fills the field.
    Send({K(kEscape), K(SDL_SCANCODE_DOWN), K(kEnter), K(kBackspace)});
    Settle();
    EXPECT_EQ(WidgetText(hovered), "shor_" + std::string(21, ' '));
    // The four letters left after Backspace are steady; the cursor and the 21 blanks behind it all
    // carry the blink bit, 4 + 22 = 26 cells.
    EXPECT_EQ(WidgetAttrs(hovered), Repeat("0f", 4) + Repeat("8f", 22));
    EXPECT_EQ(WidgetText(box), "«ghijklmnopqrstuvwxyz0123 ");
    // The first box was left with Escape and has neither focus nor pointer now, so it is back in
    // the idle colours with its end still in view.
    EXPECT_EQ(WidgetAttrs(box), Repeat("1f", 26));
    DismissAllWindows();
}

// One edit of a string box: the width passed at creation, the starting value, the inputs, and then
// the value and number of "changed" signals expected after the window is closed.
struct TextCase {
    const char* name;
    int width;
    const char* start;
    std::vector<Input> inputs;
    const char* expected;
    int changed;
};

TEST_F(InputBoxTest, TextEditing) {
    // The table keeps c_str() pointers into these two strings, so they must outlive the loop that
    // uses it.
    const std::string full(25, 'a');
    const std::string overfull = full + "b";
    // Width limits the characters typed, while a starting text is cut by bytes: width 3 keeps 12
    // of 16 bytes, and width 1 keeps 3, as a fourth byte would be half of the second é. Clearing
    // an idle box changes the variable but raises no "changed".
    const TextCase cases[] = {
        {"the 26th character is ignored",
         25,
         "",
         {K(kEnter), T(overfull.c_str()), K(kEnter)},
         full.c_str(),
         1},
        {"é is two bytes and one character",
         2,
         "",
         {K(kEnter), T("éé!"), K(kEnter)},
         "\xC3\xA9\xC3\xA9",
         1},
        {"€ has no code page form", 5, "", {K(kEnter), T("a€b"), K(kEnter)}, "ab", 1},
        {"Backspace removes a whole character",
         10,
         "naï",
         {K(kEnter), K(kBackspace), K(kEnter)},
         "na",
         1},
        {"Backspace on an empty edit",
         10,
         "",
         {K(kEnter), K(kBackspace), T("x"), K(kEnter)},
         "x",
         1},
        {"editing starts from the text",
         10,
         "cd",
         {K(kEnter), T("/doom"), K(kEnter)},
         "cd/doom",
         1},
        {"Escape drops the edit", 10, "old", {K(kEnter), T("new"), K(kEscape)}, "old", 0},
        {"an unchanged commit still raises changed", 10, "same", {K(kEnter), K(kEnter)}, "same", 1},
        {"Delete on the idle box empties it", 10, "path", {K(SDL_SCANCODE_DELETE)}, "", 0},
        {"Backspace on the idle box empties it", 10, "path", {K(kBackspace)}, "", 0},
        {"text longer than the buffer is cut",
         3,
         "abcdefghijklmnop",
         {K(kEnter), K(kEnter)},
         "abcdefghijkl",
         1},
        {"the cut keeps whole characters", 1, "aéé", {K(kEnter), K(kEnter)}, "aé", 1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new variable for each case, declared outside the call so that it is still alive while
        // EditInWindow() closes the window.
        std::string variable = c.start;
        EXPECT_EQ(EditInWindow(TS_CreateStringInput(&variable, c.width), c.inputs), c.changed);
        EXPECT_EQ(variable, c.expected);
        EXPECT_TRUE(TextInputOff());
    }
}

struct IntCase {
    const char* name;
    std::vector<Input> inputs;
    int expected;
    int changed;
};

// An integer edit starts from nothing rather than from the old number, so typing 123 over 2342
// gives 123. Committing reads a leading number and stores 0 where there is none, even for an empty
// edit; only Escape keeps the old value. Unlike a string box, an idle integer box is not cleared
// by Delete or Backspace.
TEST_F(InputBoxTest, IntegerEditing) {
    const IntCase cases[] = {
        {"typed digits", {K(kEnter), T("123"), K(kEnter)}, 123, 1},
        {"Escape keeps the value", {K(kEnter), K(kEscape)}, 2342, 0},
        {"text without a number stores 0", {K(kEnter), T("abc"), K(kEnter)}, 0, 1},
        {"the leading number", {K(kEnter), T("-12x5"), K(kEnter)}, -12, 1},
        {"an empty edit stores 0", {K(kEnter), K(kEnter)}, 0, 1},
        {"idle Delete does nothing", {K(SDL_SCANCODE_DELETE), K(kBackspace)}, 2342, 0},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No commit in the table results in 2342, so a box that failed to store anything could not
        // pass those cases.
        int variable = 2342;
        EXPECT_EQ(EditInWindow(TS_CreateIntInput(&variable, 5), c.inputs), c.changed);
        EXPECT_EQ(variable, c.expected);
    }
}

TEST_F(InputBoxTest, IntegerEditStartsEmpty) {
    int variable = 2342;
    TsWidget* box = TS_CreateIntInput(&variable, 5);
    OpenWindowAt(nullptr, 0, 1, {box});
    Settle();
    EXPECT_EQ(WidgetText(box), "2342  ");
    PushKey(kEnter);
    Settle();
    // The old number vanishes as soon as the edit opens, leaving the cursor in the first of the 5
    // + 1 cells.
    EXPECT_EQ(WidgetText(box), "_     ");
    Type("12");
    Settle();
    EXPECT_EQ(WidgetText(box), "12_   ");
    DismissAllWindows();
}

TEST_F(InputBoxTest, WhileEditingEveryKeyIsTakenAndOnlyCharactersAreTyped) {
    std::string variable;
    TsWidget* box = TS_CreateStringInput(&variable, 10);
    // With no window to hand out the focus, the test gives it to the box directly.
    TS_ChangeFocus(box, 1);
    // A result of 0 means the key was not taken. An idle box lets Tab and Down go; once Enter has
    // opened the edit, the same keys return 1 below and cannot move the focus away.
    EXPECT_EQ(TS_DispatchKey(box, TSK_TAB), 0);
    EXPECT_EQ(TS_DispatchKey(box, TSK_DOWN), 0);
    ASSERT_EQ(TS_DispatchKey(box, TSK_ENTER), 1);
    // Navigation keys, function keys, mouse codes and control characters type nothing.
    for (int key : {int{TSK_TAB}, int{TSK_DOWN}, int{TSK_F1}, int{TSK_DELETE}, 200, 511, 1, 31}) {
        // 511 is the nearest miss: less the offset 384 it would be 127, still in ASCII, whose
        // characters arrive without the offset.
        EXPECT_EQ(TS_DispatchKey(box, key), 1) << key;
    }
    // Text-input codes are code point + 384.
    for (int key :
         {int{'A'}, 233 + TSK_TEXT_BASE, 0x20AC + TSK_TEXT_BASE, 0x263A + TSK_TEXT_BASE}) {
        EXPECT_EQ(TS_DispatchKey(box, key), 1) << key;
    }
    EXPECT_EQ(TS_DispatchKey(box, TSK_ENTER), 1);
    // Of the four characters sent, € is taken but not stored, as it has no form in the code page;
    // the other three come back as UTF-8.
    EXPECT_EQ(variable, "Aé☺");
    TS_DestroyWidget(box);
}

// Each way an edit can end, after Enter and typing "new" into a box holding "old".
struct EndCase {
    const char* name;
    // May destroy the box or the window, so the loop uses none of the three pointers after calling
    // it.
    std::function<void(TsWindow* window, TsWidget* box, TsWidget* button)> end;
    const char* expected;
    // Compared with there being no top window at all, so it is false as well when another window
    // lies on top.
    bool window_gone;
};

// Leaving the box in an orderly way commits: Enter, a click elsewhere, closing the window or
// covering it. Escape and destroying the content drop the edit. Either way text input must be off
// afterwards, or later keys would be read in the wrong mode.
TEST_F(InputBoxTest, TextInputIsOnExactlyWhileEditing) {
    const EndCase cases[] = {
        {"Enter", [](TsWindow*, TsWidget*, TsWidget*) { PushKey(kEnter); }, "new", false},
        {"Escape", [](TsWindow*, TsWidget*, TsWidget*) { PushKey(kEscape); }, "old", false},
        {"a click on another widget",
         [](TsWindow*, TsWidget*, TsWidget* button) { PushCellClick(button->x, button->y); }, "new",
         false},
        {"a click on the window's Close action",
         [](TsWindow* window, TsWidget*, TsWidget*) {
             TsWidget* close = window->actions[TS_ACTION_LEFT];
             PushCellClick(close->x + 1, close->y);
         },
         "new", true},
        {"the window dismissed",
         [](TsWindow* window, TsWidget*, TsWidget*) { TS_DismissWindow(window); }, "new", true},
        {"another window opened on top",
         [](TsWindow*, TsWidget*, TsWidget*) { TS_ShowMessage(nullptr, "Busy"); }, "new", false},
        {"the window's content destroyed",
         [](TsWindow* window, TsWidget*, TsWidget*) { TS_EmptyTable(window); }, "old", false},
        {"a changed handler closing the window",
         [](TsWindow* window, TsWidget* box, TsWidget*) {
             // The window closes from inside the box's own signal, so the value has to be stored
             // before the handlers run.
             TS_ConnectSignal(box, "changed", TS_CloseOnSignal, window);
             PushKey(kEnter);
         },
         "new", true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string variable = "old";
        TsWidget* box = TS_CreateStringInput(&variable, 10);
        TsWidget* button = TS_CreateButton("Other");
        TsWindow* window = OpenWindowAt(nullptr, 0, 1, {box, button});
        TS_PlaceAction(window, TS_ACTION_LEFT, TS_NewCloseAction(window));
        Settle();
        ASSERT_TRUE(TextInputOff());
        PushKey(kEnter);
        Settle();
        EXPECT_TRUE(TextInputOn());
        // Three presses remove "old"; without them the committed value would be "oldnew".
        PushKey(kBackspace);
        PushKey(kBackspace);
        PushKey(kBackspace);
        Type("new");
        Settle();
        EXPECT_TRUE(TextInputOn());

        c.end(window, box, button);
        Settle();
        EXPECT_TRUE(TextInputOff());
        EXPECT_EQ(variable, c.expected);
        EXPECT_EQ(TS_TopWindow() == nullptr, c.window_gone);
        // Several cases leave a window open, and the next one's check for no top window needs an
        // empty stack.
        DismissAllWindows();
    }
}

// A click on ENTER=Select gives the box the Enter key, and so ends an edit exactly as the key
// does: the value stored, editing over, text input off, the same cells on screen.
TEST_F(InputBoxTest, AClickOnSelectEndsTheEditAsEnterDoes) {
    // The key runs first and sets the result that the click then has to match.
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "click on Select" : "Enter");
        int number = 7;
        std::string text = "old";
        TsWidget* int_box = TS_CreateIntInput(&number, 5);
        TsWidget* text_box = TS_CreateStringInput(&text, 10);
        TsWindow* window = OpenWindowAt(nullptr, 0, 1, {int_box, text_box});
        TS_PlaceAction(window, TS_ACTION_RIGHT, TS_NewSelectAction(window));
        Settle();
        for (TsWidget* box : {int_box, text_box}) {
            int changed = 0;
            TS_ConnectSignal(box, "changed", CountSignal, &changed);
            TS_SelectInTable(window, box);
            PushKey(kEnter);
            // Does nothing in the integer box, whose edit starts empty, but takes the d off "old",
            // so the same inputs give 42 and "ol42".
            PushKey(kBackspace);
            Type("42");
            Settle();
            ASSERT_TRUE(TextInputOn());
            if (click) {
                TsWidget* select = window->actions[TS_ACTION_RIGHT];
                PushCellClick(select->x + 1, select->y);
            } else {
                PushKey(kEnter);
            }
            Settle();
            EXPECT_TRUE(TextInputOff());
            EXPECT_EQ(changed, 1);
            // Four cells are enough to show that the cursor is gone: during an edit the third cell
            // of the integer box would hold "_".
            EXPECT_EQ(WidgetText(box).substr(0, 4), box == int_box ? "42  " : "ol42");
        }
        EXPECT_EQ(number, 42);
        EXPECT_EQ(text, "ol42");
        DismissAllWindows();
    }
}

TEST_F(InputBoxTest, DestroyedWhileEditingStoresNothing) {
    int variable = 7;
    TsWidget* box = TS_CreateIntInput(&variable, 5);
    TS_ChangeFocus(box, 1);
    TS_DispatchKey(box, TSK_ENTER);
    TS_DispatchKey(box, '9');
    ASSERT_TRUE(TextInputOn());
    // Destroying the box in mid-edit must turn text input off but not commit, so the typed 9 never
    // reaches the variable.
    TS_DestroyWidget(box);
    EXPECT_TRUE(TextInputOff());
    EXPECT_EQ(variable, 7);
}

TEST_F(InputBoxTest, ALeftClickStartsEditingAndOtherButtonsDoNot) {
    std::string variable = "x";
    TsWidget* box = TS_CreateStringInput(&variable, 10);
    OpenWindowAt(nullptr, 0, 1, {box});
    Settle();
    PushCellClick(box->x + 3, box->y, SDL_BUTTON_RIGHT);
    Settle();
    EXPECT_TRUE(TextInputOff());
    PushCellClick(box->x + 3, box->y);
    Settle();
    EXPECT_TRUE(TextInputOn());
    // A second click while editing changes nothing.
    PushCellClick(box->x + 4, box->y);
    // The y lands behind the x only if the second click neither ended the edit nor began a new
    // one.
    Type("y");
    PushKey(kEnter);
    Settle();
    EXPECT_EQ(variable, "xy");
    EXPECT_TRUE(TextInputOff());
}

} // namespace
} // namespace ost_test
