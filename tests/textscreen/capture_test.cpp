// Key and mouse-button fields: what they show, and captures driven by real pushed events
// through the desktop, prompt included.
#include <string>
#include <vector>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

class CaptureTest : public ToolkitTest {
  protected:
    // The key field above the mouse field in a window at (10, 5).
    void OpenFields() {
        key_field = TS_CreateKeyCapture(&key);
        mouse_field = TS_CreateMouseCapture(&button);
        TS_ConnectSignal(key_field, "set", CountSignal, &key_sets);
        TS_ConnectSignal(mouse_field, "set", CountSignal, &button_sets);
        holder = OpenWindowAt(nullptr, 10, 5, {key_field, mouse_field});
        Settle();
    }

    // Enter on the field (with Shift held when asked), then the events of the capture.
    void Capture(TsWidget* field, bool shift) {
        TS_SelectInTable(holder, field);
        if (shift) {
            SDL_SetModState(KMOD_LSHIFT);
        }
        PushKey(SDL_SCANCODE_RETURN);
        Settle();
        SDL_SetModState(KMOD_NONE);
    }

    int key = ' ';
    int button = 1;
    int key_sets = 0;
    int button_sets = 0;
    TsWidget* key_field = nullptr;
    TsWidget* mouse_field = nullptr;
    TsWindow* holder = nullptr;
};

TEST_F(CaptureTest, FieldsNameTheirKeyOrButtonPaddedToTheirWidth) {
    const struct {
        int key;
        const char* text;
    } keys[] = {
        {0, "(none)  "},
        {'a', "A       "},
        {TSK_BACKSPACE, "BACKSP  "},
        {TSK_ENTER, "ENTER   "},
        // A name past the field's width is drawn in full, not cut.
        {1234567890, "??1234567890"},
    };
    const struct {
        int button;
        const char* text;
    } buttons[] = {
        {-1, "(none)    "}, {-7, "(none)    "}, {0, "LEFT      "}, {1, "RIGHT     "},
        {2, "MID       "},  {3, "WHEEL UP  "},  {4, "WHEEL DOWN"}, {5, "BUTTON #4 "},
        {6, "BUTTON #5 "},  {15, "BUTTON #14"},
    };
    OpenFields();
    // The key field stands in the mouse field's wider column but draws its own 8 cells.
    TsWidget* measured = TS_CreateKeyCapture(&key);
    TS_Measure(measured);
    EXPECT_EQ(measured->width, 8);
    EXPECT_EQ(measured->height, 1);
    TS_DestroyWidget(measured);
    EXPECT_EQ(mouse_field->width, 10);
    for (const auto& c : keys) {
        key = c.key;
        TS_PaintDesktop();
        const std::string text = c.text;
        EXPECT_EQ(ScreenRect(key_field->x, key_field->y, static_cast<int>(text.size()), 1), text);
    }
    for (const auto& c : buttons) {
        button = c.button;
        TS_PaintDesktop();
        EXPECT_EQ(WidgetText(mouse_field), c.text);
    }
    // Bright white on the highlight: the key field has the focus, the mouse field not.
    EXPECT_EQ(AttrRect(key_field->x, key_field->y, 8, 1), Repeat("7f", 8));
    EXPECT_EQ(WidgetAttrs(mouse_field), Repeat("1f", 10));
}

TEST_F(CaptureTest, KeyPromptStoresThePhysicalKeyAndAlwaysLeavesTranslatedMode) {
    const struct {
        const char* name;
        bool shift;
        bool click; // started by a left click instead of Enter
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int stored;
        int sets;
    } cases[] = {
        // A French layout's symbol on the A key: the prompt takes the key, not the symbol.
        {"Enter then A", false, false, SDL_SCANCODE_A, SDLK_q, 'a', 1},
        {"a click then A", false, true, SDL_SCANCODE_A, SDLK_a, 'a', 1},
        {"Escape changes nothing", false, false, SDL_SCANCODE_ESCAPE, SDLK_UNKNOWN, ' ', 0},
        {"Shift at the start: no signal", true, false, SDL_SCANCODE_A, SDLK_a, 'a', 0},
        {"F1 is a key like any other", false, false, SDL_SCANCODE_F1, SDLK_UNKNOWN, TSK_F1, 1},
        {"Shift itself can be the key", false, false, SDL_SCANCODE_LSHIFT, SDLK_UNKNOWN, TSK_SHIFT,
         1},
    };
    OpenFields();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        key = ' ';
        key_sets = 0;
        if (c.click) {
            Click(key_field->x + 2, key_field->y);
        } else {
            Capture(key_field, c.shift);
        }
        TsWindow* prompt = TS_TopWindow();
        ASSERT_NE(prompt, holder);
        EXPECT_EQ(FrameText(prompt), "┌──────────────────────┐\n"
                                     "│ Press the new key... │\n"
                                     "├──────────────────────┤\n"
                                     "│      ESC=Close       │\n"
                                     "└──────────────────────┘");
        EXPECT_EQ(TS_CurrentInputMode(), TS_KEYS_PHYSICAL);
        EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);

        PushKey(c.scancode, c.sym);
        Settle();
        EXPECT_EQ(TS_TopWindow(), holder);
        EXPECT_EQ(key, c.stored);
        EXPECT_EQ(key_sets, c.sets);
        EXPECT_EQ(TS_CurrentInputMode(), TS_KEYS_TRANSLATED);
    }
}

