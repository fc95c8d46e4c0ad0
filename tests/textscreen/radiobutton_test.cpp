#include <string>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

class RadioButtonTest : public ToolkitTest {
  protected:
    // "Disabled" 0, "PC speaker effects" 1, "Digital sound effects" 3 on one variable.
    void OpenGroup(int start) {
        device = start;
        disabled = TS_CreateRadioButton("Disabled", &device, 0);
        speaker = TS_CreateRadioButton("PC speaker effects", &device, 1);
        digital = TS_CreateRadioButton("Digital sound effects", &device, 3);
        TsWidget* buttons[] = {disabled, speaker, digital};
        for (int i = 0; i < 3; ++i) {
            TS_ConnectSignal(buttons[i], "selected", CountSignal, &selected[i]);
        }
        window = OpenWindowAt(nullptr, 0, 1, {disabled, speaker, digital});
        Settle();
    }

    std::string Marks() {
        return ScreenRect(disabled->x, disabled->y, 3, 1) +
               ScreenRect(speaker->x, speaker->y, 3, 1) + ScreenRect(digital->x, digital->y, 3, 1);
    }

    int device = 0;
    int selected[3] = {0, 0, 0};
    TsWidget* disabled = nullptr;
    TsWidget* speaker = nullptr;
    TsWidget* digital = nullptr;
    TsWindow* window = nullptr;
};

TEST_F(RadioButtonTest, OnlyTheButtonOfTheValueIsMarked) {
    OpenGroup(3);
    EXPECT_EQ(FrameText(window), "┌────────────────────────────┐\n"
                                 "│ ( ) Disabled               │\n"
                                 "│ ( ) PC speaker effects     │\n"
                                 "│ (•) Digital sound effects  │\n"
                                 "└────────────────────────────┘");
    // A value none of the group stands for marks none.
    device = 2;
    Settle();
    EXPECT_EQ(Marks(), "( )( )( )");
}

TEST_F(RadioButtonTest, TheBarStopsBeforeTheLastCellOfTheWidth) {
    OpenGroup(3);
    ASSERT_EQ(disabled->has_focus, 1);
    ASSERT_EQ(disabled->width, 26);
    // The brackets and the empty mark in the window's colours, then the label and the padding
    // up to width - 1 on the bar; the last cell is left as the window cleared it.
    EXPECT_EQ(AttrRect(disabled->x, disabled->y, 26, 1), "1b1f1b1b" + Repeat("7f", 21) + "1b");
}

TEST_F(RadioButtonTest, SelectedIsRaisedOnlyWhenTheVariableChanges) {
    OpenGroup(3);
    TS_SelectInTable(window, digital);
    EXPECT_EQ(TS_DispatchKey(digital, TSK_ENTER), 1);
    EXPECT_EQ(TS_DispatchKey(digital, ' '), 1);
    EXPECT_EQ(TS_DispatchKey(digital, 'x'), 0);
    EXPECT_EQ(selected[2], 0);

    // Up twice to "Disabled", then Enter.
    Press({SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN});
    Settle();
    EXPECT_EQ(device, 0);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(Marks(), "(•)( )( )");

    PushCellClick(speaker->x + 8, speaker->y);
    PushCellClick(speaker->x + 8, speaker->y, SDL_BUTTON_RIGHT);
    Settle();
    EXPECT_EQ(device, 1);
    EXPECT_EQ(speaker->has_focus, 1);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 1);
    EXPECT_EQ(selected[2], 0);
}

} // namespace
} // namespace ost_test
