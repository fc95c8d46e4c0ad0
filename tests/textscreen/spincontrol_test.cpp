/*
 * Tests the spin control, a number between two arrows that is changed by arrow keys, by typing or
 * by clicking. Each control works on a variable of the test through a pointer, so the tests
 * compare that variable with the text on the screen. Input is queued with the Push helpers and
 * takes effect in Settle, which has to run before anything is checked. Typed digits reach the
 * variable only when the edit is stored, and clamping to the range happens then or on a step.
 */
#include <string>
#include <vector>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

using SpinControlTest = ToolkitTest;

TEST_F(SpinControlTest, ArrowsAroundTheRightAlignedValue) {
    int mouse = 75;
    float accel = 2.0f;
    TsWidget* int_spin = TS_CreateIntSpin(&mouse, 1, 256);
    TsWidget* float_spin = TS_CreateFloatSpin(&accel, 1.0f, 5.0f);
    TS_Measure(int_spin);
    TS_Measure(float_spin);
    // The widest value, 256, takes 3 cells; the number field adds one, and each arrow with its
    // space adds two, so 3 + 1 + 4 = 8.
    EXPECT_EQ(int_spin->width, 8);
    EXPECT_EQ(float_spin->width, 8);
    EXPECT_EQ(int_spin->height, 1);

    TsWindow* window = OpenWindowAt(nullptr, 0, 1, {int_spin, float_spin});
    Settle();
    EXPECT_EQ(FrameText(window), "┌──────────┐\n"
                                 "│ ←   75 → │\n"
                                 "│ ←  2.0 → │\n"
                                 "└──────────┘");
    // The arrows keep the window's colours; only the number field takes the focus bar.
    EXPECT_EQ(WidgetAttrs(int_spin), "1b1b" + Repeat("7f", 4) + "1b1b");
    EXPECT_EQ(WidgetAttrs(float_spin), "1b1b" + Repeat("1f", 4) + "1b1b");

    // Return opens the edit and the first digit replaces the old 75 instead of extending it.
    PushKey(SDL_SCANCODE_RETURN);
    PushKey(SDL_SCANCODE_4);
    Settle();
    EXPECT_EQ(WidgetText(int_spin), "←    4 →");
    // The field has a third look while it is being edited, different from both the focused and the
    // unfocused one.
    EXPECT_EQ(WidgetAttrs(int_spin), "1b1b" + Repeat("0f", 4) + "1b1b");
    // The controls hold pointers to mouse and accel, so the windows are dismissed while those
    // variables still exist.
    DismissAllWindows();
}

// The width is the longer of the two printed limits plus 5 cells. For -1000..5 that is 5 + 5 = 10,
// where the minimum is the longer one because its sign counts; a float limit counts its point and
// one decimal, so 100.0 also takes 5.
TEST_F(SpinControlTest, SizeFollowsTheWidestValueInRange) {
    struct {
        int minimum;
        int maximum;
        int width;
    } const int_cases[] = {{1, 256, 8}, {-1000, 5, 10}, {0, 0, 6}};
    for (const auto& c : int_cases) {
        int value = 0;
        TsWidget* spin = TS_CreateIntSpin(&value, c.minimum, c.maximum);
        TS_Measure(spin);
        EXPECT_EQ(spin->width, c.width) << c.minimum << ".." << c.maximum;
        TS_DestroyWidget(spin);
    }
    struct {
        float minimum;
        float maximum;
        int width;
    } const float_cases[] = {{1.0f, 5.0f, 8}, {-10.0f, 100.0f, 10}, {0.0f, 0.5f, 8}};
    for (const auto& c : float_cases) {
        float value = 0;
        TsWidget* spin = TS_CreateFloatSpin(&value, c.minimum, c.maximum);
        TS_Measure(spin);
        EXPECT_EQ(spin->width, c.width) << c.minimum << ".." << c.maximum;
        TS_DestroyWidget(spin);
    }
}

struct SpinCase {
    const char* name;
    bool is_float;
    float minimum;
    float maximum;
    // Limits, start and result are floats for both kinds of control; the integer cases cast them
    // back, so they must be whole numbers there.
    float start;
    std::vector<SDL_Scancode> keys;
    float expected;
    // The complete text of the control, so its length must match the width that the range gives.
    const char* shown;
};

constexpr SDL_Scancode kEnter = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode kLeft = SDL_SCANCODE_LEFT;
constexpr SDL_Scancode kRight = SDL_SCANCODE_RIGHT;

