// Input boxes: a one-line field editing the caller's text or int. Enter or a left click starts
// editing in text-input mode; Enter or losing the focus stores the result and raises "changed"
// (even when the value is the same); Escape drops the edit.
#pragma once

#include <string>

struct TsWidget;

// Accepts at most width characters (code points that code page 437 can show); the widget is
// width + 1 cells wide. Backspace or Delete on the idle box empties the text without "changed".
// The variable must outlive the widget.
TsWidget* TS_CreateStringInput(std::string* variable, int width);
// Edits start from an empty field; the stored value is the leading number of what was typed
// (0 without one).
TsWidget* TS_CreateIntInput(int* variable, int width);
