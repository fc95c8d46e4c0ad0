// Radio buttons: "(•) label" storing the button's value into the caller's int on Enter, Space
// or a left click. Buttons sharing one variable form a group; each shows its mark while the
// variable holds its value. "selected" is raised only when the variable changes.
#pragma once

struct TsWidget;

// The variable must outlive the widget.
TsWidget* TS_CreateRadioButton(const char* label, int* variable, int value);
