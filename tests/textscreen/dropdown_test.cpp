#include <string>

#include "tests/textscreen/value_fixture.h"

namespace ost_test {
namespace {

const char* const kEntries[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven"};

class DropDownTest : public ToolkitTest {
  protected:
    // A drop-down of the first n entries on the given screen row, in a window of its own.
    TsWidget* OpenDropDownOnRow(int n, int row, TsWidget* below = nullptr) {
        list = TS_CreateDropDown(&variable, kEntries, n);
        TS_ConnectSignal(list, "changed", CountSignal, &changed);
        holder = OpenWindowAt(nullptr, 10, row - 1, {list});
        if (below != nullptr) {
            TS_AddAllToTable(holder, TS_CreateStrut(0, 7), below);
        }
        Settle();
        EXPECT_EQ(list->y, row);
        return list;
    }

    TsWindow* OpenPopup() {
        PushKey(SDL_SCANCODE_RETURN);
        Settle();
        TsWindow* popup = TS_TopWindow();
        EXPECT_NE(popup, holder);
        return popup;
    }

    int variable = 0;
    int changed = 0;
    TsWidget* list = nullptr;
    TsWindow* holder = nullptr;
};

TEST_F(DropDownTest, ShowsTheCurrentEntryOrQuestionMarksPaddedToTheWidest) {
    const char* const levels[] = {"Low", "Medium", "High"};
    int unknown = 7;
    int medium = 1;
    TsWidget* focused = TS_CreateDropDown(&unknown, levels, 3);
    TsWidget* other = TS_CreateDropDown(&medium, levels, 3);
    TS_Measure(focused);
    EXPECT_EQ(focused->width, 6);
    EXPECT_EQ(focused->height, 1);
    TsWindow* window = OpenWindowAt(nullptr, 0, 1, {focused, other});
    Settle();
    EXPECT_EQ(FrameText(window), "┌────────┐\n"
                                 "│ ???    │\n"
                                 "│ Medium │\n"
                                 "└────────┘");
    EXPECT_EQ(WidgetAttrs(focused), Repeat("7f", 6));
    EXPECT_EQ(WidgetAttrs(other), Repeat("1f", 6));
}

TEST_F(DropDownTest, ThePopUpPutsTheCurrentEntryOverTheWidget) {
    struct {
        const char* name;
        int count;
        int index;
        int row;
        int top;     // the pop-up frame's top row
        int focused; // the entry holding the focus
    } const cases[] = {
        {"index out of range: offset -n/2", 3, 7, 10, 8, 0},
        {"first entry", 5, 0, 3, 2, 0},
        {"last entry", 5, 4, 12, 7, 4},
        {"raised to row 1", 5, 2, 1, 1, 2},
        {"lowered to 22 - n", 8, 0, 20, 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        variable = c.index;
        OpenDropDownOnRow(c.count, c.row);
        TsWindow* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->frame_y, c.top);
        EXPECT_EQ(popup->frame_x, list->x - 2);
        EXPECT_EQ(popup->frame_h, c.count + 2);
        // Entry i on row top + 1 + i, lined up with the widget; the focused one on the grey bar.
        // The buttons fill the list's width, the widest entry's.
        const int width = popup->width;
        EXPECT_EQ(width, list->width);
        for (int i = 0; i < c.count; ++i) {
            std::string text = kEntries[i];
            text.resize(static_cast<std::size_t>(width), ' ');
            EXPECT_EQ(ScreenRect(list->x, c.top + 1 + i, width, 1), text) << i;
            EXPECT_EQ(AttrRect(list->x, c.top + 1 + i, width, 1),
                      Repeat(i == c.focused ? "7f" : "1f", width))
                << i;
        }
        TS_DismissWindow(popup);
        TS_DismissWindow(holder);
    }
}

TEST_F(DropDownTest, ChoosingStoresTheIndexAndRaisesChanged) {
    variable = 1;
    OpenDropDownOnRow(5, 8);
    OpenPopup();
    Press({SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    Settle();
    EXPECT_EQ(variable, 3);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TS_TopWindow(), holder);
    EXPECT_EQ(WidgetText(list), "Three");

    // The entry already chosen still counts.
    OpenPopup();
    PushKey(SDL_SCANCODE_RETURN);
    Settle();
    EXPECT_EQ(variable, 3);
    EXPECT_EQ(changed, 2);

    // A left click opens it, and a click on an entry chooses.
    PushCellClick(list->x + 1, list->y);
    Settle();
    TsWindow* popup = TS_TopWindow();
    ASSERT_NE(popup, holder);
    PushCellClick(list->x + 2, popup->frame_y + 1);
    Settle();
    EXPECT_EQ(variable, 0);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(TS_TopWindow(), holder);
}

TEST_F(DropDownTest, EscapeAndOutsideClicksCloseWithoutAChange) {
    variable = 2;
    int grab = 0;
    TsWidget* box = TS_CreateCheckBox("Grab", &grab);
    OpenDropDownOnRow(5, 8, box);
    ASSERT_GT(box->y, 12);

    TsWindow* popup = OpenPopup();
    EXPECT_EQ(popup->frame_y, 5);
    PushKey(SDL_SCANCODE_ESCAPE);
    Settle();
    EXPECT_EQ(TS_TopWindow(), holder);

    // The column right of the list and the row under it still belong to the pop-up.
    popup = OpenPopup();
    PushCellClick(popup->x + popup->width, popup->y + popup->height);
    Settle();
    EXPECT_EQ(TS_TopWindow(), popup);
    PushCellClick(popup->x + popup->width + 1, popup->y + 1);
    Settle();
    EXPECT_EQ(TS_TopWindow(), holder);

    // A click on a widget of the window below closes the pop-up and goes no further.
    OpenPopup();
    PushCellClick(box->x + 5, box->y);
    Settle();
    EXPECT_EQ(TS_TopWindow(), holder);
    EXPECT_EQ(grab, 0);
    EXPECT_EQ(list->has_focus, 1);

    EXPECT_EQ(variable, 2);
    EXPECT_EQ(changed, 0);
}

TEST_F(DropDownTest, AChangedHandlerMayCloseTheWindowHoldingIt) {
    OpenDropDownOnRow(3, 8);
    TS_ConnectSignal(list, "changed", TS_CloseOnSignal, holder);
    OpenPopup();
    Press({SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN});
    Settle();
    EXPECT_EQ(variable, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(TS_TopWindow(), nullptr);
}

} // namespace
} // namespace ost_test
