// Conditional widgets show their child only while the caller's int holds a value, and are
// sizeless and unselectable otherwise; TS_KeepIf keeps or drops a widget by a condition known
// when the window is built.
#pragma once

struct TsWidget;

// The test is made at every operation, so a change of the variable shows at the next layout.
// The conditional owns the child; the variable must outlive it.
TsWidget* TS_CreateConditional(int* variable, int value, TsWidget* child);
// The widget when the condition holds; otherwise it is destroyed and a 0 x 0 strut is returned
// in its place, so the result can be added to a table either way.
TsWidget* TS_KeepIf(int condition, TsWidget* widget);
