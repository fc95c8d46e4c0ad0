// Invisible widgets of a fixed size: blank lines, indents and minimum column widths.
#pragma once

struct TsWidget;

TsWidget* TS_CreateStrut(int width, int height);
// Changes a strut's size; other widgets are left alone.
void TS_ResizeStrut(TsWidget* strut, int width, int height);
