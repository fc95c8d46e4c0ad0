/*
 * Checks a wrapper that shows its child only while an int holds a given value, and TS_KeepIf,
 * which makes that choice once, at creation. The variable is read anew at each operation, so the
 * tests just assign to it and then repaint or call again. A Recorder child logs what gets through
 * the wrapper, and a Watched child counts its own destruction to show who owns it.
 */
#include <string>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

using ConditionalTest = ToolkitTest;

TEST_F(ConditionalTest, ShownOnlyWhileTheVariableHoldsTheValue) {
    int device = 8;
    TsWidget* configure = TS_CreateButton("Configure");
    TsWidget* shown = TS_CreateConditional(&device, 3, configure);
    TsWidget* adlib = TS_CreateRadioButton("Adlib", &device, 8);
    TsWidget* midi = TS_CreateRadioButton("MIDI", &device, 3);
    TsWindow* window = OpenWindowAt(nullptr, 0, 1, {shown, adlib, midi});
    Settle();
    // The window stretches it to its column; its own size is none, and so is its row.
    EXPECT_EQ(shown->height, 0);
    TS_Measure(shown);
    EXPECT_EQ(shown->width, 0);
    EXPECT_EQ(adlib->has_focus, 1);
    EXPECT_EQ(configure->has_focus, 0);
    EXPECT_EQ(FrameText(window), "┌────────────┐\n"
                                 "│ (•) Adlib  │\n"
                                 "│ ( ) MIDI   │\n"
                                 "└────────────┘");
    // Up finds nothing to select above.
    Press({SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_SPACE});
    // Down moves from Adlib to MIDI and space stores 3 in device, which is the value the button
    // waits for.
    Settle();
    EXPECT_EQ(device, 3);
    EXPECT_EQ(FrameText(window), "┌────────────┐\n"
                                 "│ Configure  │\n"
                                 "│ ( ) Adlib  │\n"
                                 "│ (•) MIDI   │\n"
                                 "└────────────┘");
    // The new row does not take the selection: it is still on MIDI, two rows below the button.
    Press({SDL_SCANCODE_UP, SDL_SCANCODE_UP});
    Settle();
    EXPECT_EQ(configure->has_focus, 1);
    // The focus bar covers the nine cells of the button's own text, though the column is ten wide.
    EXPECT_EQ(WidgetAttrs(configure), Repeat("7f", 9));
}

TEST_F(ConditionalTest, EveryOperationTestsTheVariable) {
    int mode = 0;
    Recorder* recorder = NewRecorder();
    // The recorder logs each key that reaches it but claims only 'k', so below 'j' is logged and
    // still returns 0.
    recorder->handled_keys = {'k'};
    TsWidget* shown = TS_CreateConditional(&mode, 1, recorder);
    EXPECT_EQ(recorder->container, shown);

    // While mode is not 1 the wrapper answers for itself: not selectable, key not handled, no
    // size, and nothing in the child's logs.
    EXPECT_EQ(TS_QuerySelectable(shown), 0);
    EXPECT_EQ(TS_DispatchKey(shown, 'k'), 0);
    TS_DispatchMouse(shown, 0, 0, TSK_MOUSE_LEFT);
    TS_ChangeFocus(shown, 1);
    shown->x = 4;
    shown->y = 6;
    TS_Arrange(shown);
    TS_Measure(shown);
    EXPECT_EQ(shown->width, 0);
    EXPECT_TRUE(recorder->keys.empty());
    EXPECT_TRUE(recorder->clicks.empty());
    EXPECT_TRUE(recorder->focus_log.empty());
    // The child was never told of the focus, so it must not hear of the loss either: the log
    // checked below starts with the 1 from the shown state.
    TS_ChangeFocus(shown, 0);

    mode = 1;
    EXPECT_EQ(TS_QuerySelectable(shown), 1);
    EXPECT_EQ(TS_DispatchKey(shown, 'k'), 1);
    EXPECT_EQ(TS_DispatchKey(shown, 'j'), 0);
    TS_DispatchMouse(shown, 4, 6, TSK_MOUSE_RIGHT);
    TS_ChangeFocus(shown, 1);
    TS_Measure(shown);
    // Arranging hands the wrapper's place, set to (4, 6) above, on to the child.
    TS_Arrange(shown);
    EXPECT_EQ(shown->width, 3);
    EXPECT_EQ(shown->height, 1);
    EXPECT_EQ(recorder->x, 4);
    EXPECT_EQ(recorder->y, 6);
    EXPECT_EQ(recorder->keys, (std::vector<int>{'k', 'j'}));
    EXPECT_EQ(recorder->clicks, (std::vector<int>{TSK_MOUSE_RIGHT}));
    EXPECT_EQ(recorder->focus_log, (std::vector<int>{1}));

    // Hidden while it holds the focus: it still loses it.
    mode = 2;
    TS_ChangeFocus(shown, 0);
    EXPECT_EQ(recorder->focus_log, (std::vector<int>{1, 0}));
    TS_DestroyWidget(shown);
}