TEST_F(CaptureTest, MousePromptTakesAnyPressAnywhereWheelIncluded) {
    const struct {
        const char* name;
        bool shift;
        int wheel; // 0: a press of the button instead
        int sdl_button;
        int stored;
        int sets;
    } cases[] = {
        {"wheel down", false, -1, 0, 4, 1},
        {"wheel up", false, 1, 0, 3, 1},
        {"right button", false, 0, SDL_BUTTON_RIGHT, 1, 1},
        {"middle button", false, 0, SDL_BUTTON_MIDDLE, 2, 1},
        {"left button", false, 0, SDL_BUTTON_LEFT, 0, 1},
        {"a further button", false, 0, SDL_BUTTON_X1, 5, 1},
        {"Shift at the start: no signal", true, 0, SDL_BUTTON_RIGHT, 1, 0},
    };
    OpenFields();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button = -1;
        button_sets = 0;
        Capture(mouse_field, c.shift);
        TsWindow* prompt = TS_TopWindow();
        ASSERT_NE(prompt, holder);
        EXPECT_NE(FrameText(prompt).find("│ Press the new mouse button... │"), std::string::npos)
            << FrameText(prompt);
        EXPECT_EQ(TS_CurrentInputMode(), TS_KEYS_TRANSLATED);
        // Keys go to the prompt as usual: a letter does nothing.
        PushKey(SDL_SCANCODE_A);
        Settle();
        EXPECT_EQ(TS_TopWindow(), prompt);

        // Far from the prompt, in the screen's corner.
        PointAt(79, 24);
        if (c.wheel != 0) {
            PushWheel(0, c.wheel);
        } else {
            PushMouseButton(c.sdl_button);
        }
        Settle();
        EXPECT_EQ(TS_TopWindow(), holder);
        EXPECT_EQ(button, c.stored);
        EXPECT_EQ(button_sets, c.sets);
    }
}

TEST_F(CaptureTest, EscapeClosesTheMousePromptWithoutAChange) {
    OpenFields();
    Capture(mouse_field, false);
    ASSERT_NE(TS_TopWindow(), holder);
    PushKey(SDL_SCANCODE_ESCAPE);
    Settle();
    EXPECT_EQ(TS_TopWindow(), holder);
    EXPECT_EQ(button, 1);
    EXPECT_EQ(button_sets, 0);
}

TEST_F(CaptureTest, BackspaceAndDeleteClearAtOnceWithoutASignalAndPassTheKeyOn) {
    OpenFields();
    for (SDL_Scancode clear : {SDL_SCANCODE_DELETE, SDL_SCANCODE_BACKSPACE}) {
        SCOPED_TRACE(SDL_GetScancodeName(clear));
        key = 'a';
        button = 6;
        TS_PaintDesktop();
        TS_SelectInTable(holder, key_field);
        PushKey(clear);
        Settle();
        TS_SelectInTable(holder, mouse_field);
        PushKey(clear);
        Settle();
        EXPECT_EQ(key, 0);
        EXPECT_EQ(button, -1);
        EXPECT_EQ(WidgetText(key_field), "(none)    ");
        EXPECT_EQ(WidgetText(mouse_field), "(none)    ");
        EXPECT_EQ(key_sets + button_sets, 0);
        EXPECT_EQ(TS_TopWindow(), holder);
    }
    // Unhandled, so the window may still use them; other keys are unhandled too.
    for (const int k : {int{TSK_DELETE}, int{TSK_BACKSPACE}, int{'x'}, int{' '}}) {
        EXPECT_EQ(TS_DispatchKey(key_field, k), 0) << k;
        EXPECT_EQ(TS_DispatchKey(mouse_field, k), 0) << k;
    }
    EXPECT_EQ(TS_WindowCount(), 1);
}

} // namespace
} // namespace ost_test
