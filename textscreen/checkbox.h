// Check boxes: "(•) label" switching the caller's int between 0 and 1 on Enter, Space or a left
// click, raising "changed" after every toggle.
#pragma once

struct TsWidget;

// The mark shows while the variable is non-zero. The variable must outlive the widget.
TsWidget* TS_CreateCheckBox(const char* label, int* variable);
// The mark shows while the variable is 0; what is stored is the same as for a normal box.
TsWidget* TS_CreateInvertedCheckBox(const char* label, int* variable);

// The look radio buttons share: the bracketed mark in the window's colours, then the label on
// the highlight bar, padded with spaces to fill cells.
int TS_MarkedLabelWidth(const char* label);
void TS_DrawMarkedLabel(TsWidget* widget, bool marked, const char* label, int fill);
