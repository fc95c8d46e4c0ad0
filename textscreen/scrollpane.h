// Scroll panes: a fixed-size view onto one child that may be larger, with scroll bars and
// scrolling by keys (following the focused widget of a table child), the wheel, the bars'
// arrows and troughs.
#pragma once

struct TsWidget;

// A view width or height of 0 or less takes the child's size in that direction. The pane owns
// the child (null for none).
TsWidget* TS_CreateScrollPane(int view_width, int view_height, TsWidget* child);
