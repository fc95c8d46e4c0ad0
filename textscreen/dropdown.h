// Drop-down lists: the current entry of a fixed list of texts, chosen in a pop-up window opened
// by Enter or a left click and placed so the current entry lies over the widget. Choosing an
// entry stores its index and raises "changed" (also for the entry already chosen); Escape or a
// click outside the list closes the pop-up without a change.
#pragma once

struct TsWidget;

// The variable, the array and its texts are the caller's and must outlive the widget. An index
// outside the list shows as "???".
TsWidget* TS_CreateDropDown(int* variable, const char* const* values, int count);
