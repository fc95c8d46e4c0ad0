// Text labels of one or more lines ("\n" splits lines), aligned inside their own text width.
#pragma once

struct TsWidget;

TsWidget* TS_CreateLabel(const char* text);
// Builds the lines again from the new text; the next layout resizes the label.
void TS_ChangeLabelText(TsWidget* label, const char* text);
// A colour of the palette, or -1 for the colour current when the label is drawn.
void TS_SetLabelForeground(TsWidget* label, int color);
void TS_SetLabelBackground(TsWidget* label, int color);