// A step adds or subtracts 1, or 0.1 for floats, and then clamps: 35 in 0..20 steps to 34 and ends
// at 20. Typing is limited by length first and by range on storing. In 0..200 the keys 1234 stop
// at 123, which is in range; in 0..100 they also stop at 123, which then becomes 100.
TEST_F(SpinControlTest, KeysStepTypeAndClamp) {
    const SpinCase cases[] = {
        {"float steps by 0.1", true, 1, 5, 2, {kRight, kRight, kRight}, 2.3f, "←  2.3 →"},
        {"float clamped at the maximum", true, 1, 5, 4.9f, {kRight, kRight}, 5, "←  5.0 →"},
        {"an outside value shows until changed", false, 0, 20, 35, {}, 35, "←  35 →"},
        {"one step from outside clamps", false, 0, 20, 35, {kLeft}, 20, "←  20 →"},
        {"int clamped at the minimum", false, 1, 256, 1, {kLeft}, 1, "←    1 →"},
        {"typing stops at the value width",
         false,
         0,
         200,
         50,
         {kEnter, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, kEnter},
         123,
         "←  123 →"},
        {"the typed value is clamped",
         false,
         0,
         100,
         50,
         {kEnter, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, kEnter},
         100,
         "←  100 →"},
        {"Escape keeps the value",
         false,
         0,
         100,
         50,
         {kEnter, SDL_SCANCODE_7, SDL_SCANCODE_ESCAPE},
         50,
         "←   50 →"},
        {"an empty edit stores 0, raised to the minimum",
         false,
         10,
         100,
         50,
         {kEnter, kEnter},
         10,
         "←   10 →"},
        {"Backspace removes the last digit",
         false,
         0,
         100,
         50,
         {kEnter, SDL_SCANCODE_4, SDL_SCANCODE_5, SDL_SCANCODE_BACKSPACE, kEnter},
         4,
         "←    4 →"},
        {"Tab while editing stores the typed value",
         false,
         0,
         100,
         50,
         {kEnter, SDL_SCANCODE_7, SDL_SCANCODE_TAB},
         7,
         "←    7 →"},
        {"letters are not typed",
         false,
         0,
         100,
         50,
         {kEnter, SDL_SCANCODE_A, SDL_SCANCODE_8, kEnter},
         8,
         "←    8 →"},
        {"a typed fraction",
         true,
         1,
         5,
         2,
         {kEnter, SDL_SCANCODE_2, SDL_SCANCODE_PERIOD, SDL_SCANCODE_5, kEnter},
         2.5f,
         "←  2.5 →"},
        {"a typed negative value is clamped",
         true,
         1,
         5,
         2,
         {kEnter, SDL_SCANCODE_MINUS, SDL_SCANCODE_3, kEnter},
         1,
         "←  1.0 →"},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set, but the control is given only the one that matches is_float.
        int int_value = static_cast<int>(c.start);
        float float_value = c.start;
        int changed = 0;
        TsWidget* spin = c.is_float ? TS_CreateFloatSpin(&float_value, c.minimum, c.maximum)
                                    : TS_CreateIntSpin(&int_value, static_cast<int>(c.minimum),
                                                       static_cast<int>(c.maximum));
        TS_ConnectSignal(spin, "changed", CountSignal, &changed);
        // A second selectable widget gives Tab somewhere to go, which the case that leaves the
        // edit with Tab needs.
        TsWidget* next = TS_CreateButton("Next");
        TsWindow* window = OpenWindowAt(nullptr, 0, 1, {spin, next});
        Settle();
        for (SDL_Scancode key : c.keys) {
            PushKey(key);
        }
        Settle();
        if (c.is_float) {
            // Three steps of 0.1 gather rounding error, so the result is compared with a small
            // tolerance instead of exactly.
            EXPECT_FLOAT_EQ(float_value, c.expected);
        } else {
            EXPECT_EQ(int_value, static_cast<int>(c.expected));
        }
        EXPECT_EQ(ScreenRect(spin->x, spin->y, spin->width, 1), c.shown);
        // The signal stays silent in every case, including those that change the value.
        EXPECT_EQ(changed, 0);
        // Each case opens its window at the same place, so the last one has to be gone before the
        // next is drawn.
        TS_DismissWindow(window);
    }
}

// Columns 2 to 5 are the number field, where a click leaves 50 alone. The last two cases show that
// the right and middle buttons step in the arrow's direction just as the left one does.
TEST_F(SpinControlTest, ClicksOnTheArrowCellsStep) {
    // Relative columns of an 8-cell control: 0 and 1 step down, 6 and 7 step up.
    struct {
        int column;
        int button;
        int expected;
    } const cases[] = {
        {0, SDL_BUTTON_LEFT, 49},  {1, SDL_BUTTON_LEFT, 49},   {2, SDL_BUTTON_LEFT, 50},
        {5, SDL_BUTTON_LEFT, 50},  {6, SDL_BUTTON_LEFT, 51},   {7, SDL_BUTTON_LEFT, 51},
        {7, SDL_BUTTON_RIGHT, 51}, {0, SDL_BUTTON_MIDDLE, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        int value = 50;
        TsWidget* spin = TS_CreateIntSpin(&value, 0, 100);
        TsWindow* window = OpenWindowAt(nullptr, 0, 1, {spin});
        Settle();
        PushCellClick(spin->x + c.column, spin->y, c.button);
        Settle();
        EXPECT_EQ(value, c.expected);
        TS_DismissWindow(window);
    }
}

TEST_F(SpinControlTest, ClicksWhileEditingDoNothing) {
    int value = 50;
    TsWidget* spin = TS_CreateIntSpin(&value, 0, 100);
    OpenWindowAt(nullptr, 0, 1, {spin});
    Settle();
    PushKey(kEnter);
    PushKey(SDL_SCANCODE_9);
    Settle();
    // Column 0 is the down arrow and column 7 the up arrow. Both are tried, and the value is
    // checked while the edit is still open.
    Click(spin->x, spin->y);
    Click(spin->x + 7, spin->y);
    EXPECT_EQ(value, 50);
    PushKey(kEnter);
    Settle();
    // Had a click ended the edit, this Return would have opened a new one; 9 shows that the typed
    // text survived.
    EXPECT_EQ(value, 9);
}

} // namespace
} // namespace ost_test