TEST_F(ConditionalTest, AnInputBoxHiddenWhileEditingStopsEditing) {
    int mode = 1;
    std::string name = "old";
    TsWidget* box = TS_CreateStringInput(&name, 10);
    TsWidget* button = TS_CreateButton("Other");
    OpenWindowAt(nullptr, 0, 1, {TS_CreateConditional(&mode, 1, box), button});
    Settle();
    // Enter starts the edit, which puts the input in text mode; the typed "!" goes after the old
    // text.
    PushKey(SDL_SCANCODE_RETURN);
    Type("!");
    Settle();
    ASSERT_EQ(TS_CurrentInputMode(), TS_KEYS_TEXT);

    // As a handler elsewhere might: the next repaint moves the selection to the button.
    mode = 0;
    Settle();
    EXPECT_EQ(button->has_focus, 1);
    EXPECT_EQ(box->has_focus, 0);
    EXPECT_EQ(TS_CurrentInputMode(), TS_KEYS_TRANSLATED);
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
    // Losing the focus this way keeps what was typed.
    EXPECT_EQ(name, "old!");
}

// Counts its destruction, so a test can see that it is gone.
struct Watched : TsWidget {
    // Must be set before the widget is destroyed, because the destructor writes through it.
    int* destroyed = nullptr;
    ~Watched() { ++*destroyed; }

    static void Measure(TsWidget* widget) {
        widget->width = 5;
        widget->height = 2;
    }
    static constexpr TsWidgetClass kClass = {
        .is_selectable = TS_AlwaysSelectable,
        .measure = Measure,
        .paint = TS_DrawNothing,
        .handle_key = nullptr,
        .destroy = TS_DestroyKind<Watched>,
        .handle_click = nullptr,
        .arrange = nullptr,
        .focus_changed = nullptr,
    };
};

TEST_F(ConditionalTest, KeepIfKeepsTheWidgetOrLeavesAnEmptyStrut) {
    int destroyed = 0;
    auto* kept = new Watched();
    TS_InitWidget(kept, &Watched::kClass);
    kept->destroyed = &destroyed;
    // With a true condition the very same widget comes back, still owned by the caller.
    EXPECT_EQ(TS_KeepIf(1, kept), kept);
    EXPECT_EQ(destroyed, 0);

    auto* dropped = new Watched();
    TS_InitWidget(dropped, &Watched::kClass);
    dropped->destroyed = &destroyed;
    // The widget is destroyed inside this call, so dropped must not be used afterwards; the strut
    // stands in its place.
    TsWidget* strut = TS_KeepIf(0, dropped);
    EXPECT_EQ(destroyed, 1);
    ASSERT_NE(strut, nullptr);
    TS_Measure(strut);
    EXPECT_EQ(strut->width, 0);
    EXPECT_EQ(strut->height, 0);
    EXPECT_EQ(TS_QuerySelectable(strut), 0);
    TS_DestroyWidget(strut);

    // A conditional destroys its child whether shown or not.
    int mode = 0;
    TS_DestroyWidget(TS_CreateConditional(&mode, 1, kept));
    EXPECT_EQ(destroyed, 2);
}

} // namespace
} // namespace ost_test
